// The action dialog built from an action definition: defaults, base controls, choice menus,
// toggles, and the colour and font seams.

#include "actions/builders.h"
#include "actions/catalog.h"
#include "modal.h"
#include "ui/dialog/actiondialog.h"
#include "ui/dialog/gmlpreview.h"
#include "ui/highlight/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include "actions/emit.h"

using namespace tessavo;

Q_DECLARE_METATYPE(tessavo::actions::Action)

namespace {

const actions::Action &action(int id)
{
    const actions::Action *found = actions::find_action(id);
    Q_ASSERT(found);
    return *found;
}

template <typename W> W *child(QWidget *dialog, const char *name)
{
    return dialog->findChild<W *>(QLatin1String(name));
}

std::string output(const ui::ActionDialog &dialog)
{
    return actions::emit_gml(dialog.action(), dialog.values());
}

// An action with one field of each picker kind, for the seams no Move action has.
actions::Action picker_action()
{
    actions::Action a;
    a.id = 9990;
    a.name = "Pickers";
    a.fields = {actions::color("colour:", 0x00ff00), actions::font("font:", "Arial", 12)};
    a.generate = [](const actions::Values &, std::string &) {};
    return a;
}

} // namespace

class ActionDialogTest : public QObject
{
    Q_OBJECT
private slots:
    void base_controls_follow_the_action_data();
    void base_controls_follow_the_action();
    void applies_to_object_shows_the_name_field_and_prefixes_it();
    void choice_menu_and_typing_select_the_entry();
    void typing_in_a_choice_field_data();
    void typing_in_a_choice_field();
    void typing_never_loses_keys_to_the_menu();
    void a_choice_menu_drops_from_its_button_or_field();
    void a_string_field_says_how_quotes_go_out();
    void direction_toggles_write_their_digits();
    void enter_is_ok_except_on_a_focused_button_data();
    void enter_is_ok_except_on_a_focused_button();
    void escape_cancels();
    void focus_starts_on_the_first_field_and_tab_goes_down();
    void typing_at_once_fills_the_first_field();
    void colour_field_asks_the_injected_chooser();
    void a_white_swatch_has_a_frame();
    void font_field_keeps_values_when_the_chooser_is_cancelled();
    void nothing_is_clipped();
};

void ActionDialogTest::base_controls_follow_the_action_data()
{
    QTest::addColumn<actions::Action>("definition");
    QTest::addColumn<bool>("applies");
    QTest::addColumn<bool>("relative");
    QTest::addColumn<bool>("negated");
    QTest::addColumn<bool>("grid");

    QTest::newRow("Move Fixed: all base controls and the toggles")
        << action(0) << true << true << false << true;
    QTest::newRow("Wrap Screen: no Relative") << action(13) << true << false << false << false;
    actions::Action question = action(1);
    question.applies = false;
    question.relative = false;
    question.negatable = true;
    QTest::newRow("a question: only Not") << question << false << false << true << false;
}

void ActionDialogTest::base_controls_follow_the_action()
{
    QFETCH(actions::Action, definition);
    QFETCH(bool, applies);
    QFETCH(bool, relative);
    QFETCH(bool, negated);
    QFETCH(bool, grid);

    ui::ActionDialog dialog(definition);
    QCOMPARE(dialog.size(), QSize(300, 352 + ui::GmlPreview::added_height));
    QCOMPARE(dialog.windowTitle(), QString::fromStdString(definition.name));
    QCOMPARE(!child<QGroupBox>(&dialog, "applies_box")->isHidden(), applies);
    QVERIFY2(child<QLineEdit>(&dialog, "object_name")->isHidden(),
             "the object name shows only once \"Object:\" is chosen");
    QCOMPARE(!child<QAbstractButton>(&dialog, "relative")->isHidden(), relative);
    QCOMPARE(!child<QAbstractButton>(&dialog, "negated")->isHidden(), negated);
    QCOMPARE(child<QWidget>(&dialog, "direction_grid") != nullptr, grid);
    QCOMPARE(child<QAbstractButton>(&dialog, "relative")->toolTip(),
             QStringLiteral("Values are relative to current values"));
}

