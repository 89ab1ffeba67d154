// The main window as a user meets it: layout, tabs and pages, tiles, and what a tile click puts
// into the editor.

#include "actions/builders.h"
#include "actions/catalog.h"
#include "modal.h"
#include "ui/codeeditor.h"
#include "ui/events.h"
#include "ui/mainwindow.h"
#include "ui/plane.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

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
    void dispatch_runs_only_ids_with_an_action();
    void ok_inserts_at_the_caret_and_keeps_a_selection();
    void cancel_inserts_nothing();
    void every_opening_shows_the_defaults();
    void direct_action_inserts_without_a_dialog();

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
        QCOMPARE(editor_->geometry().right() + 1, events->geometry().left());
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
        QCOMPARE(button->geometry(), QRect(action->tile_x, action->tile_y, 24, 24));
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

void MainWindowTest::ok_inserts_at_the_caret_and_keeps_a_selection()
{
    editor_->setText(QStringLiteral("abc\ndef"));
    // Select "def" with the caret at its start: the text goes in at the caret, the selection's
    // text stays.
    editor_->SendScintilla(QsciScintilla::SCI_SETSEL, 7ul, 4l);
    test::when_modal([](QWidget *dialog) { type_and_press_enter(dialog, QStringLiteral("90")); });
    tile(*window_, 1)->trigger(); // Move Free
    QCOMPARE(editor_->text(), QStringLiteral("abc\nmotion_set(90, 0);\ndef"));
    QCOMPARE(caret(editor_), 4 + long(std::string("motion_set(90, 0);\n").size()));
    QVERIFY(!editor_->hasSelectedText());
    QVERIFY2(QApplication::activeModalWidget() == nullptr, "the dialog closed on Enter");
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
    QCOMPARE(editor_->text(), QStringLiteral("a{\nb"));
    QCOMPARE(caret(editor_), 3l);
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

QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
