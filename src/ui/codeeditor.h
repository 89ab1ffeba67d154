#pragma once

#include <Qsci/qsciscintilla.h>

namespace tessavo::ui {

// The GML editor. The one place that speaks to Scintilla directly.
class CodeEditor : public QsciScintilla
{
    Q_OBJECT
public:
    explicit CodeEditor(QWidget *parent = nullptr);

    // Inserts UTF-8 text at the caret as one undo step and puts the caret right behind it. A
    // selection's text stays in the editor; the selection itself is cleared.
    void insert_at_caret(const std::string &utf8);
};

} // namespace tessavo::ui
