// The GML colouring on a real QScintilla editor: what the editor shows after any sequence of
// edits, caret moves and partial repaints must equal a fresh styling of the final text.

#include "editor_fixture.h"
#include "gml/lexer.h"
#include "ui/editor/codeeditor.h"
#include "ui/highlight/gmllexer.h"
#include "ui/highlight/theme.h"

#include <QtTest>

#include <climits>
#include <random>
#include <string>
#include <vector>

using tessavo::test::load;
using tessavo::ui::CodeEditor;
using Sci = QsciScintillaBase;
namespace gml = tessavo::gml;
namespace theme = tessavo::ui::theme;

namespace {

// What Scintilla does before it paints up to `position`: ask the lexer to style from the start
// of the line holding the end of the styled text.
void style_to(CodeEditor &editor, long position)
{
    const long end_styled = editor.SendScintilla(Sci::SCI_GETENDSTYLED);
    if (end_styled >= position)
        return;
    const long line = editor.SendScintilla(Sci::SCI_LINEFROMPOSITION, end_styled);
    const long start = editor.SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
    editor.gml_lexer()->styleText(int(start), int(position));
}

// Scintilla tells about caret moves (SCN_UPDATEUI) when it paints, and styles what it shows.
void paint(CodeEditor &editor)
{
    if (!editor.isVisible()) {
        editor.resize(400, 300);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
    }
    editor.viewport()->repaint();
}

std::string text_of(CodeEditor &editor)
{
    return std::string(editor.text_bytes());
}

// The styles a fresh highlighter gives `text`, with the cursor paper on `caret_line`.
std::vector<int> fresh_styles(const std::string &text, long caret_line,
                              std::vector<gml::LineState> *end_states = nullptr)
{
    std::vector<int> result;
    std::vector<gml::Style> styles;
    gml::LineState state = gml::DOCUMENT_START;
    std::size_t start = 0;
    long line = 0;
    while (true) {
        // Lines end at LF, CR LF or a lone CR, as Scintilla's do.
        std::size_t eol = text.find_first_of("\r\n", start);
        const bool last = eol == std::string::npos;
        if (last)
            eol = text.size();
        const std::size_t eol_length =
            last                                                                    ? 0
            : (text[eol] == '\r' && eol + 1 < text.size() && text[eol + 1] == '\n') ? 2
                                                                                    : 1;
        styles.assign(eol - start, gml::INK_NORMAL);
        const gml::LineResult lexed =
            gml::lex_line(std::string_view(text).substr(start, eol - start), state, styles.data());
        state = lexed.end_state;
        if (end_states)
            end_states->push_back(state);
        const long paper_end = lexed.paper_break < 0 ? long(styles.size()) : lexed.paper_break;
        for (std::size_t i = 0; i < styles.size(); ++i)
            result.push_back(line == caret_line && long(i) < paper_end
                                 ? theme::cursor_paper_style(styles[i])
                                 : theme::normal_paper_style(styles[i]));
        if (last)
            break;
        for (std::size_t i = 0; i < eol_length; ++i)
            result.push_back(line == caret_line && lexed.paper_break < 0
                                 ? theme::cursor_paper_style(gml::INK_NORMAL)
                                 : theme::normal_paper_style(gml::INK_NORMAL));
        start = eol + eol_length;
        ++line;
    }
    return result;
}

std::vector<int> shown_styles(CodeEditor &editor)
{
    const long length = editor.length_bytes();
    std::vector<int> styles;
    for (long i = 0; i < length; ++i)
        styles.push_back(int(editor.SendScintilla(Sci::SCI_GETSTYLEAT, i)));
    return styles;
}

// Compares the editor's styles (all of them styled now) with a fresh styling; names the first
// differing byte.
// Compares the styles of lines [first, end) with a fresh styling.
void verify_lines(CodeEditor &editor, long first, long end, const char *when)
{
    const std::string text = text_of(editor);
    const long caret_line = editor.SendScintilla(Sci::SCI_LINEFROMPOSITION,
                                                 editor.SendScintilla(Sci::SCI_GETCURRENTPOS));
    const std::vector<int> expected = fresh_styles(text, caret_line);
    const long from = editor.SendScintilla(Sci::SCI_POSITIONFROMLINE, first);
    const long to = editor.SendScintilla(Sci::SCI_POSITIONFROMLINE, end);
    for (long i = from; i < to; ++i)
        QVERIFY2(editor.SendScintilla(Sci::SCI_GETSTYLEAT, i) == expected[std::size_t(i)],
                 qPrintable(QStringLiteral("%1: byte %2 (line %3) differs from a fresh styling")
                                .arg(QString::fromLatin1(when))
                                .arg(i)
                                .arg(editor.SendScintilla(Sci::SCI_LINEFROMPOSITION, i))));
}

// Whether the styles of a line differ from a fresh styling.
bool line_is_stale(CodeEditor &editor, long line)
{
    const long caret_line = editor.SendScintilla(Sci::SCI_LINEFROMPOSITION,
                                                 editor.SendScintilla(Sci::SCI_GETCURRENTPOS));
    const std::vector<int> expected = fresh_styles(text_of(editor), caret_line);
    const long from = editor.SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
    const long to = editor.SendScintilla(Sci::SCI_POSITIONFROMLINE, line + 1);
    for (long i = from; i < to; ++i)
        if (editor.SendScintilla(Sci::SCI_GETSTYLEAT, i) != expected[std::size_t(i)])
            return true;
    return false;
}

void verify_matches_fresh(CodeEditor &editor, const char *when)
{
    paint(editor);
    style_to(editor, editor.length_bytes());
    // As if every line were scrolled into view.
    editor.gml_lexer()->refresh_stale(0, INT_MAX);
    const std::string text = text_of(editor);
    const long caret_line = editor.SendScintilla(Sci::SCI_LINEFROMPOSITION,
                                                 editor.SendScintilla(Sci::SCI_GETCURRENTPOS));
    std::vector<gml::LineState> states;
    const std::vector<int> expected = fresh_styles(text, caret_line, &states);
    const std::vector<int> shown = shown_styles(editor);
    QCOMPARE(shown.size(), expected.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] != expected[i]) {
            const long line = editor.SendScintilla(Sci::SCI_LINEFROMPOSITION, long(i));
            QFAIL(qPrintable(QStringLiteral("%1: byte %2 (line %3, caret line %4) has style %5, a "
                                            "fresh styling gives %6; text:\n%7")
                                 .arg(QString::fromLatin1(when))
                                 .arg(i)
                                 .arg(line)
                                 .arg(caret_line)
                                 .arg(shown[i])
                                 .arg(expected[i])
                                 .arg(QString::fromStdString(text))));
        }
    }
    for (std::size_t line = 0; line < states.size(); ++line)
        QVERIFY2(editor.gml_lexer()->end_state(int(line)) == states[line],
                 qPrintable(QStringLiteral("%1: stored end state of line %2 (of %3) is stale")
                                .arg(QString::fromLatin1(when))
                                .arg(line)
                                .arg(states.size())));
}

