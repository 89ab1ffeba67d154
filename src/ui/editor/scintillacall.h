#pragma once
// SendScintilla with the argument types the editor's parts pass, for the calls they write as
// send(view, SCI_..., wparam, lparam).

#include <Qsci/qsciscintillabase.h>

namespace tessavo::ui::scintilla {

inline long send(QsciScintillaBase &view, unsigned int message, unsigned long wparam = 0,
                 long lparam = 0)
{
    return view.SendScintilla(message, wparam, lparam);
}

inline long send(QsciScintillaBase *view, unsigned int message, unsigned long wparam = 0,
                 long lparam = 0)
{
    return view->SendScintilla(message, wparam, lparam);
}

} // namespace tessavo::ui::scintilla
