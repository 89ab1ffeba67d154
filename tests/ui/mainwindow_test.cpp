// The main window as a user meets it: layout, tabs and pages, tiles, and what a tile click puts
// into the editor.

#include "actions/builders.h"
#include "actions/catalog.h"
#include "modal.h"
#include "ui/app/mainwindow.h"
#include "ui/app/windowstyle.h"
#include "ui/editor/codeeditor.h"
#include "ui/palette/events.h"
#include "ui/palette/plane.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolTip>

using namespace tessavo;

namespace {

long caret(ui::CodeEditor *editor)
{
    return editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
}

void put_caret(ui::CodeEditor *editor, long position)
{
    editor->SendScintilla(QsciScintilla::SCI_GOTOPOS, static_cast<unsigned long>(position));
}

QAction *tile(ui::MainWindow &window, int id)
{
    return window.findChild<QAction *>(QStringLiteral("action.") + QString::number(id));
}

// Types into the dialog's first field and presses Enter there, as a user would.
void type_and_press_enter(QWidget *dialog, const QString &text)
{
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("field1"));
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void starts_on_the_move_page_with_the_editor_focused();
    void editor_takes_the_extra_room();
    void show_page_shows_exactly_one_page();
    void move_tiles_stand_for_their_actions();
    void tiles_clear_their_section_bars();
    void dispatch_runs_only_ids_with_an_action();
    void ok_replaces_the_selection_in_one_undo_step();
    void cancel_inserts_nothing();
    void every_opening_shows_the_defaults();
    void direct_action_inserts_without_a_dialog();
    void a_tile_that_inserts_nothing_says_so();
    void the_palette_answers_the_keyboard();
    void tab_to_cancel_and_enter_inserts_nothing();
    void the_window_keeps_the_palette_and_forty_columns();
    void the_style_draws_the_extension_buttons_as_its_base_style();

private:
    ui::MainWindow *window_ = nullptr;
    ui::CodeEditor *editor_ = nullptr;
};

void MainWindowTest::init()
{
    window_ = new ui::MainWindow;
    editor_ = window_->code_editor();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
}

void MainWindowTest::cleanup()
{
    delete window_;
    window_ = nullptr;
}

void MainWindowTest::starts_on_the_move_page_with_the_editor_focused()
{
    QCOMPARE(window_->objectName(), QStringLiteral("tessavo"));
    QCOMPARE(window_->windowTitle(), QStringLiteral("Tessavo"));
    QCOMPARE(window_->size(), QSize(640, 480));
    QTabBar *tabs = window_->tabs();
    QCOMPARE(tabs->shape(), QTabBar::RoundedEast);
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    QCOMPARE(texts, QStringList({"move", "main1", "main2", "control", "score", "extra", "draw"}));
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(window_->events()->current_page(), 0);
    QVERIFY(window_->events()->page(0)->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(window_));
    QVERIFY2(editor_->hasFocus(), "the editor has the keyboard focus at start");
    QVERIFY(editor_->text().isEmpty());
}

void MainWindowTest::editor_takes_the_extra_room()
{
    const QWidget *central = window_->centralWidget();
    auto check = [&] {
        ui::Events *events = window_->events();
        QCOMPARE(events->width(), 100);
        // Inside a 2 px frame the page is exactly as wide as its caption strips.
        QCOMPARE(events->page(0)->geometry(), QRect(2, 2, 96, events->height() - 4));
        QCOMPARE(window_->tabs()->parentWidget()->width(), 24);
        // Right edge: tabs; left of them the palette; the editor fills everything else.
        QCOMPARE(events->geometry().right() + 1 + 24, central->width());
        QCOMPARE(editor_->mapTo(central, QPoint(editor_->width(), 0)).x(),
                 events->geometry().left());
        QCOMPARE(window_->tabs()->mapTo(central, QPoint(0, 0)).y(), 24);
    };
    check();
    const int narrow_editor = editor_->width();
    window_->resize(900, 600);
    QTRY_COMPARE(central->width(), 900);
    check();
    QCOMPARE(editor_->width(), narrow_editor + 260);
}