void ActionDialogTest::applies_to_object_shows_the_name_field_and_prefixes_it()
{
    ui::ActionDialog dialog(action(5)); // Set Gravity braces its two statements under a with
    child<QAbstractButton>(&dialog, "applies_object")->click();
    auto *name = child<QLineEdit>(&dialog, "object_name");
    QVERIFY(!name->isHidden());
    QVERIFY2(dialog.focusWidget() == name, "choosing \"Object:\" moves on to the name");
    QTest::keyClicks(name, "wall");
    QCOMPARE(output(dialog), "with(wall) {\ngravity = 0;\ngravity_direction = 0;\n}\n");

    child<QAbstractButton>(&dialog, "applies_self")->click();
    QVERIFY(name->isHidden());
    QCOMPARE(output(dialog), "gravity = 0;\ngravity_direction = 0;\n");
}

void ActionDialogTest::choice_menu_and_typing_select_the_entry()
{
    ui::ActionDialog dialog(action(14)); // Move to Contact: "against:" is field 3
    dialog.show();
    auto *field = child<QLineEdit>(&dialog, "field3");
    QStringList entries;
    test::when_popup([&](QMenu *menu) {
        for (QAction *entry : menu->actions())
            entries << entry->text();
        menu->actions().at(1)->trigger();
        menu->close();
    });
    QTest::mouseClick(child<QToolButton>(&dialog, "choice3"), Qt::LeftButton);
    QCOMPARE(entries, QStringList({"solid objects", "all objects"}));
    QCOMPARE(field->text(), QStringLiteral("all objects"));
    QVERIFY2(dialog.focusWidget() == field, "the field takes the focus back after the menu");

    // What the field shows is what it writes: typing an entry selects it.
    field->selectAll();
    QTest::keyClicks(field, "solid objects");
    QCOMPARE(output(dialog), "move_contact_solid(0, -1);\n");

    // Dismissing the menu keeps the entry.
    test::when_popup([](QMenu *menu) { menu->close(); });
    QTest::mouseClick(child<QToolButton>(&dialog, "choice3"), Qt::LeftButton);
    QCOMPARE(output(dialog), "move_contact_solid(0, -1);\n");
}

void ActionDialogTest::typing_in_a_choice_field_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("gml"); // empty: no entry, so Ok refuses
    // Test Score: "value:" then "operation:", whose menu is Equal to, Smaller than, Larger than.
    QTest::newRow("an entry") << "Smaller than"
                              << "if (score < 0)\n";
    QTest::newRow("any case") << "LARGER THAN"
                              << "if (score > 0)\n";
    QTest::newRow("a unique start") << "sm"
                                    << "if (score < 0)\n";
    QTest::newRow("no entry") << "bigger"
                              << "";
    QTest::newRow("the start of no single entry") << ""
                                                  << "";
}

// The field selects the entry its text names; a text that names none is in the error ink, the
// preview says why, and Ok refuses with a tip at the field until the text is put right.
void ActionDialogTest::typing_in_a_choice_field()
{
    QFETCH(QString, typed);
    QFETCH(QString, gml);
    ui::ActionDialog dialog(action(401));
    dialog.open();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *field = child<QLineEdit>(&dialog, "field2");
    const QColor normal_ink = field->palette().color(QPalette::Text);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, typed);
    if (typed.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    QCOMPARE(field->text(), typed);
    auto *preview = child<ui::GmlPreview>(&dialog, "gml_preview");
    if (!gml.isEmpty()) {
        QVERIFY(dialog.problem().isEmpty());
        QCOMPARE(preview->gml(), gml.toStdString());
        QCOMPARE(field->palette().color(QPalette::Text), normal_ink);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(output(dialog), gml.toStdString());
        return;
    }
    QVERIFY2(dialog.problem().contains(QStringLiteral("operation")), qPrintable(dialog.problem()));
    QCOMPARE(preview->problem(), dialog.problem());
    QCOMPARE(preview->toPlainText(), dialog.problem());
    QVERIFY2(preview->gml().empty(), "no GML is shown for a text Ok would not write");
    QCOMPARE(field->palette().color(QPalette::Text), ui::theme::ink(gml::INK_ERROR));
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY2(dialog.isVisible(), "Ok refuses while the field names no entry");
    QCOMPARE(QToolTip::text(), dialog.problem());
    QCOMPARE(dialog.focusWidget(), field);
    // Put right, the field is whole again.
    QTest::keyClicks(field, "equal");
    QVERIFY(dialog.problem().isEmpty());
    QCOMPARE(field->palette().color(QPalette::Text), normal_ink);
    QCOMPARE(preview->gml(), "if (score == 0)\n");
}

