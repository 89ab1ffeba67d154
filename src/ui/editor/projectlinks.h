#pragma once

#include "project/names.h"

#include <QObject>
#include <QString>

#include <string>

namespace tessavo::ui {

class CodeEditor;
class ProjectNames;

// What an editor does with the open project's names beyond completion and call tips: the mouse
// resting on one names its kind and folder ("obj_bat: object, in Enemies", a script's "///"
// line), and Ctrl+click on one asks for its definition. Attached from outside to each editor;
// the names are the window's, read as they are at each question.
class ProjectLinks : public QObject
{
    Q_OBJECT
public:
    ProjectLinks(CodeEditor *editor, const ProjectNames *names);

    // The name at byte position `position` when it is in code (not in a comment or a string);
    // empty otherwise.
    std::string name_at(long position) const;
    // The name the caret is in or right behind.
    std::string name_at_caret() const;
    // The tip for `position`: the project's word on the name there, or empty.
    QString text_at(long position) const;

    // The links of `editor`, or null when it has none.
    static ProjectLinks *of(const CodeEditor *editor);

signals:
    // Ctrl+click on one of the project's names.
    void definition_requested(project::NameKind kind, const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CodeEditor *editor_;
    const ProjectNames *names_;
};

} // namespace tessavo::ui