const char *const sample = "// motion\n"
                           "if (speed > 4) {\n"
                           "    move_towards_point(x, y, 'it''s');\n"
                           "    /* a comment\n"
                           "       over lines */ hspeed = $1F;\n"
                           "}\n"
                           "with (other) { draw_text(x, y, \"a(b\"); }\n"
                           "a[1] = f((2));\n";

} // namespace

class EditorLexerTest : public QObject
{
    Q_OBJECT
private slots:
    void fresh_document_is_styled_like_the_lexer()
    {
        CodeEditor editor;
        load(editor, sample);
        verify_matches_fresh(editor, "after loading");
        editor.SendScintilla(Sci::SCI_GOTOLINE, 2);
        verify_matches_fresh(editor, "after moving the caret to line 2");
        editor.SendScintilla(Sci::SCI_GOTOLINE, 6);
        verify_matches_fresh(editor, "after moving the caret to line 6");
    }

    // The cursor paper stops after the line's first opening "{" and the rest of the line, its
    // end included, is on normal paper.
    void cursor_paper_gives_way_after_an_opening_brace()
    {
        CodeEditor editor;
        load(editor, "a { b\nc\n");
        style_to(editor, editor.length_bytes());
        const int cursor = theme::cursor_paper_style(gml::INK_NORMAL);
        QCOMPARE(editor.SendScintilla(Sci::SCI_GETSTYLEAT, 0L), long(cursor));
        QCOMPARE(editor.SendScintilla(Sci::SCI_GETSTYLEAT, 2L),
                 long(theme::cursor_paper_style(gml::INK_PAR0)));
        QCOMPARE(editor.SendScintilla(Sci::SCI_GETSTYLEAT, 4L), long(gml::INK_NORMAL));
        QCOMPARE(editor.SendScintilla(Sci::SCI_GETSTYLEAT, 5L), long(gml::INK_NORMAL));
        editor.SendScintilla(Sci::SCI_GOTOLINE, 1);
        paint(editor);
        QCOMPARE(editor.SendScintilla(Sci::SCI_GETSTYLEAT, 0L), long(gml::INK_NORMAL));
        QCOMPARE(editor.SendScintilla(Sci::SCI_GETSTYLEAT, 6L), long(cursor));
        QCOMPARE(editor.SendScintilla(Sci::SCI_GETSTYLEAT, 7L), long(cursor)); // its line end
    }