// Create Effect's "type:" shows its matching entries while typed into, but no menu takes the
// keys: every letter stays in the field.
void ActionDialogTest::typing_never_loses_keys_to_the_menu()
{
    ui::ActionDialog dialog(action(615));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *field = child<QLineEdit>(&dialog, "field1");
    QCOMPARE(dialog.focusWidget(), field);
    // A watcher that lives only as long as this test: a menu that opens is noted and closed.
    const test::PopupWatcher menus;
    QTest::keyClicks(field, "ring");
    QCOMPARE(field->text(), QStringLiteral("ring"));
    QVERIFY2(!menus.opened(), "typing opened the menu, which takes the keys that follow");
    QCOMPARE(output(dialog), "effect_create_below(ef_ring, 0, 0, 1, c_white);\n");
}

// The menu opens where the eye is: under the button clicked, under the field from the keyboard.
void ActionDialogTest::a_choice_menu_drops_from_its_button_or_field()
{
    ui::ActionDialog dialog(action(14)); // Move to Contact: "against:" is field 3
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *button = child<QToolButton>(&dialog, "choice3");
    auto *field = child<QLineEdit>(&dialog, "field3");
    QPoint opened_at;
    auto record = [&](QMenu *menu) {
        opened_at = menu->pos();
        menu->close();
    };
    QCursor::setPos(button->mapToGlobal(button->rect().center()));
    test::when_popup(record);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(opened_at, button->mapToGlobal(QPoint(0, button->height())));

    button->setFocus();
    QCursor::setPos(dialog.mapToGlobal(QPoint(-50, -50)));
    test::when_popup(record);
    QTest::keyClick(button, Qt::Key_Return);
    QCOMPARE(opened_at, field->mapToGlobal(QPoint(0, field->height())));
}

// Draw Text's text is a string argument: its tip says how quotes are handled, and the preview
// shows the string Ok writes.
void ActionDialogTest::a_string_field_says_how_quotes_go_out()
{
    ui::ActionDialog dialog(action(602));
    dialog.show();
    auto *text = child<QLineEdit>(&dialog, "field1");
    QVERIFY2(text->toolTip().contains(QStringLiteral("expression")), qPrintable(text->toolTip()));
    QVERIFY2(child<QLineEdit>(&dialog, "field2")->toolTip().isEmpty(),
             "x is written bare, so its field says nothing about quotes");
    text->selectAll();
    QTest::keyClicks(text, "Game \"Over\"");
    const std::string expected = "draw_text(0, 0, 'Game \"Over\"');\n";
    QCOMPARE(output(dialog), expected);
    QCOMPARE(child<ui::GmlPreview>(&dialog, "gml_preview")->gml(), expected);
}

void ActionDialogTest::direction_toggles_write_their_digits()
{
    ui::ActionDialog dialog(action(0)); // Move Fixed
    dialog.show();
    QCOMPARE(output(dialog), "action_move(\"000000000\", 0);\n");
    auto *middle_right = child<QToolButton>(&dialog, "toggle6");
    QCOMPARE(middle_right->mapTo(&dialog, QPoint(0, 0)), QPoint(160, 168));
    QTest::mouseClick(middle_right, Qt::LeftButton);
    QTest::mouseClick(child<QToolButton>(&dialog, "toggle1"), Qt::LeftButton);
    QTest::mouseClick(child<QToolButton>(&dialog, "toggle1"), Qt::LeftButton);
    QCOMPARE(output(dialog), "action_move(\"000001000\", 0);\n");
}

void ActionDialogTest::enter_is_ok_except_on_a_focused_button_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("menu_opened");
    // Transform Sprite: text fields and a choice field with its menu button.
    QTest::newRow("a field") << "field1" << int(QDialog::Accepted) << false;
    QTest::newRow("an Applies to case") << "applies_other" << int(QDialog::Accepted) << false;
    QTest::newRow("Ok") << "ok" << int(QDialog::Accepted) << false;
    QTest::newRow("Cancel presses Cancel") << "cancel" << int(QDialog::Rejected) << false;
    QTest::newRow("a choice button opens its menu") << "choice4" << -1 << true;
}

void ActionDialogTest::enter_is_ok_except_on_a_focused_button()
{
    QFETCH(QString, focus);
    QFETCH(int, result);
    QFETCH(bool, menu_opened);
    const actions::Action &transform = action(107);
    QCOMPARE(transform.fields.at(3).kind, actions::FieldKind::Choice);
    ui::ActionDialog dialog(transform);
    dialog.open();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *widget = dialog.findChild<QWidget *>(focus);
    QVERIFY(widget);
    widget->setFocus();
    bool popped = false;
    if (menu_opened)
        test::when_popup([&](QMenu *menu) {
            popped = true;
            menu->close();
        });
    QTest::keyClick(widget, Qt::Key_Return);
    QCOMPARE(popped, menu_opened);
    if (result < 0) {
        QVERIFY2(dialog.isVisible(), "the dialog stays open after the button did its work");
    } else {
        QCOMPARE(dialog.result(), result);
        QVERIFY(!dialog.isVisible());
    }
}

