#include "objecttab.h"

#include "ui/common/pictures.h"
#include "ui/editor/codeeditor.h"
#include "ui/editor/scintillanumbers.h"

#include "actions/catalog.h"
#include "gml/colortext.h"
#include "project/libactions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace tessavo::ui {

namespace {

constexpr QSize tile_size(24, 24);
// Markers 0..24 are Scintilla's to give; 25 and up are the fold margin's.
constexpr int max_markers = 24;

// A picture for each kind of event, drawn here: a disc in the kind's colour with its letter.
QIcon event_icon(int type)
{
    struct Look
    {
        QColor color;
        const char *letter;
    };
    static const Look looks[] = {
        {QColor(0x4C, 0xAF, 0x50), "C"}, {QColor(0xE5, 0x39, 0x35), "D"},
        {QColor(0xFB, 0x8C, 0x00), "A"}, {QColor(0x1E, 0x88, 0xE5), "S"},
        {QColor(0x8E, 0x24, 0xAA), "X"}, {QColor(0x5D, 0x40, 0x37), "K"},
        {QColor(0x00, 0x89, 0x7B), "M"}, {QColor(0x75, 0x75, 0x75), "O"},
        {QColor(0x39, 0x49, 0xAB), "W"}, {QColor(0x6D, 0x4C, 0x41), "P"},
        {QColor(0x79, 0x55, 0x48), "R"}, {QColor(0x54, 0x6E, 0x7A), "T"},
    };
    const Look look = type >= 0 && type < 12 ? looks[type] : Look{QColor(0x1E, 0x88, 0xE5), "#"};
    QPixmap pixmap(tile_size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(look.color);
    painter.setPen(look.color.darker(130));
    painter.drawEllipse(QRectF(2, 2, 20, 20));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(2, 2, 20, 20), Qt::AlignCenter, QString::fromLatin1(look.letter));
    return QIcon(pixmap);
}

QString picture_of(const project::LibAction &action)
{
    if (project::is_code_action(action))
        return QString::fromUtf8(actions::tile_picture(*actions::find_action(315)));
    if (const auto mapped = project::map_action(action))
        return QString::fromUtf8(actions::tile_picture(*mapped->action));
    return QStringLiteral("aaaa");
}

QString first_line(const std::string &code)
{
    std::string line = code.substr(0, code.find('\n'));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromUtf8(line);
}

} // namespace

ObjectTab::ObjectTab(const QString &path, QWidget *parent) : QWidget(parent)
{
    project::ObjectRead read = project::open_object(path.toStdString());
    if (read.object)
        object_ = std::move(*read.object);
    else
        error_ = QString::fromUtf8(read.error);
    build();
}

ObjectTab::ObjectTab(project::GameObject object, QWidget *parent, CodeEditor *gml)
    : QWidget(parent), object_(std::move(object))
{
    build(gml);
}

ObjectTab::ObjectTab(project::ObjectSource source, std::filesystem::path file,
                     std::filesystem::path project_file, Prompts &prompts, QWidget *parent,
                     CodeEditor *gml)
    : QWidget(parent), object_(source.object), prompts_(&prompts)
{
    const project::FileStamp stamp = project::stamp_of(file, source.text);
    editing_ = Editing{std::move(source), std::move(file), std::move(project_file), stamp};
    build(gml);
}

ObjectTab::~ObjectTab()
{
    // The document's commands outlive the page by a moment: they must not ask it any more.
    set_files(nullptr);
}

QString ObjectTab::title() const
{
    return QString::fromUtf8(object_.name);
}