void MainWindowTest::show_page_shows_exactly_one_page()
{
    ui::Events *events = window_->events();
    auto visible_pages = [&] {
        QList<int> shown;
        for (int i = 0; i < events->page_count(); ++i)
            if (events->page(i)->isVisible())
                shown << i;
        return shown;
    };
    window_->tabs()->setCurrentIndex(3);
    QCOMPARE(visible_pages(), QList<int>({3}));
    for (int outside : {7, -1, 100}) {
        events->show_page(outside);
        QCOMPARE(visible_pages(), QList<int>({3}));
    }
    events->show_page(6);
    QCOMPARE(visible_pages(), QList<int>({6}));
}

void MainWindowTest::move_tiles_stand_for_their_actions()
{
    ui::Plane *move = window_->events()->page(0);
    QCOMPARE(int(move->buttons().size()), 22);
    for (int id = 0; id < 22; ++id) {
        const actions::Action *action = actions::find_action(id);
        QAction *qaction = tile(*window_, id);
        QVERIFY2(qaction, qPrintable(QStringLiteral("no tile action.%1").arg(id)));
        QCOMPARE(qaction->toolTip(), QString::fromStdString(action->name));
        QVERIFY(!qaction->icon().isNull());
        auto *button = move->findChild<QAbstractButton *>(QStringLiteral("tile.%1").arg(id));
        QCOMPARE(button->size(), QSize(24, 24));
        QCOMPARE(button->x(), action->tile_x);
    }
    QStringList captions;
    for (auto *box : move->findChildren<QGroupBox *>()) {
        QCOMPARE(box->width(), 96);
        QCOMPARE(box->height(), 24);
        captions << QStringLiteral("%1@%2").arg(box->title()).arg(box->y());
    }
    captions.sort();
    QCOMPARE(captions, QStringList({"Jump@108", "Move@0", "Patch@216", "Steps@292"}));
}