    // Random edits, undos, caret moves and repaints of partial ranges; after every step the
    // editor must agree with a fresh styling of its text.
    void incremental_restyle_equals_full_restyle_data()
    {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("pieces");
        QTest::addColumn<bool>("at_the_end");
        for (unsigned seed = 1; seed <= 24; ++seed)
            QTest::addRow("seed %u", seed) << seed << 60 << false;
        // Edits, undo and redo where the lexer's look-ahead meets the end of the text.
        for (unsigned seed = 51; seed <= 62; ++seed)
            QTest::addRow("seed %u, at the end", seed) << seed << 40 << true;
        // Long enough for the far lines to be left for when they are shown.
        for (unsigned seed = 101; seed <= 104; ++seed)
            QTest::addRow("seed %u, long", seed) << seed << 6000 << false;
        // Over 256 KB: a large document, which gets no events after an edit.
        QTest::addRow("seed 201, large") << 201u << 40000 << false;
        QTest::addRow("seed 202, large, at the end") << 202u << 40000 << true;
    }
    void incremental_restyle_equals_full_restyle()
    {
        QFETCH(unsigned, seed);
        QFETCH(int, pieces);
        QFETCH(bool, at_the_end);
        const int piece_count = pieces;
        std::mt19937 random(seed);
        const std::vector<std::string> snippets = {"/*",
                                                   "*/",
                                                   "{",
                                                   "}",
                                                   "(",
                                                   ")",
                                                   "[",
                                                   "]",
                                                   "\n",
                                                   "\n\n",
                                                   "\r\n",
                                                   "\r",
                                                   "'",
                                                   "\"",
                                                   "//",
                                                   "/",
                                                   "if ",
                                                   "x",
                                                   "draw_text",
                                                   "draw_text(x, y, 1);\n",
                                                   "{\n    a = b;\n}\n",
                                                   "$9",
                                                   " ",
                                                   "\xC3\xA9t\xC3\xA9 = '\xE2\x82\xAC';",
                                                   "/* long\ncomment\n*/"};
        std::string text;
        for (int i = 0; i < piece_count; ++i)
            text += snippets[random() % snippets.size()];
        CodeEditor editor;
        load(editor, text);
        style_to(editor, editor.length_bytes());
        // Where an edit goes: anywhere, or mostly within the last few bytes.
        auto place = [&](long length) {
            if (at_the_end && random() % 4 != 0)
                return std::max(0L, length - long(random() % 4));
            return long(random() % (length + 1));
        };
        // Fewer steps in a large document: each check reads every byte's style.
        const int steps = piece_count > 10000 ? 30 : 120;
        for (int step = 0; step < steps; ++step) {
            const long length = editor.length_bytes();
            const int action = int(random() % 16);
            if (action < 5) {
                const long at = place(length);
                editor.SendScintilla(Sci::SCI_GOTOPOS, at);
                const std::string piece = snippets[random() % snippets.size()];
                editor.SendScintilla(Sci::SCI_INSERTTEXT, at, piece.c_str());
            } else if (action < 7 && length > 0) {
                const long at = std::min(place(length), length - 1);
                const long count = std::min<long>(length - at, long(random() % 12 + 1));
                editor.SendScintilla(Sci::SCI_DELETERANGE, at, count);
            } else if (action < 9) {
                editor.undo();
            } else if (action == 9) {
                editor.redo();
            } else if (action == 10) {
                // One undo step of several edits, taken back at once.
                editor.SendScintilla(Sci::SCI_GOTOPOS, place(length));
                editor.insert_at_caret(snippets[random() % snippets.size()] + "\n" +
                                       snippets[random() % snippets.size()]);
                if (random() % 2)
                    editor.undo();
            } else if (action == 11) {
                editor.SendScintilla(Sci::SCI_GOTOPOS, place(length));
                editor.indent_lines(random() % 2 == 0);
            } else if (action == 12) {
                editor.replace_all(random() % 2 ? "x" : "(", random() % 2 ? "/*" : "draw_text",
                                   true);
            } else {
                editor.SendScintilla(Sci::SCI_GOTOPOS, place(length));
            }
            // Scintilla styles only what it paints: sometimes nothing, sometimes a part.
            if (random() % 3 == 0)
                style_to(editor, long(random() % (editor.length_bytes() + 1)));
            if (random() % 4 == 0)
                paint(editor);
            if (step % 10 == 9)
                verify_matches_fresh(editor, qPrintable(QStringLiteral("step %1").arg(step)));
        }
        verify_matches_fresh(editor, "at the end");
    }

