#include "fieldwidgets.h"

#include "actions/choicematch.h"
#include "ui/common/pictures.h"
#include "ui/dialog/namefield.h"
#include "ui/highlight/theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QCoreApplication>
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStringListModel>
#include <QToolButton>

namespace tessavo::ui {

namespace {

constexpr int field_width = 124;
constexpr int row_height = 19;
constexpr int button_left = 248;
constexpr int button_width = 20;
// Labels are right-aligned and end this far left of their field, so no text is cut off however
// far left the field sits.
constexpr int label_gap = 4;
// Labels may reach as far left as the inside of the fields frame (which starts at 8).
constexpr int label_left = 10;

QString name_of(const char *kind, int index)
{
    return QLatin1String(kind) + QString::number(index + 1);
}

// A label too long for its room at the dialog's font gets a smaller font, down to a legible
// minimum, rather than losing letters.
void fit_text(QLabel *label, int room)
{
    QFont font = label->font();
    const qreal smallest = 6.5;
    while (QFontMetrics(font).horizontalAdvance(label->text()) > room &&
           font.pointSizeF() > smallest)
        font.setPointSizeF(qMax(smallest, font.pointSizeF() - 0.5));
    if (font != label->font())
        label->setFont(font);
}

// The "..." of a button that opens a chooser window, drawn so it fits the 20 px button.
QIcon ellipsis_icon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // In the buttons' own ink, so the dots show on a dark theme too.
    painter.setBrush(QApplication::palette().color(QPalette::ButtonText));
    for (int x : {3, 8, 13})
        painter.drawEllipse(QPointF(x, 11), 1.4, 1.4);
    return QIcon(pixmap);
}

QToolButton *make_button(QWidget *dialog, int index, int top)
{
    auto *button = new QToolButton(dialog);
    button->setObjectName(name_of("button", index));
    button->setGeometry(button_left, top, button_width, row_height);
    return button;
}

class TextControl : public FieldControl
{
public:
    TextControl(QLineEdit *edit, QObject *parent) : FieldControl(parent), edit_(edit) {}
    void read(actions::Values::FieldValue &value) const override
    {
        value.text = edit_->text().toStdString();
    }
    QWidget *focus_widget() const override { return edit_; }

private:
    QLineEdit *edit_;
};

// The swatch is a button with a chip of the colour on it, the chip in a dark frame: a white
// chip that filled the field edge to edge would look like an empty text field.
void show_color(QToolButton *swatch, std::uint32_t value)
{
    const QSize chip = swatch->size() - QSize(8, 6);
    QPixmap pixmap(chip);
    pixmap.fill(color_from_gml(value));
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.drawRect(QRect(QPoint(0, 0), chip).adjusted(0, 0, -1, -1));
    painter.end();
    swatch->setIconSize(chip);
    swatch->setIcon(QIcon(pixmap));
    swatch->setToolTip(QStringLiteral("0x%1").arg(value, 6, 16, QLatin1Char('0')));
}

class ColorControl : public FieldControl
{
public:
    // Pressing the swatch itself does what its button does.
    ColorControl(std::uint32_t initial, QToolButton *swatch, QToolButton *button, QWidget *dialog,
                 ColorChooser chooser)
        : FieldControl(dialog), swatch_(swatch), color_(initial)
    {
        show_color(swatch_, color_);
        auto choose = [this, dialog, chooser] {
            color_ = chooser(color_, dialog);
            show_color(swatch_, color_);
            swatch_->setFocus();
        };
        connect(button, &QToolButton::clicked, this, choose);
        connect(swatch, &QToolButton::clicked, this, choose);
    }
    void read(actions::Values::FieldValue &value) const override { value.color = color_; }
    QWidget *focus_widget() const override { return swatch_; }

private:
    QToolButton *swatch_;
    std::uint32_t color_;
};

void show_font(QLabel *display, const QString &name, int size)
{
    // The display is one row high: it shows the face, the size is in the tooltip.
    QFont font(name);
    font.setPixelSize(12);
    display->setFont(font);
    display->setToolTip(QStringLiteral("%1, %2").arg(name).arg(size));
}

class FontControl : public FieldControl
{
public:
    FontControl(const actions::Values::FieldValue &initial, QLabel *display, QToolButton *button,
                QWidget *dialog, FontChooser chooser)
        : FieldControl(dialog), display_(display), name_(QString::fromStdString(initial.text)),
          size_(initial.index)
    {
        show_font(display_, name_, size_);
        connect(button, &QToolButton::clicked, this, [this, dialog, chooser] {
            if (chooser(dialog, name_, size_))
                show_font(display_, name_, size_);
            display_->setFocus();
        });
    }
    void read(actions::Values::FieldValue &value) const override
    {
        value.text = name_.toStdString();
        value.index = size_;
    }
    QWidget *focus_widget() const override { return display_; }

private:
    QLabel *display_;
    QString name_;
    int size_;
};

// Labels and menu entries as shown. Only what is on screen is translated: text fields hold GML
// (placeholders included), and a choice field's text never reaches the GML.
QString shown(const std::string &text)
{
    return QCoreApplication::translate("tessavo::actions", text.c_str());
}

} // namespace

