#pragma once

#include "ui/dialog/choosers.h"

#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace tessavo::ui {

class CodeEditor;

// Editing text an action wrote through that action's dialog again: the editor's action margin
// gets the tile pictures, a click on one or Edit > Edit Action (Ctrl+E) on a span opens the
// action's dialog with the values read from the text, and Ok replaces the span in one undo step.
// Edit > Show Actions in Margin turns the margin on and off, kept in the settings.
class ActionEditing : public QObject
{
    Q_OBJECT
public:
    // Adds "edit.edit_action" and "edit.action_margin" to `edit_menu`. `choosers` gives the
    // pickers the dialogs use at the time one opens.
    ActionEditing(QWidget *window, CodeEditor *editor, QMenu *edit_menu,
                  std::function<Choosers()> choosers);

    // Opens the dialog of the span covering line `line` (from 0), if there is one; a direct
    // action, which has no dialog, has its text selected. False when no span covers the line.
    bool edit_at(long line);
    // The same for the caret's line.
    bool edit_at_caret();

    bool margin_shown() const;
    void set_margin_shown(bool on);

private:
    QWidget *window_;
    CodeEditor *editor_;
    std::function<Choosers()> choosers_;
    QAction *edit_entry_;
    QAction *margin_entry_;
};

} // namespace tessavo::ui