    // Undo at the end of the text: Scintilla asks for no styles there by itself.
    void undo_at_the_end_restores_the_colours_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<bool>("as_one_step");
        QTest::addRow("a letter after a final name")
            << QByteArray("a = 1;\ndraw_text") << QByteArray("x") << false;
        QTest::addRow("a slash after a final slash")
            << QByteArray("a = 1 /") << QByteArray("/") << false;
        QTest::addRow("lines inserted at the caret")
            << QByteArray("a = 1;\nb = 2;") << QByteArray("\nx = 1;\ny = 2;") << true;
        QTest::addRow("a bracket before an empty last line")
            << QByteArray("a = 1;\n") << QByteArray("(\n") << true;
    }
    void undo_at_the_end_restores_the_colours()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, typed);
        QFETCH(bool, as_one_step);
        for (bool large : {false, true}) {
            std::string content = text.toStdString();
            if (large)
                content.insert(0, std::string(300 * 1024, ' ') + "\n");
            CodeEditor editor;
            load(editor, content);
            paint(editor);
            editor.SendScintilla(Sci::SCI_DOCUMENTEND);
            paint(editor);
            if (as_one_step) {
                editor.insert_at_caret(typed.toStdString());
            } else {
                for (char c : typed)
                    QTest::keyClick(&editor, c);
            }
            paint(editor);
            verify_matches_fresh(editor, large ? "typed, large" : "typed");
            editor.undo();
            paint(editor);
            verify_matches_fresh(editor, large ? "after Undo, large" : "after Undo");
            editor.redo();
            paint(editor);
            verify_matches_fresh(editor, large ? "after Redo, large" : "after Redo");
        }
    }

    // An edit that leaves the carried state as it was restyles its own line and the next, not
    // the rest of the document; one that changes it restyles what is asked for.
    void restyle_stops_where_the_state_is_unchanged()
    {
        std::string text;
        for (int i = 0; i < 5000; ++i)
            text += "x = draw_text(x, y, 'abc'); // line\n";
        CodeEditor editor;
        load(editor, text);
        style_to(editor, editor.length_bytes());
        editor.gml_lexer()->take_lexed_line_count();

        editor.SendScintilla(Sci::SCI_INSERTTEXT, 0UL, "y");
        style_to(editor, editor.length_bytes());
        QVERIFY2(editor.gml_lexer()->take_lexed_line_count() <= 3,
                 "an edit that keeps the state must not restyle the whole document");
        verify_matches_fresh(editor, "after a plain edit");
        editor.gml_lexer()->take_lexed_line_count();

        editor.SendScintilla(Sci::SCI_INSERTTEXT, 0UL, "/*");
        style_to(editor, 1000);
        QVERIFY(editor.gml_lexer()->take_lexed_line_count() < 100);
        verify_matches_fresh(editor, "after opening a comment at the top");
    }

    // A CR LF pair split or joined by an edit changes the lines in a way the highlighter does not
    // follow edit by edit; it must notice and still end up right.
    // After "/*" at the top, the jump to the end styles the lines shown there; the lines between
    // get their styles when they come into view.
    void far_lines_are_styled_when_they_come_into_view()
    {
        std::string text;
        for (int i = 0; i < 30000; ++i)
            text += "x = f(a); // c\n";
        CodeEditor editor;
        load(editor, text);
        paint(editor);
        editor.SendScintilla(Sci::SCI_INSERTTEXT, 0UL, "/*");
        editor.SendScintilla(Sci::SCI_DOCUMENTEND);
        paint(editor);
        const long top = editor.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
        verify_lines(editor, top, top + editor.SendScintilla(Sci::SCI_LINESONSCREEN),
                     "the end of the text");
        QVERIFY2(line_is_stale(editor, 15000), "the lines far from the view are left for later");
        editor.SendScintilla(Sci::SCI_GOTOLINE, 15000);
        paint(editor);
        const long middle = editor.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
        QVERIFY(middle > 14000 && middle <= 15000);
        verify_lines(editor, middle, middle + editor.SendScintilla(Sci::SCI_LINESONSCREEN),
                     "the middle, scrolled into view");
        editor.SendScintilla(Sci::SCI_INSERTTEXT, 5UL, "*/");
        verify_matches_fresh(editor, "after closing the comment again");
    }

    void carriage_returns_in_edits_are_survived()
    {
        CodeEditor editor;
        load(editor, "a\r\nb {\r\nc\n");
        verify_matches_fresh(editor, "CR LF document");
        editor.SendScintilla(Sci::SCI_INSERTTEXT, 2UL, "x"); // between CR and LF
        verify_matches_fresh(editor, "after splitting CR LF");
        editor.SendScintilla(Sci::SCI_DELETERANGE, 2UL, 1L);
        verify_matches_fresh(editor, "after joining CR LF again");
    }

    void color_coding_off_draws_everything_in_normal_ink()
    {
        CodeEditor editor;
        load(editor, sample);
        editor.set_color_coding(false);
        for (int style = 0; style < theme::style_slots; ++style) {
            if (style >= gml::STYLE_COUNT && style < 16)
                continue;
            QCOMPARE(editor.SendScintilla(Sci::SCI_STYLEGETFORE, style), 0L);
            QCOMPARE(editor.SendScintilla(Sci::SCI_STYLEGETBACK, style), 0xFFFFFFL);
            // QScintilla passes Qt's font weight, negated.
            QCOMPARE(editor.SendScintilla(Sci::SCI_STYLEGETWEIGHT, style), -long(QFont::Normal));
        }
        editor.set_color_coding(true);
        QCOMPARE(editor.SendScintilla(Sci::SCI_STYLEGETFORE, gml::INK_GML_KEYWORD),
                 0x800000L); // BGR: red 0, green 0, blue 128
        QCOMPARE(editor.SendScintilla(Sci::SCI_STYLEGETWEIGHT, gml::INK_GML_KEYWORD),
                 -long(QFont::Bold));
        QCOMPARE(
            editor.SendScintilla(Sci::SCI_STYLEGETBACK, theme::cursor_paper_style(gml::INK_NORMAL)),
            0xE0FAFAL);
    }
};

QTEST_MAIN(EditorLexerTest)
#include "editor_lexer_test.moc"
