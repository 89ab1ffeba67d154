// The object tab's edits, its undo history and its Save. Every edit builds the whole object as it
// is after the change and hands it to one undo command, which holds the object before and after:
// undo and redo show one of them, and the file is written from whichever is shown.

#include "ui/object/objecttab.h"

#include "ui/common/prompts.h"
#include "ui/dialog/actiondialog.h"
#include "ui/editor/codeeditor.h"
#include "ui/files/documentfile.h"
#include "ui/files/filecommands.h"

#include "actions/catalog.h"
#include "project/libactions.h"
#include "project/objectconvert.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>

namespace tessavo::ui {

namespace {

// Copied actions: their elements as the file holds them, read back through the object reader.
const QString actions_mime = QStringLiteral("application/x-tessavo-gmx-actions");

// The execute-code tile of the palette; it inserts an empty Execute Code action.
constexpr int execute_code_tile = 315;

// Told once a session: GameMaker: Studio reads a project's files when it opens the project.
bool reload_told = false;

class ObjectEdit : public QUndoCommand
{
public:
    ObjectEdit(ObjectTab *tab, const QString &what, project::GameObject before, int before_event,
               int before_action, project::GameObject after, int after_event, int after_action)
        : QUndoCommand(what), tab_(tab), before_(std::move(before)), after_(std::move(after)),
          before_event_(before_event), before_action_(before_action), after_event_(after_event),
          after_action_(after_action)
    {}
    void undo() override { tab_->show_object(before_, before_event_, before_action_); }
    void redo() override { tab_->show_object(after_, after_event_, after_action_); }

private:
    ObjectTab *tab_;
    project::GameObject before_, after_;
    int before_event_, before_action_, after_event_, after_action_;
};

QString lines_text(const std::vector<project::LineRange> &lines)
{
    QStringList parts;
    for (const project::LineRange &range : lines)
        parts << (range.first == range.last
                      ? QString::number(range.first)
                      : QStringLiteral("%1-%2").arg(range.first).arg(range.last));
    return parts.join(QStringLiteral(", "));
}

bool before(const project::Event &a, const project::Event &b)
{
    if (a.type != b.type)
        return a.type < b.type;
    return a.type != project::event_type::collision && a.number < b.number;
}

bool same_event(const project::Event &a, const project::Event &b)
{
    return a.type == b.type && a.number == b.number && a.collision == b.collision;
}

} // namespace

void ObjectTab::build_commands()
{
    undo_ = new QUndoStack(this);
    connect(undo_, &QUndoStack::cleanChanged, this, [this] {
        if (files_)
            files_->owner_changed();
    });
    auto *row = new QHBoxLayout;
    row->setContentsMargins(6, 0, 6, 2);
    const auto button = [&](const char *name, const QString &text, auto slot) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
        return b;
    };
    if (object_.timeline) {
        // A timeline's events are its moments, by step.
        button("object.add_event", tr("Add Moment"), [this] {
            bool ok = false;
            const int step =
                QInputDialog::getInt(this, tr("Add Moment"), tr("Step:"), 0, 0, 1000000, 1, &ok);
            if (ok) {
                project::Event moment;
                moment.type = project::event_type::moment;
                moment.number = step;
                add_event(moment);
            }
        });
    } else {
        add_event_menu(button("object.add_event", tr("Add Event"), [] {}));
    }
    button("object.remove_event", tr("Remove Event"), [this] { remove_event(); });
    button("object.to_code", tr("Convert to Code"),
           [this] { convert_to_code(events_->hasFocus() || selected_actions().empty()); });
    button("object.to_actions", tr("Turn into Actions"), [this] { turn_into_actions(); });
    row->addStretch();
    static_cast<QVBoxLayout *>(layout())->insertLayout(1, row);

