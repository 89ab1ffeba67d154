#include "actiondialog.h"

#include "actions/catalog.h"
#include "ui/common/pictures.h"
#include "ui/dialog/directiongrid.h"
#include "ui/dialog/gmlpreview.h"
#include "ui/dialog/namefield.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

#include "actions/emit.h"

namespace tessavo::ui {

namespace {

constexpr int dialog_width = 300;
constexpr int dialog_height = 352;
constexpr int first_row_top = 120;
constexpr int row_step = 24;

} // namespace

ActionDialog::ActionDialog(const actions::Action &action, QWidget *parent, Choosers choosers,
                           const actions::Values *initial)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint),
      action_(action), choosers_(std::move(choosers))
{
    setObjectName(QStringLiteral("ActionDialog"));
    setWindowTitle(tr(action_.name.c_str()));
    setFixedSize(dialog_width, dialog_height);
    setModal(true);

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setGeometry(12, 20, 24, 24);
    icon->setPixmap(picture(QString::fromStdString(actions::icon_picture(action_))));

    // Drawn first so the field rows lie on top of it.
    auto *fields_box = new QFrame(this);
    fields_box->setObjectName(QStringLiteral("fields_box"));
    fields_box->setFrameShape(QFrame::StyledPanel);
    fields_box->setFrameShadow(QFrame::Sunken);
    fields_box->setGeometry(8, 104, 288, dialog_height - 40 - 104);

    build_applies_to();
    build_fields(initial ? *initial : actions::default_values(action_));
    build_buttons();
    if (initial)
        show_options(*initial);
    set_tab_order();
    set_initial_focus();
    GmlPreview::attach(
        this, [this] { return actions::emit_gml(action_, values()); },
        [this] { return problem(); });
}

void ActionDialog::build_applies_to()
{
    applies_box_ = new QGroupBox(tr("Applies to"), this);
    applies_box_->setObjectName(QStringLiteral("applies_box"));
    applies_box_->setGeometry(56, 16, 240, 84);

    // The buttons' ids are the values of actions::AppliesTo, in its order.
    applies_to_ = new QButtonGroup(this);
    const char *names[] = {"applies_self", "applies_other", "applies_object"};
    const QString texts[] = {tr("Self"), tr("Other"), tr("Object:")};
    // The switch sits at (68, 36) in the dialog, 16 px a case, and reaches the object name field
    // at 132 unless its longest text needs more with this font; then the field gives way.
    int switch_width = 64;
    for (int value = 0; value < 3; ++value) {
        auto *radio = new QRadioButton(texts[value], applies_box_);
        radio->setObjectName(QLatin1String(names[value]));
        const QStyle *style = radio->style();
        const int needed = radio->fontMetrics().horizontalAdvance(texts[value]) +
                           style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                           style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing) + 2;
        switch_width = qMax(switch_width, needed);
        applies_to_->addButton(radio, value);
    }
    for (int value = 0; value < 3; ++value)
        applies_to_->button(value)->setGeometry(12, 20 + 16 * value, switch_width, 16);
    applies_to_->button(0)->setChecked(true);

    object_name_ = new QLineEdit(this);
    object_name_->setObjectName(QStringLiteral("object_name"));
    const int name_left = 68 + switch_width;
    object_name_->setGeometry(name_left, 68, 268 - name_left, 19);
    object_name_->hide();
    if (choosers_.names)
        new NameField(object_name_, project::NameKind::object, *choosers_.names);
    connect(applies_to_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (!checked)
            return;
        const bool object = id == int(actions::AppliesTo::Object);
        object_name_->setVisible(object);
        if (object)
            object_name_->setFocus(); // choosing "Object:" means a name comes next
    });

    if (!action_.applies) {
        applies_box_->hide();
        object_name_->hide();
    }
}

void ActionDialog::build_fields(const actions::Values &defaults)
{
    if (action_.direction_toggles) {
        auto *label = new QLabel(tr("Direction:"), this);
        label->setObjectName(QStringLiteral("direction_label"));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setGeometry(12, 172, 96, 19);
        direction_grid_ = new DirectionGrid(this);
        direction_grid_->setObjectName(QStringLiteral("direction_grid"));
        direction_grid_->move(112, 144);
    }

    int top = first_row_top - row_step;
    for (int i = 0; i < int(action_.fields.size()); ++i) {
        const actions::Field &field = action_.fields[i];
        top = field.top >= 0 ? field.top : top + row_step;
        fields_.push_back(
            make_field_control(field, defaults.fields.at(i), i, top, this, choosers_));
    }
}

