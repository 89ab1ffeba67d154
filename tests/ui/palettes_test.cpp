// The palette pages as a user meets them: every tile opens its own dialog with its defaults (or
// inserts its text at once), and the choice fields that open their menu on editing still write the
// chosen entry. The tiles' pictures drawn at build time are the pictures the SVG gives.

#include "actions/catalog.h"
#include "actions/emit.h"
#include "modal.h"
#include "ui/app/mainwindow.h"
#include "ui/common/pictures.h"
#include "ui/common/svgdrawing.h"
#include "ui/dialog/actiondialog.h"
#include "ui/editor/codeeditor.h"
#include "ui/palette/events.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QResource>
#include <QTabBar>
#include <QTest>
#include <QTimer>

using namespace tessavo;

class PalettesTest : public QObject
{
    Q_OBJECT
private slots:
    void every_tile_opens_its_dialog_with_defaults_data();
    void every_tile_opens_its_dialog_with_defaults();
    void choice_typed_over_after_its_menu_opened_follows_the_text();
    void choice_menu_in_the_field_opens_on_enter_and_right_click();
    void pictures_drawn_beforehand_are_their_svg_data();
    void pictures_drawn_beforehand_are_their_svg();
};

void PalettesTest::every_tile_opens_its_dialog_with_defaults_data()
{
    QTest::addColumn<int>("tab");
    QTest::newRow("main1") << 1;
    QTest::newRow("main2") << 2;
    QTest::newRow("control") << 3;
    QTest::newRow("score") << 4;
    QTest::newRow("extra") << 5;
    QTest::newRow("draw") << 6;
}

void PalettesTest::every_tile_opens_its_dialog_with_defaults()
{
    QFETCH(int, tab);
    ui::MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.tabs()->setCurrentIndex(tab);
    QCOMPARE(window.events()->current_page(), tab);

    const actions::Page &page = actions::all_pages().at(tab);
    int tiles = 0;
    for (const actions::Action &action : actions::all_actions()) {
        if (actions::page_of(action.id) != &page)
            continue;
        ++tiles;
        QAction *tile = window.findChild<QAction *>(QStringLiteral("action.%1").arg(action.id));
        QVERIFY2(tile, qPrintable(QStringLiteral("no tile for %1").arg(action.id)));
        QCOMPARE(tile->toolTip(), QString::fromStdString(action.name));
        QVERIFY2(!tile->icon().isNull(), "every tile shows its picture");
        if (action.kind == actions::Kind::Direct) {
            // No dialog: the click itself inserts the text (Execute Code's is empty).
            tile->trigger();
            QCOMPARE(window.code_editor()->text().toStdString(), action.direct_text);
            window.code_editor()->clear_document();
            continue;
        }

        QString title;
        QStringList shown, expected;
        const actions::Values defaults = actions::default_values(action);
        for (std::size_t i = 0; i < action.fields.size(); ++i)
            if (action.fields[i].kind == actions::FieldKind::Text ||
                action.fields[i].kind == actions::FieldKind::Choice)
                expected << QString::fromStdString(defaults.fields[i].text);
        test::when_modal([&](QWidget *dialog) {
            title = dialog->windowTitle();
            for (std::size_t i = 0; i < action.fields.size(); ++i)
                if (auto *edit =
                        dialog->findChild<QLineEdit *>(QStringLiteral("field%1").arg(i + 1)))
                    shown << edit->text();
            dialog->findChild<QAbstractButton *>(QStringLiteral("cancel"))->click();
        });
        tile->trigger();
        QCOMPARE(title, QString::fromStdString(action.name));
        QCOMPARE(shown, expected);
    }
    // The page shows a tile for each of its actions and nothing else.
    int page_tiles = 0;
    for (const QAction *tile : window.findChildren<QAction *>()) {
        bool numbered = false;
        const int id = tile->objectName().section(QLatin1Char('.'), 1).toInt(&numbered);
        if (tile->objectName().startsWith(QStringLiteral("action.")) && numbered &&
            actions::page_of(id) == &page)
            ++page_tiles;
    }
    QVERIFY(tiles > 0);
    QCOMPARE(page_tiles, tiles);
    QVERIFY2(window.code_editor()->text().isEmpty(), "Cancel inserted nothing");
}