namespace {

actions::Field translated(const actions::Field &field)
{
    actions::Field copy = field;
    auto translate = [](std::string &text) { text = shown(text).toStdString(); };
    for (std::string &entry : copy.entries)
        translate(entry);
    for (std::string &text : copy.written)
        if (!text.empty())
            translate(text);
    translate(copy.default_text);
    return copy;
}

} // namespace

ChoiceControl::ChoiceControl(const actions::Field &field,
                             const actions::Values::FieldValue &initial, QLineEdit *edit,
                             QToolButton *button, QWidget *dialog)
    : FieldControl(dialog), field_(field), shown_field_(translated(field)), edit_(edit),
      button_(button), menu_(new QMenu(dialog)), index_(initial.index)
{
    menu_->setObjectName(edit_->objectName() + QStringLiteral(".menu"));
    QStringList entries;
    for (int k = 0; k < int(field_.entries.size()); ++k) {
        QAction *entry = menu_->addAction(shown(field_.entries[k]));
        entries << entry->text();
        connect(entry, &QAction::triggered, this, [this, k] { choose(k); });
    }
    button_->setIcon(picture_icon(QStringLiteral("aaaa"), QSize(16, 16)));
    button_->setIconSize(QSize(16, 16));
    connect(button_, &QToolButton::clicked, this, &ChoiceControl::popup);
    button_->installEventFilter(this);
    // Every change of the text, typed or chosen, moves the index to the entry it names; this
    // runs before the preview hears of the change, which is connected later.
    connect(edit_, &QLineEdit::textChanged, this, &ChoiceControl::follow_text);
    if (field_.popup_on_edit) {
        // The entries that the typed text begins show in a list under the field. Unlike the
        // menu, the list leaves the keys with the field, so typing loses nothing.
        auto *completer = new QCompleter(new QStringListModel(entries, this), this);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setCompletionMode(QCompleter::PopupCompletion);
        completer->popup()->setObjectName(edit_->objectName() + QStringLiteral(".list"));
        edit_->setCompleter(completer);
        list_ = completer->popup();
        // Installed after the completer's own filter, so it sees the keys first.
        list_->installEventFilter(this);
    }
    if (field_.menu_in_field) {
        edit_->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(edit_, &QLineEdit::customContextMenuRequested, this,
                [this](const QPoint &pos) { popup_at(edit_->mapToGlobal(pos)); });
        edit_->installEventFilter(this);
    }
}

bool ChoiceControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == button_) {
        // Which hand pressed the button last decides where its menu drops.
        if (event->type() == QEvent::MouseButtonPress)
            pressed_by_mouse_ = true;
        else if (event->type() == QEvent::KeyPress)
            pressed_by_mouse_ = false;
        return FieldControl::eventFilter(watched, event);
    }
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        // Enter with no row of the list chosen is Enter in the field (Ok, or the menu where it
        // lives in the field), not a key the list swallows.
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !list_->currentIndex().isValid()) {
            list_->hide();
            QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(edit_, &again);
            return true;
        }
        return FieldControl::eventFilter(watched, event);
    }
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Opened from the keyboard: under the field, not wherever the mouse happens to be.
            popup_at(edit_->mapToGlobal(QPoint(0, edit_->height())));
            return true;
        }
    }
    return FieldControl::eventFilter(watched, event);
}

void ChoiceControl::read(actions::Values::FieldValue &value) const
{
    value.text = edit_->text().toStdString();
    value.index = index_;
}

QWidget *ChoiceControl::focus_widget() const
{
    return field_.hidden ? static_cast<QWidget *>(button_) : edit_;
}

void ChoiceControl::choose(int entry)
{
    // The index first: whoever the new text notifies reads a field that is whole again.
    index_ = entry;
    edit_->setText(shown(field_.entry_text(entry)));
}