QString ObjectTab::describe(const project::LibAction &action)
{
    if (project::is_code_action(action)) {
        const QString line = first_line(project::action_code(action));
        return QStringLiteral("Execute Code: ") + line;
    }
    const auto mapped = project::map_action(action);
    if (!mapped)
        return QString::fromUtf8(project::action_title(action));
    const actions::Action &a = *mapped->action;
    const actions::Values &v = mapped->values;
    QString text;
    if (v.applies_to == actions::AppliesTo::Other)
        text += QStringLiteral("for other: ");
    else if (v.applies_to == actions::AppliesTo::Object)
        text += QStringLiteral("for ") + QString::fromUtf8(v.object_name) + QStringLiteral(": ");
    if (v.negated)
        text += QStringLiteral("not ");
    text += QString::fromUtf8(a.name);
    QStringList values;
    if (a.direction_toggles) {
        QString mask;
        for (bool on : v.toggles)
            mask += on ? QLatin1Char('1') : QLatin1Char('0');
        values << QStringLiteral("directions ") + mask;
    }
    for (std::size_t i = 0; i < a.fields.size(); ++i) {
        const actions::Field &field = a.fields[i];
        const QString label = QString::fromUtf8(std::string(actions::field_label(field.label)));
        QString value;
        switch (field.kind) {
        case actions::FieldKind::Text:
        case actions::FieldKind::Choice:
            value = QString::fromUtf8(v.fields[i].text);
            break;
        case actions::FieldKind::Color:
            value = QString::fromUtf8(gml::color_text(v.fields[i].color));
            break;
        case actions::FieldKind::Font:
            value = QString::fromUtf8(v.fields[i].text) + QLatin1Char(' ') +
                    QString::number(v.fields[i].index);
            break;
        }
        values << label + QStringLiteral(" ") + value.simplified();
    }
    if (!values.isEmpty())
        text += QStringLiteral(": ") + values.join(QStringLiteral(", "));
    if (v.relative)
        text += QStringLiteral(" (relative)");
    return text;
}

std::vector<int> ObjectTab::indents(const project::Event &event)
{
    std::vector<int> out;
    int base = 0, pending = 0;
    std::vector<int> open; // each open block's own indent
    for (const project::LibAction &action : event.actions) {
        if (action.kind == project::action_kind::end_block && !open.empty()) {
            out.push_back(open.back());
            open.pop_back();
            base = open.empty() ? 0 : open.back() + 1;
            pending = 0;
            continue;
        }
        const int indent = base + pending;
        out.push_back(indent);
        if (action.question || action.kind == project::action_kind::repeat ||
            action.kind == project::action_kind::else_) {
            ++pending;
        } else if (action.kind == project::action_kind::begin_block) {
            open.push_back(indent);
            base = indent + 1;
            pending = 0;
        } else {
            pending = 0;
        }
    }
    return out;
}

void ObjectTab::build(CodeEditor *gml)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("object.note"));
    note_->setWordWrap(true);
    note_->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(note_);
    if (!error_.isEmpty()) {
        note_->setText(error_);
        layout->addStretch();
        return;
    }
    help_ =
        (object_.timeline ? tr("Timeline %1") : tr("Object %1"))
            .arg(QString::fromUtf8(object_.name)) +
        (editable() ? tr(": double-click or Enter edits an action; a tile of the palette inserts "
                         "its action behind the selected one.")
                    : tr(": read only; Tessavo edits GameMaker: Studio objects, not GameMaker 8 "
                         "ones."));
    note_->setText(help_);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    events_ = new QListWidget(splitter);
    events_->setObjectName(QStringLiteral("object.events"));
    events_->setIconSize(tile_size);
    actions_ = new QListWidget(splitter);
    actions_->setObjectName(QStringLiteral("object.actions"));
    actions_->setIconSize(tile_size);
    gml_ = gml ? gml : new CodeEditor(splitter);
    if (gml)
        splitter->addWidget(gml);
    gml_->setObjectName(QStringLiteral("object.gml"));
    gml_->setReadOnly(true);
    gml_->setMarginType(scintilla::action_margin, QsciScintilla::SymbolMargin);
    gml_->setMarginWidth(scintilla::action_margin, tile_size.width() + 4);
    gml_->setMarginMarkerMask(scintilla::action_margin, (1 << (max_markers + 1)) - 1);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 2);
    splitter->setStretchFactor(2, 3);
    layout->addWidget(splitter, 1);

    refresh_events();
    connect(events_, &QListWidget::currentRowChanged, this, &ObjectTab::show_event);
    connect(actions_, &QListWidget::currentRowChanged, this, &ObjectTab::select_action);
    connect(gml_, &QsciScintilla::cursorPositionChanged, this, &ObjectTab::caret_moved);
    if (editable())
        build_commands();
    if (!object_.events.empty())
        events_->setCurrentRow(0);
}

void ObjectTab::refresh_events()
{
    const QSignalBlocker blocker(events_);
    events_->clear();
    for (const project::Event &event : object_.events)
        new QListWidgetItem(event_icon(event.type), QString::fromUtf8(project::event_name(event)),
                            events_);
}

