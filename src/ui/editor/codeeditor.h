#pragma once

#include "gml/builtins.h"
#include "ui/editor/documentbuilder.h"

#include <Qsci/qsciscintilla.h>

#include <QKeySequence>
#include <QList>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QMenu;

namespace tessavo::ui {

namespace scintilla {
class View;
}

class EditorOptions;
class EditorPart;
class BracketMatch;
class BuiltinHover;
class CallTips;
class DwellTips;
class Folding;
class GmlLexer;
class LineNumberMargin;
class WordMarks;

// The GML editor. Scintilla's messages are sent only from highlight/ and editor/: the window and
// the rest talk to this class.
//
// Its behaviours are parts it creates in its constructor, in an order that fixes the order of
// their slots (word marks, line numbers, the action margin, folding, bracket matching,
// auto-indent, dwell tips, call tips, the hover on built-in names; the one-shot commands are
// functions in editcommands.h and textsearch.h). A part takes the Scintilla view and
// the lexer and never includes this header; the add-ons attached from outside (SyntaxMarks,
// FindBar) include it. tests/layout checks both directions.
//
// Positions are Scintilla's UTF-8 byte offsets. Lines keep the ends they came with ("\n", "\r\n"
// or "\r", see textcodec.h); new ones, typed, pasted or inserted, get the document's EOL mode.
class CodeEditor : public QsciScintilla
{
    Q_OBJECT
public:
    // Follows `options`, the window's switches (an editor of its own when there is none, as in
    // tests of the editor alone).
    explicit CodeEditor(QWidget *parent = nullptr, EditorOptions *options = nullptr);

    // Inserts UTF-8 text at the caret as one undo step and puts the caret right behind it. A
    // selected text is replaced, as a paste replaces it, in the same undo step. Its "\n" line
    // ends become the document's EOL mode.
    void insert_at_caret(const std::string &utf8);
    // Inserts UTF-8 text as insert_at_caret() does and selects bytes [select_start, select_end)
    // of it, the caret at the selection's end (the offsets count "\n" line ends).
    void insert_and_select(std::string_view utf8, int select_start, int select_end);
    // Inserts an action's (or a snippet's) text as statements on lines of their own, indented
    // for the block they land in (insert_statements() in autoindent.h); a selected text is
    // replaced as insert_at_caret() replaces it. With select_start >= 0, bytes
    // [select_start, select_end) of the text are selected afterwards. One undo step.
    void insert_action(std::string_view utf8, int select_start = -1, int select_end = -1);

    // The text's length in bytes. "Holds text" is a length other than 0.
    long length_bytes() const;
    // The caret's line (0-based) and the number of lines.
    long caret_line() const;
    long line_count() const;
    // The width of one column of text in pixels at the current zoom.
    int column_width() const;
    // Just below the caret, in this widget's coordinates, kept inside the text area when the
    // caret is scrolled out of sight: where a menu for the caret's place drops from.
    QPoint caret_point() const;
    bool holds_text() const { return length_bytes() != 0; }
    bool has_selection() const;
    // The whole text as bytes, valid until the next change to the text.
    std::string_view text_bytes() const;
    // The same in the two runs the editor keeps it in, read without joining them: text_bytes()
    // moves the buffer's gap to the end, which the next key typed elsewhere moves back, a copy
    // of everything after it. Valid until the next change to the text.
    std::pair<std::string_view, std::string_view> text_pieces() const;

    // A new document built from pieces of text, shown in place of the current one by commit().
    // Until then the editor keeps its document and its undo history; a NewDocument dropped
    // without commit() leaves no trace. The new document starts without undo history.
    class NewDocument
    {
    public:
        // `expected_size` (bytes) is only a hint: room for it, and an eighth more, is made at once.
        NewDocument(CodeEditor &editor, std::size_t expected_size);
        ~NewDocument();
        NewDocument(const NewDocument &) = delete;
        NewDocument &operator=(const NewDocument &) = delete;
        // Appends text; false when there is no memory for it (the document is then unusable).
        bool append(std::string_view text);
        void commit();

    private:
        CodeEditor &editor_;
        DocumentBuilder builder_;
    };
    // Replaces the document with an empty one (no undo history).
    void clear_document();

    GmlLexer *gml_lexer() const { return lexer_; }
    WordMarks *word_marks() const { return word_marks_; }
    // The tip where the mouse rests; add-ons add what they have to say about a place to it.
    DwellTips *dwell_tips() const { return dwell_tips_; }
    CallTips *call_tips() const { return call_tips_; }
    BuiltinHover *builtin_hover() const { return builtin_hover_; }