void ChoiceControl::follow_text(const QString &text)
{
    const actions::EntryMatch match = actions::match_entry(shown_field_, text.toStdString());
    if (match.entry >= 0) {
        index_ = match.entry;
        problem_.clear();
    } else if (!match.candidates.empty()) {
        QStringList names;
        for (int k : match.candidates)
            names << shown(field_.entries[k]);
        problem_ = tr("\"%1\" is the start of several entries of \"%2\" (%3): type more of one.")
                       .arg(text.trimmed(), name(), names.join(QStringLiteral(", ")));
    } else if (text.trimmed().isEmpty()) {
        problem_ = tr("\"%1\" is empty: type one of its entries, or the start of one, or "
                      "choose from its menu.")
                       .arg(name());
    } else {
        problem_ = tr("\"%1\" is no entry of \"%2\": type one of its entries, or the start of "
                      "one, or choose from its menu.")
                       .arg(text.trimmed(), name());
    }
    show_matched(matched());
}

QString ChoiceControl::name() const
{
    QString label = shown(field_.label).trimmed();
    if (label.endsWith(u':'))
        label.chop(1);
    return label.trimmed();
}

void ChoiceControl::show_matched(bool matched)
{
    QPalette colours = edit_->palette();
    colours.setColor(QPalette::Text, matched ? QApplication::palette(edit_).color(QPalette::Text)
                                             : theme::ink(gml::INK_ERROR));
    edit_->setPalette(colours);
    edit_->setToolTip(problem_);
}

// From the mouse the menu drops from the button; from the keyboard (Enter or Space on the
// button) from the field, where the eye is.
void ChoiceControl::popup()
{
    QWidget *under = pressed_by_mouse_ || field_.hidden ? static_cast<QWidget *>(button_) : edit_;
    pressed_by_mouse_ = false;
    popup_at(under->mapToGlobal(QPoint(0, under->height())));
}

void ChoiceControl::popup_at(const QPoint &global)
{
    // Waits for a choice or a dismissal (which changes nothing), then hands the focus back.
    menu_->exec(global);
    focus_widget()->setFocus();
}

FieldControl *make_field_control(const actions::Field &field,
                                 const actions::Values::FieldValue &initial, int index, int top,
                                 QWidget *dialog, const Choosers &choosers)
{
    auto *label = new QLabel(shown(field.label), dialog);
    label->setObjectName(name_of("label", index));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int room = field.left - label_gap - label_left;
    fit_text(label, room);
    label->setGeometry(label_left, top, room, row_height);

    switch (field.kind) {
    case actions::FieldKind::Text: {
        auto *edit = new QLineEdit(QString::fromStdString(initial.text), dialog);
        edit->setObjectName(name_of("field", index));
        edit->setGeometry(field.left, top, field_width, row_height);
        if (field.as_string)
            edit->setToolTip(
                QObject::tr("Written as a GML string, quotes and all. A text that starts with \" "
                            "or ' is written as it stands, as an expression: "
                            "'Score: ' + string(score)"));
        if (const auto kind = name_kind_of(field.resource); kind && choosers.names)
            new NameField(edit, *kind, *choosers.names);
        return new TextControl(edit, dialog);
    }
    case actions::FieldKind::Choice: {
        auto *edit = new QLineEdit(shown(initial.text), dialog);
        edit->setObjectName(name_of("field", index));
        edit->setGeometry(field.left, top, field_width, row_height);
        edit->setVisible(!field.hidden);
        QToolButton *button = make_button(dialog, index, top);
        button->setObjectName(name_of("choice", index));
        return new ChoiceControl(field, initial, edit, button, dialog);
    }
    case actions::FieldKind::Color: {
        auto *swatch = new QToolButton(dialog);
        swatch->setObjectName(name_of("color", index));
        swatch->setFocusPolicy(Qt::StrongFocus);
        swatch->setGeometry(field.left, top, field_width, row_height);
        QToolButton *button = make_button(dialog, index, top);
        button->setIcon(ellipsis_icon());
        button->setToolTip(QObject::tr("Choose a colour"));
        return new ColorControl(initial.color, swatch, button, dialog, choosers.color);
    }
    case actions::FieldKind::Font: {
        auto *display = new QLabel(QStringLiteral("AaBbCcDd"), dialog);
        display->setObjectName(name_of("font", index));
        display->setFrameShape(QFrame::StyledPanel);
        display->setFocusPolicy(Qt::StrongFocus);
        display->setGeometry(field.left, top, field_width, row_height);
        QToolButton *button = make_button(dialog, index, top);
        button->setIcon(ellipsis_icon());
        button->setToolTip(QObject::tr("Choose a font"));
        return new FontControl(initial, display, button, dialog, choosers.font);
    }
    }
    return nullptr;
}

} // namespace tessavo::ui