void ActionDialogTest::escape_cancels()
{
    ui::ActionDialog dialog(action(1));
    dialog.open();
    QTest::keyClick(child<QWidget>(&dialog, "field1"), Qt::Key_Escape);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
}

// Every dialog opens with the keyboard on its first field (or the one the action names), so
// that typing goes there; Tab then goes down the dialog and ends on Ok and Cancel.
void ActionDialogTest::focus_starts_on_the_first_field_and_tab_goes_down()
{
    for (const actions::Action &definition : actions::all_actions()) {
        if (definition.kind != actions::Kind::Dialog)
            continue;
        const QString name = QString::fromStdString(definition.name);
        ui::ActionDialog dialog(definition);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        int first = -1;
        for (int i = 0; i < int(definition.fields.size()) && first < 0; ++i)
            if (definition.fields[i].focused)
                first = i;
        if (first < 0 && !definition.fields.empty())
            first = 0;
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        if (first >= 0) {
            const QString field = QString::number(first + 1);
            QVERIFY2(
                QStringList({"field" + field, "color" + field, "font" + field, "choice" + field})
                    .contains(focused->objectName()),
                qPrintable(name + ": the focus starts on " + focused->objectName()));
        } else if (definition.applies) {
            QCOMPARE(focused->objectName(), QStringLiteral("applies_self"));
        }

        // Round the dialog once with Tab.
        QList<QWidget *> visited;
        for (int step = 0; step < 40; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *now = QApplication::focusWidget();
            if (visited.contains(now))
                break;
            visited << now;
        }
        const int cancel = visited.indexOf(child<QWidget>(&dialog, "cancel"));
        QVERIFY2(cancel >= 1, qPrintable(name + ": Tab never reaches Cancel"));
        QCOMPARE(visited.at(cancel - 1), child<QWidget>(&dialog, "ok"));
        // From behind Cancel round to Ok: top to bottom, left to right within a row.
        QList<QWidget *> order = visited.mid(cancel + 1) + visited.mid(0, cancel + 1);
        for (int i = 1; i < order.size(); ++i) {
            const QPoint a = order[i - 1]->mapTo(&dialog, QPoint(0, 0));
            const QPoint b = order[i]->mapTo(&dialog, QPoint(0, 0));
            QVERIFY2(
                a.y() < b.y() || (a.y() == b.y() && a.x() < b.x()),
                qPrintable(QStringLiteral("%1: Tab goes from %2 back up to %3")
                               .arg(name, order[i - 1]->objectName(), order[i]->objectName())));
        }
    }
}

// Typing at once goes into the first field: "30" steps for Set Alarm, not lost on "Self".
void ActionDialogTest::typing_at_once_fills_the_first_field()
{
    ui::ActionDialog dialog(action(200)); // Set Alarm
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClicks(QApplication::focusWidget(), "30");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(output(dialog), "alarm[0] = 30;\n");
}

