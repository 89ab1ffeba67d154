#pragma once

#include "gml/builtins.h"

#include "ui/editor/editorpart.h"

#include <QObject>

#include <span>
#include <string>
#include <string_view>
#include <utility>

class QsciScintilla;
class QShortcut;

namespace tessavo::ui {

class EditorOptions;

class GmlLexer;

// The argument list of the built-in function (or of the open project's script, from its "///"
// line) whose call the caret is in, shown under the text as
// the user types: "(" after a built-in opens it, with the argument being typed set off; commas
// move that mark, the innermost open call is the one shown, and ")" or Escape closes it.
// Ctrl+Shift+Space shows it again. Looks at no more than a few kilobytes before the caret, so it
// costs the same on any document.
class CallTips : public QObject, public EditorPart
{
    Q_OBJECT
public:
    // Attaches to `view`, whose lines `lexer` styles; the argument lists are those of the
    // dialect `options` name, and a tip shown follows a change of it.
    CallTips(QsciScintilla *view, GmlLexer *lexer, const EditorOptions &options);
    // Takes the tip's colours from the theme in effect.
    void apply_colours() override;

    // Shows the tip of the call the caret stands in (Ctrl+Shift+Space); false when the caret is
    // in no call of a built-in function with a known argument list.
    bool show_at_caret();
    // The tip shown now ("" when none) and the bytes of it set off as the current argument.
    const std::string &text() const { return text_; }
    std::pair<int, int> current_argument() const { return current_; }

    // "draw_text(x, y, string)": one line per way the function can be called.
    static std::string signature_lines(std::string_view name,
                                       std::span<const gml::Signature> forms);

    // How far before the caret the "(" of a call is looked for.
    static constexpr long window_bytes = 4096;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Looks at the caret again; `open` lets a tip appear where none is shown.
    void update(bool open);
    void close();

    QsciScintilla *view_;
    GmlLexer *lexer_;
    QShortcut *show_key_;
    const EditorOptions &options_;
    std::string text_;
    long shown_at_ = -1; // the position the tip hangs from, -1 when none is shown
    std::pair<int, int> current_{0, 0};
    // The tip of a project's script: its "///" line's arguments, kept while the tip shows.
    std::string script_list_;
    gml::Signature script_form_;
};

} // namespace tessavo::ui
