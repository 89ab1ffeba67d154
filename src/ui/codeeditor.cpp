#include "codeeditor.h"

namespace tessavo::ui {

CodeEditor::CodeEditor(QWidget *parent) : QsciScintilla(parent)
{
    setUtf8(true);
}

void CodeEditor::insert_at_caret(const std::string &utf8)
{
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    beginUndoAction();
    SendScintilla(SCI_INSERTTEXT, static_cast<unsigned long>(caret), utf8.c_str());
    endUndoAction();
    const long behind = caret + static_cast<long>(utf8.size());
    SendScintilla(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(behind));
}

} // namespace tessavo::ui
