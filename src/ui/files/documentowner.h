#pragma once
// A document whose saved form is not its editor's text (an object's file, written from its
// events and actions): it answers for its own changes, its own Save and its own undo history,
// and the window's commands ask it first.

#include "actions/action.h"

#include <QString>

class QUndoStack;

namespace tessavo::ui {

class DocumentOwner
{
public:
    virtual ~DocumentOwner() = default;
    // Changes that closing the document would lose.
    virtual bool modified() const = 0;
    // Writes the document; true when written, or when there was nothing to write.
    virtual bool save() = 0;
    // What the unsaved changes question calls the document.
    virtual QString name() const = 0;
    // The history Undo and Redo work on; null leaves them to the editor's text.
    virtual QUndoStack *undo_stack() { return nullptr; }
    // True when a tile of the palette goes into the document as an action of its own rather
    // than as GML at the caret.
    virtual bool takes_actions() const { return false; }
    virtual void take_action(const actions::Action &action, const actions::Values &values)
    {
        (void)action;
        (void)values;
    }
};

} // namespace tessavo::ui
