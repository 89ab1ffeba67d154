// Format Document and Format Selection in the editor: one undo step gives the text back, the
// caret stays on the token it was on, and a selection's lines take the indentation of their block.

#include "editor_fixture.h"
#include "ui/app/formatcommands.h"
#include "ui/common/settings.h"
#include "ui/editor/formatting.h"

#include <QtTest>

using namespace tessavo;
using Sci = QsciScintillaBase;

class FormatTest : public QObject
{
    Q_OBJECT
private slots:
    void format_document_is_one_undo_step_and_keeps_the_caret()
    {
        ui::CodeEditor editor;
        const std::string before = "if x {a=foo(1);b=2}\r\nc=3\r\n";
        test::set_text(editor, before);
        editor.SendScintilla(Sci::SCI_SETEOLMODE, Sci::SC_EOL_CRLF);
        editor.SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
        editor.SendScintilla(Sci::SCI_GOTOPOS, before.find("oo"));

        QVERIFY(ui::format_code(editor, {}, false));
        const std::string after = test::text_of(editor);
        QCOMPARE(after, std::string("if x\r\n{\r\n    a = foo(1);\r\n    b = 2\r\n}\r\nc = 3\r\n"));
        const long caret = editor.SendScintilla(Sci::SCI_GETCURRENTPOS);
        QCOMPARE(after.substr(std::size_t(caret), 5), std::string("oo(1)"));
        QVERIFY(!ui::format_code(editor, {}, false));

        editor.undo();
        QCOMPARE(test::text_of(editor), before);
        QVERIFY(!editor.isUndoAvailable());
    }

    void format_selection_lays_out_the_lines_touched_in_their_block()
    {
        ui::CodeEditor editor;
        const std::string before = "if x\n{\na=1\n  b  =  2\nc=3\n}\nd=4\n";
        test::set_text(editor, before);
        // From inside "a=1" to inside "b  =  2": those two lines, nothing else.
        editor.SendScintilla(Sci::SCI_SETSEL, before.find("=1"), before.find("=  2"));
        QVERIFY(ui::format_code(editor, {}, true));
        QCOMPARE(test::text_of(editor),
                 std::string("if x\n{\n    a = 1\n    b = 2\nc=3\n}\nd=4\n"));
    }

    // A project keeps options of its own beside everyone's, and can give them back.
    void a_project_has_options_of_its_own()
    {
        QFile::remove(ui::settings::file_path());
        const QString project = QStringLiteral("/games/one/one.project.gmx");
        gml::FormatOptions everyone;
        everyone.indent_width = 2;
        ui::keep_format_options(everyone);
        QCOMPARE(ui::saved_format_options(project).indent_width, 2);
        QVERIFY(!ui::has_own_format_options(project));

        gml::FormatOptions own;
        own.indent_width = 0;
        own.braces_own_line = false;
        ui::keep_format_options(own, project);
        QVERIFY(ui::has_own_format_options(project));
        QCOMPARE(ui::saved_format_options(project).indent_width, 0);
        QVERIFY(!ui::saved_format_options(project).braces_own_line);
        QCOMPARE(ui::saved_format_options().indent_width, 2);
        QCOMPARE(ui::saved_format_options(QStringLiteral("/games/two.gmk")).indent_width, 2);

        ui::forget_format_options(project);
        QVERIFY(!ui::has_own_format_options(project));
        QCOMPARE(ui::saved_format_options(project).indent_width, 2);
    }
};

QTEST_MAIN(FormatTest)
#include "format_test.moc"