    actions_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    actions_->installEventFilter(this);
    events_->installEventFilter(this);
    gml_->installEventFilter(this);
    connect(actions_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { edit_action(actions_->row(item)); });
    actions_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(actions_, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu;
        menu.addAction(tr("&Edit..."), this, [this] { edit_action(actions_->currentRow()); });
        menu.addAction(tr("&Convert to Code"), this, [this] { convert_to_code(false); });
        menu.addAction(tr("&Turn into Actions"), this, [this] { turn_into_actions(); });
        menu.addSeparator();
        menu.addAction(tr("C&opy"), this, [this] { copy_actions(); });
        menu.addAction(tr("&Paste"), this, [this] { paste_actions(); });
        menu.addAction(tr("&Delete"), this, [this] { delete_actions(); });
        menu.exec(actions_->viewport()->mapToGlobal(at));
    });
    // Redo's other key; Ctrl+Z and Ctrl+Shift+Z are the window's, which ask the tab.
    auto *redo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), this, nullptr, nullptr,
                               Qt::WidgetWithChildrenShortcut);
    connect(redo, &QShortcut::activated, undo_, &QUndoStack::redo);
}

void ObjectTab::add_event_menu(QPushButton *add)
{
    auto *kinds = new QMenu(add);
    kinds->setObjectName(QStringLiteral("object.event_kinds"));
    // One entry for a kind with one event, a submenu of its events for the others.
    static const char *const kind_names[] = {
        QT_TR_NOOP("Create"),    QT_TR_NOOP("Destroy"),    QT_TR_NOOP("Alarm"),
        QT_TR_NOOP("Step"),      QT_TR_NOOP("Collision"),  QT_TR_NOOP("Keyboard"),
        QT_TR_NOOP("Mouse"),     QT_TR_NOOP("Other"),      QT_TR_NOOP("Draw"),
        QT_TR_NOOP("Key Press"), QT_TR_NOOP("Key Release")};
    const auto all = event_kinds();
    for (std::size_t i = 0; i < all.size();) {
        std::size_t end = i;
        while (end < all.size() && all[end].second.type == all[i].second.type)
            ++end;
        QMenu *into = kinds;
        if (end - i > 1)
            into = kinds->addMenu(tr(kind_names[all[i].second.type]));
        for (; i < end; ++i) {
            const project::Event kept = all[i].second;
            into->addAction(all[i].first, this, [this, kept] { add_event(kept); });
        }
    }
    kinds->addAction(tr("Collision with..."), this, [this] {
        bool ok = false;
        const QString name =
            QInputDialog::getText(this, tr("Add Event"), tr("Collision with the object:"),
                                  QLineEdit::Normal, {}, &ok)
                .trimmed();
        if (ok && !name.isEmpty()) {
            project::Event event;
            event.type = project::event_type::collision;
            event.collision = name.toStdString();
            add_event(event);
        }
    });
    add->setMenu(kinds);
}

std::vector<std::pair<QString, project::Event>> ObjectTab::event_kinds()
{
    std::vector<std::pair<QString, project::Event>> out;
    const auto add = [&](int type, int number) {
        project::Event event;
        event.type = type;
        event.number = number;
        out.emplace_back(QStringLiteral("%1 (%2:%3)")
                             .arg(QString::fromUtf8(project::event_name(event)))
                             .arg(type)
                             .arg(number),
                         event);
    };
    namespace et = project::event_type;
    add(et::create, 0);
    add(et::destroy, 0);
    for (int alarm_number = 0; alarm_number < 12; ++alarm_number)
        add(et::alarm, alarm_number);
    for (int kind : {0, 1, 2})
        add(et::step, kind);
    for (int key : {37, 38, 39, 40, 32, 13, 1, 0})
        add(et::keyboard, key);
    for (int button : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})
        add(et::mouse, button);
    for (int kind = 0; kind <= 9; ++kind)
        add(et::other, kind);
    for (int user = 0; user < 16; ++user)
        add(et::other, 10 + user);
    for (int kind : {0, 64, 72, 73, 74, 75})
        add(et::draw, kind);
    for (int key : {37, 38, 39, 40, 32, 13, 1})
        add(et::key_press, key);
    for (int key : {37, 38, 39, 40, 32, 13, 1})
        add(et::key_release, key);
    return out;
}

