#pragma once

#include "gml/parser.h"
#include "project/names.h"
#include "ui/editor/scintillanumbers.h"
#include "ui/scintilla/view.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class QAction;

namespace tessavo::ui {

class CodeEditor;
class Commands;

// Underlines GML syntax errors in the editor and explains them in a tip when the mouse or the
// caret rests on one. Attached to an editor; the editor knows nothing of it. Checks the editor's
// dialect, again whenever it changes.
//
// The check runs a moment after typing stops, on a worker thread, over a copy of the text taken
// in small pieces between events, so neither a keystroke nor a large document waits for it. Any
// edit cancels a check under way; its result would be stale anyway.
class SyntaxMarks : public QObject
{
    Q_OBJECT
public:
    // Registers the on/off command "edit.syntax_check" in `commands` if given.
    SyntaxMarks(CodeEditor *editor, Commands *commands = nullptr);
    ~SyntaxMarks() override;

    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    QAction *toggle_action() const { return toggle_; }

    // The explanation of the mark at byte position `position` or just before it (where the caret
    // stands after the marked text), or an empty string.
    QString message_at(long position) const;
    // How many marks the last finished check placed.
    int mark_count() const { return static_cast<int>(messages_.size()); }
    // Milliseconds between the last edit and the check (tests shorten it).
    void set_delay(int ms) { idle_.setInterval(ms); }

    // The Scintilla indicator the marks use; the editor uses none of the others at this number.
    static constexpr int indicator = scintilla::syntax_mark_indicator;
    // More marks than this only clutter the text: the first ones are shown.
    static constexpr std::size_t max_marks = 1000;

signals:
    // A check finished and its marks are shown (also when there are none).
    void checked();

private:
    struct Job
    {
        std::atomic<bool> cancel{false};
        std::string text;
        std::size_t copied = 0;
        unsigned revision = 0;
        gml::Dialect dialect = gml::Dialect::gm8;
        // The open project's names: its scripts are no built-ins, and some count arguments.
        std::shared_ptr<const project::NameIndex> names;
    };

    void text_changed();
    void start_check();
    void copy_piece();
    void stop_job();
    void apply(unsigned revision, std::vector<gml::Diagnostic> found);
    void clear_marks();
    void show_tip_at(long position, QPoint where_in_viewport);
    void caret_rested();
    // Takes down the tip this shows while the caret is off its mark.
    void hide_tip_off_the_mark();
    scintilla::View sci() const;

    CodeEditor *editor_;
    QAction *toggle_ = nullptr;
    bool enabled_ = true;
    unsigned revision_ = 0;
    QTimer idle_;
    QTimer caret_rest_;
    std::shared_ptr<Job> job_;
    std::thread worker_;
    std::vector<QString> messages_; // by indicator value - 1
};

} // namespace tessavo::ui