void ActionDialogTest::colour_field_asks_the_injected_chooser()
{
    std::vector<std::uint32_t> asked_with;
    ui::Choosers choosers;
    choosers.color = [&](std::uint32_t start, QWidget *) {
        asked_with.push_back(start);
        return asked_with.size() == 1 ? 0x0000ffu : start; // then as if cancelled
    };
    ui::ActionDialog dialog(picker_action(), nullptr, choosers);
    dialog.show();
    auto *button = child<QToolButton>(&dialog, "button1");
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(asked_with, (std::vector<std::uint32_t>{0x00ff00, 0x0000ff}));
    QCOMPARE(dialog.values().color(0), 0x0000ffu);
    QVERIFY2(dialog.focusWidget() == child<QWidget>(&dialog, "color1"),
             "the swatch takes the focus");
    // The swatch itself opens the same chooser.
    QTest::mouseClick(child<QToolButton>(&dialog, "color1"), Qt::LeftButton);
    QCOMPARE(asked_with.size(), std::size_t(3));
    QCOMPARE(asked_with.back(), 0x0000ffu);
    // Enter on the swatch is Ok, as from any other control.
    QTest::keyClick(child<QToolButton>(&dialog, "color1"), Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// A white colour on its swatch stands in a dark frame, so it does not pass for an empty field.
void ActionDialogTest::a_white_swatch_has_a_frame()
{
    ui::ActionDialog dialog(action(108)); // Color Sprite, white at first
    QCOMPARE(dialog.values().color(0), 0xFFFFFFu);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *swatch = child<QToolButton>(&dialog, "color1");
    const QImage image = swatch->grab().toImage();
    const int middle = image.height() / 2;
    QCOMPARE(QColor(image.pixel(image.width() / 2, middle)), QColor(Qt::white));
    // Going out from the middle, a dark line comes before the edge, on all four sides.
    auto dark_before_edge = [&](int dx, int dy) {
        for (int x = image.width() / 2, y = middle;
             x >= 0 && y >= 0 && x < image.width() && y < image.height(); x += dx, y += dy)
            if (qGray(image.pixel(x, y)) < 100)
                return true;
        return false;
    };
    QVERIFY(dark_before_edge(1, 0));
    QVERIFY(dark_before_edge(-1, 0));
    QVERIFY(dark_before_edge(0, 1));
    QVERIFY(dark_before_edge(0, -1));
}

void ActionDialogTest::font_field_keeps_values_when_the_chooser_is_cancelled()
{
    bool confirm = true;
    ui::Choosers choosers;
    choosers.font = [&](QWidget *, QString &name, int &size) {
        if (!confirm)
            return false;
        name = QStringLiteral("Courier");
        size = 36;
        return true;
    };
    ui::ActionDialog dialog(picker_action(), nullptr, choosers);
    dialog.show();
    QCOMPARE(child<QLabel>(&dialog, "font2")->text(), QStringLiteral("AaBbCcDd"));
    QCOMPARE(dialog.values().text(1), "Arial");
    QCOMPARE(dialog.values().index(1), 12);
    QTest::mouseClick(child<QToolButton>(&dialog, "button2"), Qt::LeftButton);
    confirm = false;
    QTest::mouseClick(child<QToolButton>(&dialog, "button2"), Qt::LeftButton);
    QCOMPARE(dialog.values().text(1), "Courier");
    QCOMPARE(dialog.values().index(1), 36);
}

void ActionDialogTest::nothing_is_clipped()
{
    // Every label of every Move dialog fits its text, and no widget leaves the dialog.
    for (const actions::Action &definition : actions::all_actions()) {
        if (definition.kind != actions::Kind::Dialog)
            continue;
        ui::ActionDialog dialog(definition);
        const QRect inside(QPoint(0, 0), dialog.size());
        for (QWidget *widget : dialog.findChildren<QWidget *>()) {
            if (widget->isHidden() || widget->isWindow())
                continue;
            const QRect place(widget->mapTo(&dialog, QPoint(0, 0)), widget->size());
            QVERIFY2(inside.contains(place), qPrintable(QStringLiteral("%1: %2 leaves the dialog")
                                                            .arg(dialog.windowTitle())
                                                            .arg(widget->objectName())));
            if (auto *label = qobject_cast<QLabel *>(widget); label && !label->text().isEmpty()) {
                const int needed = label->fontMetrics().horizontalAdvance(label->text());
                QVERIFY2(needed <= label->contentsRect().width(),
                         qPrintable(QStringLiteral("%1: label \"%2\" needs %3 px, has %4")
                                        .arg(dialog.windowTitle(), label->text())
                                        .arg(needed)
                                        .arg(label->contentsRect().width())));
            }
            if (auto *button = qobject_cast<QAbstractButton *>(widget);
                button && !button->text().isEmpty()) {
                // What the text and its icon or indicator take, not the style's preferred size.
                const int text =
                    button->fontMetrics().horizontalAdvance(QString(button->text()).remove(u'&'));
                const QStyle *style = button->style();
                int needed = button->sizeHint().width();
                if (qobject_cast<QPushButton *>(button))
                    needed = text + button->iconSize().width() + 16;
                else if (qobject_cast<QRadioButton *>(button))
                    needed = text + style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                             style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
                else if (qobject_cast<QCheckBox *>(button))
                    needed = text + style->pixelMetric(QStyle::PM_IndicatorWidth) +
                             style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
                QVERIFY2(needed <= button->width(),
                         qPrintable(QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                                        .arg(dialog.windowTitle(), button->text())
                                        .arg(needed)
                                        .arg(button->width())));
            }
        }
    }
}

QTEST_MAIN(ActionDialogTest)
#include "actiondialog_test.moc"