void PalettesTest::choice_typed_over_after_its_menu_opened_follows_the_text()
{
    const actions::Action &play = *actions::find_action("Play Sound");
    ui::ActionDialog dialog(play);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *loop = dialog.findChild<QLineEdit *>(QStringLiteral("field2"));
    QVERIFY(loop);

    test::when_popup([](QMenu *menu) {
        menu->actions().at(1)->trigger(); // "true"
        menu->close();
    });
    QTest::mouseClick(dialog.findChild<QAbstractButton *>(QStringLiteral("choice2")),
                      Qt::LeftButton);
    QCOMPARE(loop->text(), QStringLiteral("true"));

    // Editing the field opens no menu (a menu would take the keys typed next); the output
    // follows the entry the text names.
    const test::PopupWatcher menus;
    loop->setFocus();
    QTest::keyClick(loop, Qt::Key_Backspace);
    QCOMPARE(loop->text(), QStringLiteral("tru"));
    QCOMPARE(actions::emit_gml(play, dialog.values()), std::string("sound_loop(No sound);\n"));
    loop->selectAll();
    QTest::keyClicks(loop, "F");
    QCOMPARE(actions::emit_gml(play, dialog.values()), std::string("sound_play(No sound);\n"));
    QTest::qWait(30);
    QVERIFY2(!menus.opened(), "typing opened the menu");
}

void PalettesTest::choice_menu_in_the_field_opens_on_enter_and_right_click()
{
    const actions::Action &font = *actions::find_action("Set Font");
    ui::ActionDialog dialog(font);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *align = dialog.findChild<QLineEdit *>(QStringLiteral("field2"));
    QVERIFY(align);

    // Enter in the field opens the menu instead of pressing Ok.
    test::when_popup([](QMenu *menu) {
        menu->actions().at(2)->trigger(); // "right"
        menu->close();
    });
    align->setFocus();
    QTest::keyClick(align, Qt::Key_Return);
    QVERIFY2(dialog.isVisible(), "Enter in the field must not close the dialog");
    QCOMPARE(align->text(), QStringLiteral("right"));

    // The field's own right-click menu is the choice menu.
    test::when_popup([](QMenu *menu) {
        menu->actions().at(1)->trigger(); // "center"
        menu->close();
    });
    QContextMenuEvent right_click(QContextMenuEvent::Mouse, QPoint(4, 4),
                                  align->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(align, &right_click);
    QCOMPARE(align->text(), QStringLiteral("center"));
    QCOMPARE(actions::emit_gml(font, dialog.values()),
             std::string("draw_set_font(No font);\ndraw_set_halign(fa_center);\n"));

    // Enter elsewhere still presses Ok.
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("field1"));
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void PalettesTest::pictures_drawn_beforehand_are_their_svg_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("beforehand");
    QTest::newRow("tile") << QStringLiteral("s0") << 24 << true;
    QTest::newRow("tile, doubled screen") << QStringLiteral("s0") << 48 << true;
    QTest::newRow("tile with text") << QStringLiteral("c18") << 24 << true;
    QTest::newRow("tile with text, doubled") << QStringLiteral("f2") << 48 << true;
    QTest::newRow("window icon") << QStringLiteral("icon32x32") << 32 << true;
    QTest::newRow("other size") << QStringLiteral("c18") << 30 << false;
}

void PalettesTest::pictures_drawn_beforehand_are_their_svg()
{
    QFETCH(QString, name);
    QFETCH(int, size);
    QFETCH(bool, beforehand);
    const QSize pixels(size, size);
    const QImage shown = ui::picture(name, pixels).toImage();

    QFile svg(QStringLiteral(":/pictures/") + name);
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QImage drawn_now = ui::draw_svg(svg.readAll(), pixels);
    QVERIFY(!drawn_now.isNull());
    QCOMPARE(shown.convertToFormat(drawn_now.format()), drawn_now);

    // The resource holds the bytes R, G, B, A of each pixel, on any machine.
    const QResource resource(QStringLiteral(":/pictures/%1x%1/%2").arg(size).arg(name));
    QCOMPARE(resource.isValid(), beforehand);
    if (beforehand)
        QCOMPARE(resource.uncompressedData(),
                 QByteArray(reinterpret_cast<const char *>(drawn_now.constBits()),
                            drawn_now.sizeInBytes()));
}

QTEST_MAIN(PalettesTest)
#include "palettes_test.moc"