void ObjectTab::set_files(FileCommands *files)
{
    if (files_)
        files_->set_owner(nullptr);
    files_ = files;
    if (files_ && editable())
        files_->set_owner(this);
}

void ObjectTab::set_note(const QString &text)
{
    note_->setText(text);
}

QString ObjectTab::note_text() const
{
    return note_ ? note_->text() : QString();
}

bool ObjectTab::modified() const
{
    return undo_ && (!undo_->isClean() || (code_row_ >= 0 && gml_->isModified()));
}

QUndoStack *ObjectTab::undo_stack()
{
    // Typing in the pane is undone as typing, until there is none left to undo there.
    if (code_row_ >= 0 && gml_->hasFocus() && (gml_->isUndoAvailable() || gml_->isRedoAvailable()))
        return nullptr;
    return undo_;
}

bool ObjectTab::takes_actions() const
{
    // While the pane holds a code to edit, a tile writes its GML at the caret there.
    return editable() && !(code_row_ >= 0 && gml_->hasFocus());
}

void ObjectTab::show_code(int action)
{
    const int event = current_event();
    if (event < 0)
        return;
    const std::string &code =
        project::action_code(object_.events[std::size_t(event)].actions[std::size_t(action)]);
    if (code_row_ == action && gml_->text_bytes() == code)
        return;
    const bool was_syncing = syncing_;
    syncing_ = true;
    code_row_ = action;
    {
        CodeEditor::NewDocument text(*gml_, code.size());
        if (text.append(code))
            text.commit();
    }
    gml_->markerDeleteAll();
    gml_->setReadOnly(false);
    syncing_ = was_syncing;
}

void ObjectTab::commit_code()
{
    if (code_row_ < 0 || keep_pane_ || !gml_->isModified())
        return;
    const std::string code(gml_->text_bytes());
    gml_->setModified(false);
    keep_pane_ = true;
    set_code(code_row_, code);
    keep_pane_ = false;
}

int ObjectTab::current_event() const
{
    const int row = events_ ? events_->currentRow() : -1;
    return row >= 0 && std::size_t(row) < object_.events.size() ? row : -1;
}

std::vector<int> ObjectTab::selected_actions() const
{
    std::vector<int> rows;
    for (const QListWidgetItem *item : actions_->selectedItems())
        rows.push_back(actions_->row(item));
    std::sort(rows.begin(), rows.end());
    if (rows.empty() && actions_->currentRow() >= 0 && actions_->currentItem()->isSelected())
        rows.push_back(actions_->currentRow());
    return rows;
}

void ObjectTab::change(const QString &what, project::GameObject after, int event, int action)
{
    // A note about an earlier edit would read as one about this one.
    set_note(help_);
    undo_->push(new ObjectEdit(this, what, object_, current_event(), actions_->currentRow(),
                               std::move(after), event, action));
}

void ObjectTab::show_object(const project::GameObject &object, int event, int action)
{
    object_ = object;
    refresh_events();
    if (object_.events.empty()) {
        actions_->clear();
        CodeEditor::NewDocument text(*gml_, 0);
        text.commit();
        return;
    }
    event = std::clamp(event, 0, int(object_.events.size()) - 1);
    {
        const QSignalBlocker blocker(events_);
        events_->setCurrentRow(event);
    }
    show_event(event);
    const int count = actions_->count();
    if (count > 0)
        select_action(std::clamp(action, 0, count - 1));
}