int ObjectTab::marker_for(const QString &picture)
{
    const auto known = markers_.find(picture);
    if (known != markers_.end())
        return known->second;
    // Past Scintilla's markers every further picture shares the last one, a plain tile.
    const int number = std::min(static_cast<int>(markers_.size()), max_markers);
    if (number < max_markers)
        gml_->markerDefine(ui::picture(picture, QSize(16, 16)), number);
    else if (markers_.size() == std::size_t(max_markers))
        gml_->markerDefine(ui::picture(QStringLiteral("aaaa"), QSize(16, 16)), number);
    markers_[picture] = number;
    return number;
}

void ObjectTab::select_event(int event)
{
    if (editable())
        commit_code();
    if (events_)
        events_->setCurrentRow(event);
}

void ObjectTab::show_event(int index)
{
    if (index < 0 || std::size_t(index) >= object_.events.size())
        return;
    const project::Event &event = object_.events[std::size_t(index)];
    syncing_ = true;
    actions_->clear();
    const std::vector<int> indent = indents(event);
    for (std::size_t i = 0; i < event.actions.size(); ++i) {
        const QString text =
            QString(qsizetype(indent[i]) * 4, QLatin1Char(' ')) + describe(event.actions[i]);
        auto *item = new QListWidgetItem(picture_icon(picture_of(event.actions[i]), tile_size),
                                         text, actions_);
        item->setToolTip(QString::fromUtf8(project::action_title(event.actions[i])));
    }
    shown_ = project::event_gml(event);
    line_starts_ = {0};
    for (std::size_t at = 0; at < shown_.text.size(); ++at)
        if (shown_.text[at] == '\n')
            line_starts_.push_back(long(at + 1));
    // The code just put back into its action stays in the pane as the user left it.
    if (!keep_pane_)
        show_gml();
    syncing_ = false;
}

void ObjectTab::show_gml()
{
    const int index = events_->currentRow();
    if (index < 0 || std::size_t(index) >= object_.events.size())
        return;
    const project::Event &event = object_.events[std::size_t(index)];
    const bool was_syncing = syncing_;
    syncing_ = true;
    code_row_ = -1;
    // A new document each time: no undo back into another event, and never "unsaved changes".
    {
        CodeEditor::NewDocument text(*gml_, shown_.text.size());
        if (text.append(shown_.text))
            text.commit();
    }
    gml_->setReadOnly(true);
    gml_->markerDeleteAll();
    for (const project::ActionSpan &span : shown_.spans) {
        if (span.begin == span.end)
            continue;
        const auto line =
            std::upper_bound(line_starts_.begin(), line_starts_.end(), long(span.begin)) -
            line_starts_.begin() - 1;
        gml_->markerAdd(int(line), marker_for(picture_of(event.actions[span.action])));
    }
    syncing_ = was_syncing;
}

void ObjectTab::select_action(int action)
{
    if (!actions_ || action < 0 || std::size_t(action) >= shown_.spans.size())
        return;
    if (actions_->currentRow() != action) {
        actions_->setCurrentRow(action);
        return;
    }
    if (syncing_)
        return;
    if (editable()) {
        const project::Event &event = object_.events[std::size_t(events_->currentRow())];
        if (project::is_code_action(event.actions[std::size_t(action)]) &&
            actions_->selectedItems().size() <= 1) {
            show_code(action);
            return;
        }
        if (code_row_ >= 0)
            show_gml();
    }
    const project::ActionSpan &span = shown_.spans[std::size_t(action)];
    auto line_index = [&](std::size_t at) {
        const auto line = std::upper_bound(line_starts_.begin(), line_starts_.end(), long(at)) -
                          line_starts_.begin() - 1;
        return std::pair<int, int>(int(line), int(long(at) - line_starts_[std::size_t(line)]));
    };
    // The span's last line end stays out, so the selection ends on its last line.
    const std::size_t end = span.end > span.begin ? span.end - 1 : span.end;
    const auto [from_line, from_index] = line_index(span.begin);
    const auto [to_line, to_index] = line_index(end);
    syncing_ = true;
    gml_->setSelection(from_line, from_index, to_line, to_index);
    gml_->ensureLineVisible(from_line);
    syncing_ = false;
}

void ObjectTab::caret_moved(int line, int index)
{
    if (syncing_ || code_row_ >= 0 || line < 0 || std::size_t(line) >= line_starts_.size())
        return;
    const std::size_t at = std::size_t(line_starts_[std::size_t(line)] + index);
    for (std::size_t i = 0; i < shown_.spans.size(); ++i)
        if (at >= shown_.spans[i].begin && at < shown_.spans[i].end) {
            syncing_ = true;
            actions_->setCurrentRow(int(i));
            syncing_ = false;
            return;
        }
}

} // namespace tessavo::ui
