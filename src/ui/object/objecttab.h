#pragma once

// An object or a timeline as its author built it, read only: on the left its events (GameMaker's
// names, a picture for each kind), in the middle the selected event's actions as GameMaker lists
// them (the tile picture and a line with the values, indented under questions and blocks), and
// on the right the event as GML, coloured, with each action's tile in the margin beside the GML
// it wrote. Selecting an action selects its GML, and the caret in the GML selects its action.

#include "project/object.h"
#include "project/objectgml.h"

#include <QString>
#include <QWidget>

#include <map>
#include <vector>

class QLabel;
class QListWidget;

namespace tessavo::ui {

class CodeEditor;

class ObjectTab : public QWidget
{
    Q_OBJECT
public:
    // Reads `path`: an .object.gmx, a .timeline.gmx, or PROJECT:NAME of any project's object or
    // timeline. A file that cannot be read shows why, in place of the lists.
    explicit ObjectTab(const QString &path, QWidget *parent = nullptr);
    // An object already read. The GML is shown in `gml` when one is given (a document's editor,
    // which the tab then holds), else in an editor of the tab's own.
    explicit ObjectTab(project::GameObject object, QWidget *parent = nullptr,
                       CodeEditor *gml = nullptr);

    // Empty when the object was read.
    QString error() const { return error_; }
    QString title() const;

    QListWidget *events_list() const { return events_; }
    QListWidget *actions_list() const { return actions_; }
    CodeEditor *gml_view() const { return gml_; }

    void select_event(int event);
    void select_action(int action);

    // The line an action's list entry shows: its name and values ("Set Alarm: 30 steps in
    // Alarm 3"); a code action's first line.
    static QString describe(const project::LibAction &action);
    // How far each action of an event is indented in the list, as GameMaker indents it.
    static std::vector<int> indents(const project::Event &event);

private:
    void build(CodeEditor *gml = nullptr);
    void show_event(int event);
    void caret_moved(int line, int index);
    int marker_for(const QString &picture);

    project::GameObject object_;
    QString error_;
    QListWidget *events_ = nullptr;
    QListWidget *actions_ = nullptr;
    CodeEditor *gml_ = nullptr;
    QLabel *note_ = nullptr;
    project::EventGml shown_;
    std::vector<long> line_starts_; // byte offset of each line of the GML shown
    std::map<QString, int> markers_;
    bool syncing_ = false;
};

} // namespace tessavo::ui