// On every page each caption's strip, bar and all, shows whole: no tile lies on it, and the
// tiles, moved down for it, still keep their rows, their order and the room they had, inside the
// page of the window as it opens.
void MainWindowTest::tiles_clear_their_section_bars()
{
    ui::Events *events = window_->events();
    for (int p = 0; p < events->page_count(); ++p) {
        events->show_page(p);
        ui::Plane *page = events->page(p);
        const QString name = page->objectName();
        QList<QAbstractButton *> tiles;
        for (auto *button : page->findChildren<QAbstractButton *>())
            if (button->objectName().startsWith(QStringLiteral("tile.")))
                tiles << button;
        QVERIFY(!tiles.isEmpty());
        // The room the palette asks for before the page is built is the room it takes.
        int bottom = 0;
        for (auto *child : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            bottom = std::max(bottom, child->geometry().bottom() + 1);
        QCOMPARE(ui::Plane::content_height(actions::all_pages().at(p)), bottom);
        for (auto *box : page->findChildren<QGroupBox *>())
            for (auto *tile : tiles)
                QVERIFY2(!box->geometry().intersects(tile->geometry()),
                         qPrintable(name + ": " + tile->objectName() + " lies on the bar of " +
                                    box->title()));
        for (auto *a : tiles) {
            QVERIFY2(page->rect().contains(a->geometry()),
                     qPrintable(name + ": " + a->objectName() + " leaves the page"));
            const int id_a = a->objectName().section(u'.', 1).toInt();
            for (auto *b : tiles) {
                const int id_b = b->objectName().section(u'.', 1).toInt();
                if (a == b)
                    continue;
                QVERIFY(!a->geometry().intersects(b->geometry()));
                const int row_a = actions::find_action(id_a)->tile_y;
                const int row_b = actions::find_action(id_b)->tile_y;
                QVERIFY2(
                    (row_a == row_b) == (a->y() == b->y()) && (row_a < row_b) == (a->y() < b->y()),
                    qPrintable(name + ": rows of " + a->objectName() + " and " + b->objectName()));
            }
        }
    }
}

void MainWindowTest::dispatch_runs_only_ids_with_an_action()
{
    ui::Events events;
    QList<int> ran;
    connect(&events, &ui::Events::run_action, this,
            [&](const actions::Action &action) { ran << action.id; });
    for (int id : {21, 22, 99, 700, -1, 100000})
        events.dispatch(id);
    QCOMPARE(ran, QList<int>({21}));

    // A click on a tile reaches dispatch with the tile's full id.
    events.findChild<QAction *>(QStringLiteral("action.14"))->trigger();
    QCOMPARE(ran, QList<int>({21, 14}));
}

// An inserted action replaces the selection, as a paste does, in one undo step: after a
// snippet its placeholder is selected, and the action takes its place.
void MainWindowTest::ok_replaces_the_selection_in_one_undo_step()
{
    editor_->setText(QStringLiteral("abc\ndef"));
    editor_->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    editor_->SendScintilla(QsciScintilla::SCI_SETSEL, 7ul, 4l); // "def", the caret at its start
    test::when_modal([](QWidget *dialog) { type_and_press_enter(dialog, QStringLiteral("90")); });
    tile(*window_, 1)->trigger(); // Move Free
    QCOMPARE(editor_->text(), QStringLiteral("abc\nmotion_set(90, 0);\n"));
    QCOMPARE(caret(editor_), editor_->length_bytes());
    QVERIFY(!editor_->hasSelectedText());
    QVERIFY2(QApplication::activeModalWidget() == nullptr, "the dialog closed on Enter");
    editor_->undo();
    QCOMPARE(editor_->text(), QStringLiteral("abc\ndef"));
    QVERIFY(!editor_->isUndoAvailable());

    // A direct-insert tile over a snippet's placeholder.
    actions::Action end_game = actions::direct_action(9992, "End Game", 4, 4, "game_end();\n");
    editor_->setText(QStringLiteral("{\n    STATEMENT;\n}\n"));
    editor_->SendScintilla(QsciScintilla::SCI_SETSEL, 6ul, 15l);
    window_->run_action(end_game);
    QCOMPARE(editor_->text(), QStringLiteral("{\n    game_end();\n;\n}\n"));
}

void MainWindowTest::cancel_inserts_nothing()
{
    editor_->setText(QStringLiteral("keep"));
    put_caret(editor_, 2);
    test::when_modal([](QWidget *dialog) {
        dialog->findChild<QAbstractButton *>(QStringLiteral("cancel"))->click();
    });
    tile(*window_, 16)->trigger(); // Set Path
    QCOMPARE(editor_->text(), QStringLiteral("keep"));
    QCOMPARE(caret(editor_), 2l);
}

void MainWindowTest::every_opening_shows_the_defaults()
{
    // First run: change a field, Relative and Applies to, then Ok.
    test::when_modal([](QWidget *dialog) {
        dialog->findChild<QAbstractButton *>(QStringLiteral("relative"))->click();
        dialog->findChild<QAbstractButton *>(QStringLiteral("applies_other"))->click();
        type_and_press_enter(dialog, QStringLiteral("7"));
    });
    tile(*window_, 3)->trigger(); // Speed Horizontal
    QCOMPARE(editor_->text(), QStringLiteral("with(other) hspeed += 7;\n"));

    QString shown;
    bool relative = true, other = true;
    test::when_modal([&](QWidget *dialog) {
        shown = dialog->findChild<QLineEdit *>(QStringLiteral("field1"))->text();
        relative = dialog->findChild<QAbstractButton *>(QStringLiteral("relative"))->isChecked();
        other = dialog->findChild<QAbstractButton *>(QStringLiteral("applies_other"))->isChecked();
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    tile(*window_, 3)->trigger();
    QCOMPARE(shown, QStringLiteral("0"));
    QVERIFY(!relative);
    QVERIFY(!other);
    QCOMPARE(editor_->text(), QStringLiteral("with(other) hspeed += 7;\nhspeed = 0;\n"));
}

// Execute Code inserts nothing (its code is typed in the editor): a click on it says so beside
// the tile, and leaves the text as it was.
void MainWindowTest::a_tile_that_inserts_nothing_says_so()
{
    editor_->setText(QStringLiteral("x = 1;"));
    window_->tabs()->setCurrentIndex(3);
    QTest::qWait(10);
    tile(*window_, 315)->trigger();
    QCOMPARE(editor_->text(), QStringLiteral("x = 1;"));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(),
             QStringLiteral("Execute Code inserts nothing: type the code in the editor."));
    QToolTip::hideText();
}

void MainWindowTest::direct_action_inserts_without_a_dialog()
{
    actions::Action block = actions::direct_action(9991, "Start Block", 4, 4, "{\n");
    editor_->setText(QStringLiteral("ab"));
    put_caret(editor_, 1);
    // A dialog would run its own event loop, where this fires first.
    bool dialog_seen = false;
    QTimer::singleShot(0, this, [&] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            dialog_seen = true;
            dialog->close();
        }
    });
    window_->run_action(block);
    // The caret inside the line's text: the block opens on a line of its own below it.
    QCOMPARE(editor_->text(), QStringLiteral("ab\n{\n"));
    QCOMPARE(caret(editor_), 5l);
    QTest::qWait(20);
    QVERIFY(!dialog_seen);

    // The same path from a real tile, when the palettes hold a direct-insert action.
    for (const actions::Action &action : actions::all_actions()) {
        if (action.kind != actions::Kind::Direct || action.direct_text.empty())
            continue;
        editor_->setText(QString());
        window_->events()->show_page(actions::page_of(action.id)->base_id / 100);
        tile(*window_, action.id)->trigger();
        QCOMPARE(editor_->text().toStdString(), action.direct_text);
        QCOMPARE(caret(editor_), long(action.direct_text.size()));
        break;
    }
}