bool ObjectTab::insert_action(const actions::Action &action, const actions::Values &values)
{
    commit_code();
    const int event = current_event();
    if (!editable() || event < 0) {
        set_note(tr("Choose an event to put the action in."));
        return false;
    }
    std::optional<project::LibAction> made;
    if (action.id == execute_code_tile)
        made = project::code_action({});
    else
        made = project::library_action(action, values);
    if (!made) {
        set_note(tr("%1 has no library action GameMaker: Studio would store; it was not "
                    "inserted. Its GML can go into an Execute Code action.")
                     .arg(QString::fromUtf8(action.name)));
        return false;
    }
    project::GameObject after = object_;
    auto &list = after.events[std::size_t(event)].actions;
    const int at = actions_->currentRow() >= 0 ? actions_->currentRow() + 1 : int(list.size());
    list.insert(list.begin() + at, std::move(*made));
    change(tr("Insert %1").arg(QString::fromUtf8(action.name)), std::move(after), event, at);
    actions_->setFocus();
    return true;
}

bool ObjectTab::set_values(int action, const actions::Values &values)
{
    commit_code();
    const int event = current_event();
    if (!editable() || event < 0 || action < 0 ||
        std::size_t(action) >= object_.events[std::size_t(event)].actions.size())
        return false;
    const project::LibAction &old = object_.events[std::size_t(event)].actions[std::size_t(action)];
    const auto mapped = project::map_action(old);
    if (!mapped)
        return false;
    std::optional<project::LibAction> made = project::library_action(*mapped->action, values);
    if (!made)
        return false;
    // The dialog's fields only: what the action is (its flags, function, kind) stays as the file
    // has it, so that an edit changes the bytes of the values and nothing else.
    project::LibAction edited = old;
    edited.who = std::move(made->who);
    edited.relative = made->relative;
    edited.negated = made->negated;
    edited.arguments = std::move(made->arguments);
    if (project::same_action(edited, old))
        return true;
    project::GameObject after = object_;
    after.events[std::size_t(event)].actions[std::size_t(action)] = std::move(edited);
    change(tr("Edit %1").arg(QString::fromUtf8(mapped->action->name)), std::move(after), event,
           action);
    return true;
}

bool ObjectTab::set_code(int action, const std::string &code)
{
    const int event = current_event();
    if (!editable() || event < 0 || action < 0 ||
        std::size_t(action) >= object_.events[std::size_t(event)].actions.size())
        return false;
    project::LibAction &old = object_.events[std::size_t(event)].actions[std::size_t(action)];
    if (!project::is_code_action(old) || project::action_code(old) == code)
        return false;
    project::GameObject after = object_;
    project::LibAction &edited = after.events[std::size_t(event)].actions[std::size_t(action)];
    // The code goes where action_code() found it: the first string argument, else the first.
    auto field = std::find_if(edited.arguments.begin(), edited.arguments.end(),
                              [](const project::Argument &argument) {
                                  return argument.kind == project::argument_kind::string;
                              });
    if (field == edited.arguments.end() && !edited.arguments.empty())
        field = edited.arguments.begin();
    if (field == edited.arguments.end())
        field = edited.arguments.insert(edited.arguments.end(),
                                        project::Argument{project::argument_kind::string, {}});
    field->value = code;
    change(tr("Edit Code"), std::move(after), event, action);
    return true;
}

bool ObjectTab::delete_actions()
{
    commit_code();
    const int event = current_event();
    const std::vector<int> rows = selected_actions();
    if (!editable() || event < 0 || rows.empty())
        return false;
    project::GameObject after = object_;
    auto &list = after.events[std::size_t(event)].actions;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        list.erase(list.begin() + *row);
    change(tr("Delete Actions"), std::move(after), event, rows.front());
    return true;
}