    // The switches this editor follows, the window's own.
    EditorOptions *options() const { return options_; }
    // The GML the call tips, the hover and the syntax check follow (GameMaker 8 at first): the
    // options' dialect, changed there for every editor.
    gml::Dialect dialect() const;
    void set_dialect(gml::Dialect dialect);
    bool color_coding() const;
    void set_color_coding(bool on);
    bool line_numbers() const;
    // Hidden numbers take their margin with them.
    void set_line_numbers(bool on);

    void zoom_in();
    void zoom_out();
    // Back to the font's own size.
    void zoom_reset();
    // Steps from the font's own size (0), as zoom_in() and zoom_out() take them.
    int zoom_steps() const;
    // As many steps as zoom_in() or zoom_out() would allow; anything else is brought within.
    void set_zoom_steps(int steps);
    static constexpr int min_zoom_steps = -4;
    static constexpr int max_zoom_steps = 20;

    // Paints with the colours of the theme in effect (theme.h), papers, margins and marks.
    void apply_theme();

    // The commands below run the parts on this editor: the functions of editcommands.h and
    // textsearch.h, and Folding. Callers may as well call those directly.

    // Indents (or unindents) every line the selection touches, or the caret's line, by one level
    // of four blanks, as one undo step.
    void indent_lines(bool unindent);
    // Comments out every line the selection touches, or the caret's line, with "//" after its
    // indentation, or takes the "//" away again when all of them (blank lines aside) have one.
    // One undo step.
    void toggle_comment();

    // Folds the innermost open block around the caret (or the one its line opens), or unfolds
    // the folded block on the caret's line.
    void fold_block(bool fold);
    // Folds every outermost block, or unfolds everything.
    void fold_all(bool fold);
    // Puts the caret on line `line` at character `column`, both counted from 1, and shows it;
    // numbers out of range go to the nearest line, or to the line's end.
    void go_to(long line, long column = 1);

    // Shows the GML keywords and built-in names that start with the word before the caret, each
    // function with its arguments beside it, and the open project's names with their kinds
    // (EditorOptions::project_names). False when there is none.
    bool show_completions();

    // Selects the next match of `text` (UTF-8) after the selection, or the one before it when
    // `backwards`, going round the end of the text. False when there is none.
    bool find_text(std::string_view text, bool backwards, bool match_case);
    // When the selection is a match of `text`, replaces it (one undo step), puts the caret
    // behind the replacement and returns true.
    bool replace_selection(std::string_view text, std::string_view replacement, bool match_case);
    // Replaces every match, as one undo step; returns how many there were.
    int replace_all(std::string_view text, std::string_view replacement, bool match_case);

    // The menu shown on a right click (not owned).
    void set_context_menu(QMenu *menu) { context_menu_ = menu; }
    // Leaves these keys to the window's actions instead of the editor's own key bindings.
    void release_keys(const QList<QKeySequence> &keys);

    // Large documents skip work whose cost grows with the text: the text-change events for
    // assistive technology (which count characters from the start) and unbounded searches.
    bool is_large_document() const { return large_; }
    static constexpr long large_document_bytes = 256L * 1024;

signals:
    // A document was loaded or cleared by NewDocument or clear_document().
    void document_replaced();
    // The options' dialect changed.
    void dialect_changed(gml::Dialect dialect);
    // The line numbers took another width (shown or hidden, more digits, another zoom): what
    // lies beside them moves.
    void line_numbers_width_changed();
    // apply_theme() has painted the editor anew; add-ons repaint their own marks.
    void theme_applied();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    // Replaces the selection (if any) with `utf8` inside the caller's undo step; returns where
    // the text starts.
    long replace_selection_with(const std::string &utf8);
    void apply_document_settings();
    void set_large_document(bool large);
    void update_empty_line_paper();
    scintilla::View sci() const;

    EditorOptions *options_;
    GmlLexer *lexer_;
    WordMarks *word_marks_;
    LineNumberMargin *line_number_margin_;
    Folding *folding_;
    BracketMatch *bracket_match_;
    DwellTips *dwell_tips_;
    CallTips *call_tips_ = nullptr; // made after the first apply_theme()
    // The parts told of a new document and of the theme, in this order.
    std::vector<EditorPart *> parts_;
    BuiltinHover *builtin_hover_;
    QMenu *context_menu_ = nullptr;
    bool large_ = false;
    bool empty_line_paper_ = false;
    int wheel_zoom_delta_ = 0;
};

} // namespace tessavo::ui