void ActionDialog::build_buttons()
{
    relative_ = new QCheckBox(tr("&Relative"), this);
    relative_->setObjectName(QStringLiteral("relative"));
    relative_->setToolTip(tr("Values are relative to current values"));
    relative_->setGeometry(112, 288, 64, 16);
    relative_->resize(qMax(64, relative_->sizeHint().width()), 16);
    relative_->setVisible(action_.relative);

    negated_ = new QCheckBox(tr("Not"), this);
    negated_->setObjectName(QStringLiteral("negated"));
    negated_->setGeometry(relative_->geometry().right() + 8, 288, 56, 16);
    negated_->resize(qMax(48, negated_->sizeHint().width()), 16);
    negated_->setVisible(action_.negatable);

    auto *ok = new QPushButton(picture_icon(QStringLiteral("ok"), QSize(16, 16)), tr("Ok"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setGeometry(8, 320, 76, 23);
    auto *cancel =
        new QPushButton(picture_icon(QStringLiteral("cancel"), QSize(16, 16)), tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setGeometry(216, 320, 76, 23);
    // Enter belongs to Ok wherever the focus is (keyPressEvent), so no button claims it.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ActionDialog::show_options(const actions::Values &values)
{
    if (direction_grid_)
        for (int n = 1; n <= int(values.toggles.size()) && n <= 9; ++n)
            direction_grid_->toggle(n)->setChecked(values.toggles[std::size_t(n - 1)]);
    if (action_.applies) {
        if (QAbstractButton *choice = applies_to_->button(int(values.applies_to)))
            choice->setChecked(true);
        object_name_->setText(QString::fromStdString(values.object_name));
    }
    relative_->setChecked(action_.relative && values.relative);
    negated_->setChecked(action_.negatable && values.negated);
}

// The field the action names, else the first field: what a user types right after the tile
// click lands there. Only an action without fields starts on "Applies to".
void ActionDialog::set_initial_focus()
{
    int focused = fields_.empty() ? -1 : 0;
    for (int i = 0; i < int(fields_.size()); ++i)
        if (action_.fields[i].focused)
            focused = i;
    if (focused >= 0) {
        QWidget *widget = fields_[focused]->focus_widget();
        widget->setFocus();
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            edit->selectAll(); // typing replaces the default
        return;
    }
    if (action_.applies)
        applies_to_->checkedButton()->setFocus();
}

// Tab follows what the eye reads: top to bottom, left to right within a row. So "Applies to"
// comes first, then the object name beside "Object:", the fields, the options, Ok and Cancel.
void ActionDialog::set_tab_order()
{
    QList<QWidget *> stops;
    for (QWidget *widget : findChildren<QWidget *>())
        if (!widget->isWindow() && (widget->focusPolicy() & Qt::TabFocus))
            stops << widget;
    auto place = [this](QWidget *widget) { return widget->mapTo(this, QPoint(0, 0)); };
    std::stable_sort(stops.begin(), stops.end(), [&](QWidget *a, QWidget *b) {
        const QPoint pa = place(a), pb = place(b);
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    for (int i = 1; i < stops.size(); ++i)
        setTabOrder(stops[i - 1], stops[i]);
}

actions::Values ActionDialog::values() const
{
    actions::Values values = actions::default_values(action_);
    for (int i = 0; i < int(fields_.size()); ++i)
        fields_[i]->read(values.fields[i]);
    if (direction_grid_)
        values.toggles = direction_grid_->states();
    // Hidden controls keep their initial values: Self, no prefix, not relative.
    if (action_.applies) {
        values.applies_to = static_cast<actions::AppliesTo>(applies_to_->checkedId());
        values.object_name = object_name_->text().toStdString();
    }
    values.relative = action_.relative && relative_->isChecked();
    values.negated = action_.negatable && negated_->isChecked();
    return values;
}

void ActionDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on a focused button (Cancel, a menu or chooser button) presses that button, as
        // it does in every dialog; from a field or an option it is Ok.
        if (QAbstractButton *button = focused_button()) {
            button->click();
            return;
        }
        accept();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

ChoiceControl *ActionDialog::unmatched_choice() const
{
    for (FieldControl *field : fields_)
        if (auto *choice = qobject_cast<ChoiceControl *>(field); choice && !choice->matched())
            return choice;
    return nullptr;
}

QString ActionDialog::problem() const
{
    const ChoiceControl *choice = unmatched_choice();
    return choice ? choice->problem() : QString();
}

void ActionDialog::accept()
{
    if (ChoiceControl *choice = unmatched_choice()) {
        QLineEdit *edit = choice->edit();
        edit->setFocus();
        edit->selectAll();
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), choice->problem(), edit);
        return;
    }
    QDialog::accept();
}

QAbstractButton *ActionDialog::focused_button() const
{
    auto *button = qobject_cast<QAbstractButton *>(focusWidget());
    // Checkable buttons (Applies to, Relative, Not, the direction toggles) are options, toggled
    // with Space.
    if (!button || button->isCheckable())
        return nullptr;
    // A colour swatch is a button but stands for the field's value.
    for (const FieldControl *field : fields_)
        if (field->focus_widget() == button)
            return nullptr;
    return button;
}

} // namespace tessavo::ui