bool ObjectTab::move_actions(int step)
{
    commit_code();
    const int event = current_event();
    const std::vector<int> rows = selected_actions();
    if (!editable() || event < 0 || rows.empty())
        return false;
    project::GameObject after = object_;
    auto &list = after.events[std::size_t(event)].actions;
    const int first = rows.front(), last = rows.back();
    if ((step < 0 && first == 0) || (step > 0 && std::size_t(last) + 1 >= list.size()))
        return false;
    // The selection moves as one block past its neighbour.
    if (step < 0)
        std::rotate(list.begin() + first - 1, list.begin() + first, list.begin() + last + 1);
    else
        std::rotate(list.begin() + first, list.begin() + last + 1, list.begin() + last + 2);
    change(tr("Move Actions"), std::move(after), event, step < 0 ? first - 1 : first + 1);
    return true;
}

void ObjectTab::copy_actions() const
{
    const int event = current_event();
    const std::vector<int> rows = selected_actions();
    if (event < 0 || rows.empty())
        return;
    std::string elements, gml;
    for (int row : rows) {
        const project::LibAction &action =
            object_.events[std::size_t(event)].actions[std::size_t(row)];
        elements += project::action_element(action, "      ", "\n");
        gml += project::action_gml(action);
    }
    auto *data = new QMimeData;
    data->setData(actions_mime, QByteArray::fromStdString(elements));
    data->setText(QString::fromUtf8(gml));
    QGuiApplication::clipboard()->setMimeData(data);
}

bool ObjectTab::paste_actions()
{
    commit_code();
    const int event = current_event();
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!editable() || event < 0 || !data || !data->hasFormat(actions_mime))
        return false;
    const std::string xml = "<object><events><event eventtype=\"0\" enumb=\"0\">\n" +
                            data->data(actions_mime).toStdString() + "</event></events></object>\n";
    const project::ObjectRead read = project::read_studio_object(xml, "clipboard", "clipboard");
    if (!read.object || read.object->events.empty())
        return false;
    const auto &pasted = read.object->events.front().actions;
    project::GameObject after = object_;
    auto &list = after.events[std::size_t(event)].actions;
    const int at = actions_->currentRow() >= 0 ? actions_->currentRow() + 1 : int(list.size());
    list.insert(list.begin() + at, pasted.begin(), pasted.end());
    change(tr("Paste Actions"), std::move(after), event, at);
    return true;
}

bool ObjectTab::add_event(const project::Event &event)
{
    commit_code();
    if (!editable())
        return false;
    for (std::size_t i = 0; i < object_.events.size(); ++i)
        if (same_event(object_.events[i], event)) {
            select_event(int(i));
            set_note(tr("The object has a %1 event already.")
                         .arg(QString::fromUtf8(project::event_name(event))));
            return false;
        }
    project::GameObject after = object_;
    auto at = std::find_if(after.events.begin(), after.events.end(),
                           [&](const project::Event &other) { return before(event, other); });
    const int index = int(at - after.events.begin());
    after.events.insert(at, event);
    change(tr("Add Event"), std::move(after), index, 0);
    return true;
}

bool ObjectTab::remove_event()
{
    commit_code();
    const int event = current_event();
    if (!editable() || event < 0)
        return false;
    project::GameObject after = object_;
    after.events.erase(after.events.begin() + event);
    change(tr("Remove Event"), std::move(after), event, 0);
    return true;
}

bool ObjectTab::convert_to_code(bool whole_event)
{
    commit_code();
    const int event = current_event();
    if (!editable() || event < 0)
        return false;
    const project::Event &shown = object_.events[std::size_t(event)];
    std::size_t first = 0, count = shown.actions.size();
    if (!whole_event) {
        const std::vector<int> rows = selected_actions();
        if (rows.empty())
            return false;
        first = std::size_t(rows.front());
        count = std::size_t(rows.back()) - first + 1;
    }
    if (count == 0)
        return false;
    const project::CodeConversion converted =
        project::to_code(shown, first, count, editing_->source.eol);
    if (converted.unchanged) {
        set_note(tr("That is one Execute Code action already."));
        return false;
    }
    if (!converted.action) {
        prompts_->warn(this, tr("These actions cannot become one code action."),
                       tr("Convert to Code"), QString::fromUtf8(converted.error));
        return false;
    }
    project::GameObject after = object_;
    auto &list = after.events[std::size_t(event)].actions;
    list.erase(list.begin() + long(first), list.begin() + long(first + count));
    list.insert(list.begin() + long(first), *converted.action);
    change(tr("Convert to Code"), std::move(after), event, int(first));
    set_note(tr("%n action(s) became one Execute Code action.", nullptr, int(count)));
    return true;
}

