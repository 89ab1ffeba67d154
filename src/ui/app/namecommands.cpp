#include "namecommands.h"

#include "ui/app/editorshell.h"
#include "ui/common/commands.h"
#include "ui/common/projectnames.h"
#include "ui/editor/codeeditor.h"
#include "ui/editor/projectlinks.h"

#include <QAction>
#include <QDockWidget>
#include <QListWidget>
#include <QMainWindow>
#include <QStatusBar>

namespace tessavo::ui {

namespace {

constexpr int script_role = Qt::UserRole;
constexpr int line_role = Qt::UserRole + 1;
constexpr int column_role = Qt::UserRole + 2;

// The line of `code` that byte `offset` is on, without its end and its indentation.
QString line_text(const std::string &code, std::size_t offset)
{
    std::size_t start = offset;
    while (start > 0 && code[start - 1] != '\n')
        --start;
    std::size_t end = code.find('\n', offset);
    if (end == std::string::npos)
        end = code.size();
    if (end > start && code[end - 1] == '\r')
        --end;
    return QString::fromUtf8(code.data() + start, qsizetype(end - start)).trimmed();
}

QString path_text(const std::filesystem::path &path)
{
    const std::u8string text = path.u8string();
    return QString::fromUtf8(reinterpret_cast<const char *>(text.data()), qsizetype(text.size()));
}

} // namespace

NameCommands::NameCommands(QMainWindow *window, Commands &commands, const ProjectNames &names,
                           EditorShell *shell)
    : QObject(window), window_(window), commands_(commands), names_(names), shell_(shell)
{
    connect(commands_.add(QStringLiteral("edit.go_to_definition"), tr("Go to Definition"),
                          {QKeySequence(Qt::Key_F12)}),
            &QAction::triggered, this, &NameCommands::go_to_definition);
    connect(commands_.add(QStringLiteral("edit.find_uses"), tr("Find Uses"),
                          {QKeySequence(Qt::SHIFT | Qt::Key_F12)}),
            &QAction::triggered, this, &NameCommands::find_uses);
}

void NameCommands::attach(CodeEditor *editor)
{
    auto *links = new ProjectLinks(editor, &names_);
    connect(links, &ProjectLinks::definition_requested, this, &NameCommands::definition_requested);
}

void NameCommands::say(const QString &text)
{
    window_->statusBar()->showMessage(text, 5000);
}

bool NameCommands::go_to_definition()
{
    const ProjectLinks *links = ProjectLinks::of(commands_.current_editor());
    const std::string name = links ? links->name_at_caret() : std::string();
    if (name.empty())
        return false;
    const project::Name *entry = names_.find(name);
    if (!entry) {
        say(names_.has_names()
                ? tr("%1 is none of the project's names.").arg(QString::fromStdString(name))
                : tr("No project is open: its names are what Go to Definition goes to."));
        return false;
    }
    emit definition_requested(entry->kind, QString::fromStdString(entry->name));
    return true;
}

bool NameCommands::find_uses()
{
    const ProjectLinks *links = ProjectLinks::of(commands_.current_editor());
    const std::string name = links ? links->name_at_caret() : std::string();
    const auto index = names_.index();
    if (!index) {
        say(tr("No project is open: Find Uses looks through the project's scripts."));
        return false;
    }
    if (name.empty())
        return false;
    make_panel();
    list_->clear();
    const std::vector<project::Use> uses = index->uses_of(name);
    for (const project::Use &use : uses) {
        const project::ScriptText &script = index->scripts()[use.script];
        auto *item = new QListWidgetItem(QStringLiteral("%1:%2:%3: %4")
                                             .arg(QString::fromStdString(script.name))
                                             .arg(use.line)
                                             .arg(use.column)
                                             .arg(line_text(script.code, use.offset)),
                                         list_);
        item->setData(script_role, int(use.script));
        item->setData(line_role, int(use.line));
        item->setData(column_role, int(use.column));
        if (!script.file.empty())
            item->setToolTip(path_text(script.file));
    }
    const QString shown = QString::fromStdString(name);
    panel_->setWindowTitle(tr("Uses of %1 (%2)").arg(shown).arg(uses.size()));
    if (uses.empty())
        say(tr("%1 is used in none of the project's scripts.").arg(shown));
    else
        list_->setCurrentRow(0);
    panel_->show();
    panel_->raise();
    list_->setFocus();
    return true;
}

void NameCommands::make_panel()
{
    if (panel_)
        return;
    panel_ = new QDockWidget(tr("Uses"), window_);
    panel_->setObjectName(QStringLiteral("uses"));
    list_ = new QListWidget(panel_);
    list_->setObjectName(QStringLiteral("uses_list"));
    list_->setUniformItemSizes(true);
    panel_->setWidget(list_);
    window_->addDockWidget(Qt::BottomDockWidgetArea, panel_);
    // A single click opens the place, as Enter does.
    connect(list_, &QListWidget::itemClicked, this, &NameCommands::open_use);
    connect(list_, &QListWidget::itemActivated, this, &NameCommands::open_use);
}

void NameCommands::open_use(QListWidgetItem *item)
{
    const auto index = names_.index();
    if (!item || !index)
        return;
    const auto script = static_cast<std::size_t>(item->data(script_role).toInt());
    const int line = item->data(line_role).toInt();
    const int column = item->data(column_role).toInt();
    if (script >= index->scripts().size())
        return;
    const project::ScriptText &text = index->scripts()[script];
    if (text.file.empty()) {
        emit place_requested(QString::fromStdString(text.name), line, column);
        return;
    }
    if (!shell_ || !shell_->open_file(path_text(text.file)))
        return;
    if (CodeEditor *editor = commands_.current_editor()) {
        editor->go_to(line, column);
        editor->setFocus();
    }
}

} // namespace tessavo::ui