// Ctrl+Alt+Page Down / Up turn the pages; F6 takes the keyboard to the page's tiles, where the
// arrows move between them, Enter or Space runs one, and the focused tile is marked.
void MainWindowTest::the_palette_answers_the_keyboard()
{
    QVERIFY(QTest::qWaitForWindowActive(window_));
    editor_->setFocus();
    QTabBar *tabs = window_->tabs();
    QTest::keyClick(editor_, Qt::Key_PageDown, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(window_->events()->current_page(), 1);
    QTest::keyClick(editor_, Qt::Key_PageUp, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(editor_, Qt::Key_PageUp, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(tabs->currentIndex(), 6); // round the end
    QTest::keyClick(editor_, Qt::Key_PageDown, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(editor_->text(), QString());

    auto focused = [] {
        QWidget *widget = QApplication::focusWidget();
        return widget ? widget->objectName() : QString();
    };
    QTest::keyClick(editor_, Qt::Key_F6);
    QCOMPARE(focused(), QStringLiteral("tile.0"));
    auto *first = window_->findChild<QWidget *>(QStringLiteral("tile.0"));
    const QImage marked = first->grab().toImage();
    const struct
    {
        Qt::Key key;
        const char *tile;
    } moves[] = {
        {Qt::Key_Right, "tile.1"}, {Qt::Key_Right, "tile.2"}, {Qt::Key_Down, "tile.5"},
        {Qt::Key_Left, "tile.4"},  {Qt::Key_Up, "tile.1"},    {Qt::Key_Left, "tile.0"},
        {Qt::Key_Left, "tile.0"}, // nothing further that way
    };
    for (const auto &move : moves) {
        QTest::keyClick(QApplication::focusWidget(), move.key);
        QCOMPARE(focused(), QString::fromLatin1(move.tile));
        // The tile the keyboard is on says its name.
        QCOMPARE(QToolTip::text(), QApplication::focusWidget()->toolTip());
        QVERIFY(!QToolTip::text().isEmpty());
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QVERIFY2(first->grab().toImage() != marked, "the focused tile carries a mark");

    // Turning the page keeps the keyboard in the palette.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown,
                    Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(focused(), QStringLiteral("tile.100"));
    QStringList opened;
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        test::when_modal([&](QWidget *dialog) {
            opened << dialog->windowTitle();
            qobject_cast<QDialog *>(dialog)->reject();
        });
        QTest::keyClick(window_->findChild<QWidget *>(QStringLiteral("tile.100")), key);
        QTRY_COMPARE(int(opened.size()), key == Qt::Key_Return ? 1 : 2);
    }
    QCOMPARE(opened, QStringList({"Create Instance", "Create Instance"}));

    // F6 back to the editor; Tab from a tile leaves the page too.
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    window_->findChild<QWidget *>(QStringLiteral("tile.100"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QVERIFY(editor_->hasFocus());
    QTest::keyClick(editor_, Qt::Key_F6);
    QCOMPARE(focused(), QStringLiteral("tile.100"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(editor_->hasFocus());
    QCOMPARE(editor_->text(), QString());
}

void MainWindowTest::tab_to_cancel_and_enter_inserts_nothing()
{
    editor_->setText(QStringLiteral("keep"));
    put_caret(editor_, 4);
    test::when_modal([](QWidget *dialog) {
        // Tab from the first field round to Cancel, as a user would.
        for (int i = 0; i < 20 && QApplication::focusWidget()->objectName() != "cancel"; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cancel"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (dialog->isVisible())
            qobject_cast<QDialog *>(dialog)->done(QDialog::Rejected);
    });
    tile(*window_, 1)->trigger(); // Move Free
    QCOMPARE(editor_->text(), QStringLiteral("keep"));
}

// However small the window is made, the palette and its tabs stay whole, with about 40
// columns of code beside them.
void MainWindowTest::the_window_keeps_the_palette_and_forty_columns()
{
    window_->resize(200, 150);
    QTest::qWait(50);
    ui::Events *events = window_->events();
    for (int i = 0; i < events->page_count(); ++i) {
        window_->tabs()->setCurrentIndex(i);
        QApplication::processEvents();
        for (const QWidget *child : events->page(i)->findChildren<QWidget *>())
            QVERIFY2(child->geometry().bottom() < events->page(i)->height(),
                     qPrintable(child->objectName() + QStringLiteral(" is cut off")));
    }
    QTabBar *tabs = window_->tabs();
    QVERIFY(tabs->height() >= tabs->sizeHint().height());
    const long column = editor_->SendScintilla(QsciScintilla::SCI_TEXTWIDTH, 0ul, "0");
    QVERIFY2(editor_->viewport()->width() - editor_->marginWidth(0) >= 40 * column,
             qPrintable(QString::number(editor_->viewport()->width())));
    QVERIFY(window_->width() < 640);
}

// Their pictures are fetched when first drawn, and are then the base style's own.
void MainWindowTest::the_style_draws_the_extension_buttons_as_its_base_style()
{
    ui::WindowStyle style;
    for (const auto which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon deferred = style.standardIcon(which);
        const QIcon own = style.baseStyle()->standardIcon(which);
        QVERIFY(!deferred.isNull());
        QCOMPARE(deferred.availableSizes(), own.availableSizes());
        for (const int size : {8, 16, 32})
            QCOMPARE(deferred.pixmap(size).toImage(), own.pixmap(size).toImage());
    }
}

QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