bool ObjectTab::turn_into_actions()
{
    commit_code();
    const int event = current_event();
    const int row = actions_ ? actions_->currentRow() : -1;
    if (!editable() || event < 0 || row < 0)
        return false;
    const auto &list = object_.events[std::size_t(event)].actions;
    const project::LibAction &code = list[std::size_t(row)];
    if (!project::is_code_action(code)) {
        set_note(tr("Only an Execute Code action turns into actions."));
        return false;
    }
    const project::ActionsPlan plan =
        project::to_actions(code, gml_->dialect(), std::size_t(row) + 1 < list.size());
    if (!plan.error.empty()) {
        prompts_->warn(this, tr("This code cannot become actions."), tr("Turn into Actions"),
                       QString::fromUtf8(plan.error));
        return false;
    }
    if (plan.actions.empty()) {
        set_note(tr("No statement of this code is the text of an action; it stays code."));
        return false;
    }
    if (!plan.complete) {
        enum
        {
            Split,
            Cancel
        };
        const int answer = prompts_->choose(
            this, tr("Only some statements of this code are actions."), tr("Turn into Actions"),
            (plan.code_lines.size() == 1 && plan.code_lines[0].first == plan.code_lines[0].last
                 ? tr("Line %1 stays code, in an Execute Code action between the new actions.")
                 : tr("Lines %1 stay code, in Execute Code actions between the new actions."))
                .arg(lines_text(plan.code_lines)),
            {{tr("Split"), QMessageBox::AcceptRole}, {tr("Cancel"), QMessageBox::RejectRole}},
            Split, Cancel);
        if (answer != Split)
            return false;
    }
    project::GameObject after = object_;
    auto &edited = after.events[std::size_t(event)].actions;
    edited.erase(edited.begin() + row);
    edited.insert(edited.begin() + row, plan.actions.begin(), plan.actions.end());
    change(tr("Turn into Actions"), std::move(after), event, row);
    set_note(tr("The code became %n action(s).", nullptr, int(plan.actions.size())));
    return true;
}

