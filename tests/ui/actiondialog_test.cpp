// The action dialog built from an action definition: defaults, base controls, choice menus,
// toggles, and the colour and font seams.

#include "actions/builders.h"
#include "actions/catalog.h"
#include "modal.h"
#include "ui/actiondialog.h"
#include "ui/gmlpreview.h"

#include <QAbstractButton>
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
#include <QToolButton>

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
    void choice_menu_sets_index_and_typing_does_not();
    void direction_toggles_write_their_digits();
    void enter_anywhere_is_ok_and_escape_cancels();
    void colour_field_asks_the_injected_chooser();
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

void ActionDialogTest::choice_menu_sets_index_and_typing_does_not()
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

    field->selectAll();
    QTest::keyClicks(field, "solid objects");
    QCOMPARE(output(dialog), "move_contact_all(0, -1);\n");

    // Dismissing the menu keeps the chosen entry.
    test::when_popup([](QMenu *menu) { menu->close(); });
    QTest::mouseClick(child<QToolButton>(&dialog, "choice3"), Qt::LeftButton);
    QCOMPARE(output(dialog), "move_contact_all(0, -1);\n");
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

void ActionDialogTest::enter_anywhere_is_ok_and_escape_cancels()
{
    for (const char *focus : {"field1", "applies_other", "cancel"}) {
        ui::ActionDialog dialog(action(1)); // Move Free
        dialog.open();
        auto *widget = child<QWidget>(&dialog, focus);
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_Return);
        QVERIFY2(dialog.result() == QDialog::Accepted,
                 qPrintable(QStringLiteral("Enter with the focus on %1").arg(focus)));
    }
    ui::ActionDialog dialog(action(1));
    dialog.open();
    QTest::keyClick(child<QWidget>(&dialog, "field1"), Qt::Key_Escape);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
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