void ObjectTab::edit_action(int row)
{
    const int event = current_event();
    if (event < 0 || row < 0 ||
        std::size_t(row) >= object_.events[std::size_t(event)].actions.size())
        return;
    const project::LibAction action = object_.events[std::size_t(event)].actions[std::size_t(row)];
    const bool locked = !editable();
    if (project::is_code_action(action)) {
        // Its code is edited in the pane, as any document's.
        if (!locked) {
            select_action(row);
            gml_->setFocus();
        }
        return;
    }
    const auto mapped = project::map_action(action);
    if (!mapped) {
        // Nothing known to edit it with: what the file holds, as it holds it.
        QStringList lines;
        lines << QString::fromUtf8(project::action_title(action));
        for (std::size_t i = 0; i < action.arguments.size(); ++i)
            lines << tr("argument %1 (kind %2): %3")
                         .arg(i)
                         .arg(action.arguments[i].kind)
                         .arg(QString::fromUtf8(action.arguments[i].value));
        const QString text =
            tr("This library action is not one Tessavo knows; it cannot be edited here.");
        if (prompts_)
            prompts_->warn(this, text, tr("Library Action"), lines.join(QLatin1Char('\n')));
        else
            QMessageBox::information(this, tr("Library Action"),
                                     text + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
        return;
    }
    ActionDialog dialog(*mapped->action, this, choosers_, &mapped->values);
    if (dialog.exec() == QDialog::Accepted && !locked)
        set_values(row, dialog.values());
}

bool ObjectTab::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the pane puts its code back into the action.
    if (watched == gml_ && event->type() == QEvent::FocusOut)
        commit_code();
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool control = key->modifiers() == Qt::ControlModifier;
    const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
    std::function<void()> run;
    if (watched == actions_) {
        if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            run = [this] { edit_action(actions_->currentRow()); };
        else if (plain && key->key() == Qt::Key_Delete)
            run = [this] { delete_actions(); };
        else if (control && key->key() == Qt::Key_Up)
            run = [this] { move_actions(-1); };
        else if (control && key->key() == Qt::Key_Down)
            run = [this] { move_actions(1); };
        else if (control && key->key() == Qt::Key_C)
            run = [this] { copy_actions(); };
        else if (control && key->key() == Qt::Key_V)
            run = [this] { paste_actions(); };
        else if (control && key->key() == Qt::Key_A)
            run = [this] { actions_->selectAll(); };
    } else if (watched == events_ && plain && key->key() == Qt::Key_Delete) {
        run = [this] { remove_event(); };
    } else if (watched == gml_ && code_row_ < 0 && control && key->key() == Qt::Key_E) {
        // Edit Action on the event's GML: the action the caret is in, through its row.
        run = [this] { edit_action(actions_->currentRow()); };
    }
    if (!run)
        return QWidget::eventFilter(watched, event);
    // The list takes the key before the window's commands of the same keys.
    if (event->type() == QEvent::KeyPress)
        run();
    event->accept();
    return true;
}

bool ObjectTab::save()
{
    if (!editable())
        return false;
    commit_code();
    Editing &editing = *editing_;
    const std::string bytes = project::write_object(editing.source, object_);
    if (bytes == editing.source.text) {
        undo_->setClean();
        return true;
    }
    const QString file = QString::fromStdString(editing.file.string());
    const QString shown = QString::fromStdString(editing.file.filename().string());
    if (project::changed_on_disk(editing.stamp, editing.file)) {
        enum
        {
            Overwrite,
            Cancel
        };
        if (prompts_->choose(this, tr("%1 has changed on disk since it was read.").arg(shown),
                             tr("Save"), tr("Saving writes this object over the changes on disk."),
                             {{tr("Save Over It"), QMessageBox::DestructiveRole},
                              {tr("Cancel"), QMessageBox::RejectRole}},
                             Cancel, Cancel) != Overwrite)
            return false;
    }
    std::error_code error;
    if (!editing.backed_up && std::filesystem::exists(editing.file, error)) {
        const project::Backup backup =
            project::back_up(editing.file, project::backup_folder(editing.project_file));
        if (!backup.error.empty()) {
            prompts_->warn(this, tr("%1 was not saved: its backup could not be made.").arg(shown),
                           tr("Error"), QString::fromUtf8(backup.error));
            return false;
        }
        editing.backed_up = true;
    }
    // The bytes as they are: the writer keeps the file's own line ends and escaping.
    const FileResult result = write_document(bytes, {}, file);
    if (!result.ok) {
        prompts_->warn(this, tr("%1 could not be saved.").arg(shown), tr("Error"),
                       result.reason + QLatin1Char('\n') + tr("The changes are still here."));
        return false;
    }
    project::SourceRead reread =
        project::read_object_source(bytes, editing.source.object.name, file.toStdString());
    if (reread.source) {
        editing.source = std::move(*reread.source);
        editing.stamp = project::stamp_of(editing.file, editing.source.text);
    }
    undo_->setClean();
    set_note(tr("Saved %1.").arg(shown));
    if (!reload_told) {
        reload_told = true;
        prompts_->inform(this, tr("%1 is saved.").arg(shown), tr("Save"),
                         tr("GameMaker: Studio reads a project's files when it opens the project: "
                            "reload the project there to see this change."));
    }
    return true;
}

} // namespace tessavo::ui
