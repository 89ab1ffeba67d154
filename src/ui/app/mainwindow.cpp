#include "mainwindow.h"

#include "ui/app/actionediting.h"
#include "ui/app/dialectmenu.h"
#include "ui/app/documents.h"
#include "ui/app/editorshell.h"
#include "ui/app/formatcommands.h"
#include "ui/app/keptdocuments.h"
#include "ui/app/menus.h"
#include "ui/app/namecommands.h"
#include "ui/app/projectpanel.h"
#include "ui/app/themeswitch.h"
#include "ui/app/windowsettings.h"
#include "ui/common/commands.h"
#include "ui/common/editoroptions.h"
#include "ui/common/pictures.h"
#include "ui/common/projectnames.h"
#include "ui/dialog/actiondialog.h"
#include "ui/editor/codeeditor.h"
#include "ui/editor/syntaxmarks.h"
#include "ui/files/documentowner.h"
#include "ui/files/filecommands.h"
#include "ui/files/filedrop.h"
#include "ui/palette/events.h"
#include "ui/palette/findaction.h"
#include "ui/palette/plane.h"
#include "ui/palette/temp.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolTip>
#include <QVBoxLayout>

#include "actions/emit.h"

namespace tessavo::ui {

namespace {

constexpr int palette_width = 100;
constexpr int tab_column_width = 24;
constexpr int tabs_top = 24;
constexpr int editor_left = 4;

const char *const tab_texts[] = {
    QT_TRANSLATE_NOOP("tessavo::ui::MainWindow", "move"),
    QT_TRANSLATE_NOOP("tessavo::ui::MainWindow", "main1"),
    QT_TRANSLATE_NOOP("tessavo::ui::MainWindow", "main2"),
    QT_TRANSLATE_NOOP("tessavo::ui::MainWindow", "control"),
    QT_TRANSLATE_NOOP("tessavo::ui::MainWindow", "score"),
    QT_TRANSLATE_NOOP("tessavo::ui::MainWindow", "extra"),
    QT_TRANSLATE_NOOP("tessavo::ui::MainWindow", "draw"),
};

} // namespace

MainWindow::MainWindow(Seams seams, QWidget *parent)
    : QMainWindow(parent), seams_(std::move(seams)), commands_(new Commands(this))
{
    setObjectName(QStringLiteral("tessavo"));
    setWindowTitle(tr("Tessavo"));
    resize(640, 480);
    QIcon icon;
    icon.addPixmap(picture(QStringLiteral("icon16x16"), QSize(16, 16)));
    icon.addPixmap(picture(QStringLiteral("icon32x32"), QSize(32, 32)));
    setWindowIcon(icon);

    // Editor | palette | tabs. The editor takes whatever room the window has beyond the fixed
    // widths of the palette and the tab column.
    auto *central = new QWidget(this);
    auto *row = new QHBoxLayout(central);
    row->setContentsMargins(editor_left, 0, 0, 0);
    row->setSpacing(0);

    options_ = new EditorOptions(this);
    project_names_ = new ProjectNames(this);
    options_->set_project_names(project_names_);
    seams_.choosers.names = project_names_;
    documents_ = new Documents(this, options_, *seams_.prompts, *commands_);
    documents_->tabs()->setParent(central);
    row->addWidget(documents_->tabs(), 1);

    events_ = new Events(central);
    events_->setFixedWidth(palette_width);
    row->addWidget(events_);

    auto *tab_column = new QWidget(central);
    tab_column->setFixedWidth(tab_column_width);
    auto *column = new QVBoxLayout(tab_column);
    column->setContentsMargins(0, tabs_top, 0, 0);
    column->setSpacing(0);
    tabs_ = new QTabBar(tab_column);
    tabs_->setObjectName(QStringLiteral("tabs"));
    tabs_->setShape(QTabBar::RoundedEast);
    tabs_->setExpanding(false);
    tabs_->setDrawBase(false);
    tabs_->setFocusPolicy(Qt::NoFocus);
    for (const char *text : tab_texts)
        tabs_->addTab(tr(text));
    column->addWidget(tabs_);
    column->addStretch(1);
    row->addWidget(tab_column);
    setCentralWidget(central);

    set_minimum_sizes(tab_column);

    // The parts register their commands in any order; menus.cpp alone decides where each goes.
    commands_->set_current_editor([this] { return current_editor(); });
    build_palette_keys();
    shell_ = new EditorShell(this, *commands_, *seams_.prompts, documents_);
    add_dialect_commands(*commands_, *options_);
    // The options follow the open project's own, when it has them.
    add_format_commands(*commands_, this, [this] {
        return project_panel_ ? project_panel_->project_path() : QString();
    });
    theme_ = new ThemeSwitch(*commands_, this);
    find_action_ = new FindAction(this, events_, tabs_, *commands_, current_editor());
    action_editing_ = new ActionEditing(this, *commands_, *options_, seams_.choosers);
    project_panel_ = new ProjectPanel(this, *commands_, *seams_.prompts, *documents_);
    project_panel_->set_choosers(seams_.choosers);
    shell_->set_project_opener(
        [this](const QString &path) { return project_panel_->open_if_project(path); });
    name_commands_ = new NameCommands(this, *commands_, *project_names_, shell_);
    kept_ = new KeptDocuments(this, *documents_, *commands_, *seams_.prompts);
    kept_->set_opener([this](const QString &path) { return shell_->open_file(path); });
    wire_project();
    menus_ = build_menus(*this, *commands_);
    // ActionEditing has given the first editor its spans already.
    wire(documents_->current(), false);
    documents_->set_wiring([this](Document *document) { wire(document, true); });
    connect(documents_, &Documents::current_changed, this,
            [this](Document *document) { find_action_->set_editor(document->editor()); });

    // A file dropped on the window opens as File > Open would; each editor takes drops too.
    new FileDrop(this, [this](const QString &path) { shell_->open_file(path); });
    // Notes about the document's file (changed or gone on disk) show here.
    statusBar()->setObjectName(QStringLiteral("status"));

    connect(tabs_, &QTabBar::currentChanged, events_, &Events::show_page);
    connect(events_, &Events::run_action, this, &MainWindow::run_action);
    tabs_->setCurrentIndex(0);
    events_->show_page(0);
    current_editor()->setFocus();
}

CodeEditor *MainWindow::current_editor() const
{
    return documents_->current_editor();
}

SyntaxMarks *MainWindow::syntax_marks() const
{
    return documents_->current()->marks();
}

void MainWindow::wire(Document *document, bool with_actions)
{
    CodeEditor *editor = document->editor();
    editor->set_context_menu(menus_.edit);
    connect(theme_, &ThemeSwitch::applied, editor, &CodeEditor::apply_theme);
    new FileDrop(editor->viewport(), [this](const QString &path) { shell_->open_file(path); });
    name_commands_->attach(editor);
    // An object's page marks each action's GML with its own tile already.
    if (with_actions && document->page() == editor)
        action_editing_->attach(editor);
}

// Ctrl+Alt+Page Down / Up turn the palette's pages (round the end), beside the document tabs'
// Ctrl+Page Down / Up; F6 takes the keyboard from the editor, which keeps Tab for indenting, to
// the page's tiles and back, as F6 moves between the panes of other programs.
void MainWindow::build_palette_keys()
{
    const struct
    {
        const char *name, *text;
        QKeySequence key;
        void (MainWindow::*run)();
    } keys[] = {
        {"palette.next", QT_TR_NOOP("Next palette page"),
         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_PageDown), &MainWindow::next_page},
        {"palette.previous", QT_TR_NOOP("Previous palette page"),
         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_PageUp), &MainWindow::previous_page},
        {"palette.focus", QT_TR_NOOP("Palette or editor"), QKeySequence(Qt::Key_F6),
         &MainWindow::toggle_palette_focus},
    };
    for (const auto &entry : keys) {
        QAction *key = commands_->add(QString::fromLatin1(entry.name), tr(entry.text), {entry.key});
        connect(key, &QAction::triggered, this, entry.run);
    }
}

void MainWindow::next_page()
{
    turn_page(+1);
}

void MainWindow::previous_page()
{
    turn_page(-1);
}

void MainWindow::turn_page(int step)
{
    const bool in_palette = events_->isAncestorOf(QApplication::focusWidget());
    const int count = tabs_->count();
    tabs_->setCurrentIndex((tabs_->currentIndex() + step + count) % count);
    if (in_palette)
        focus_palette();
}

void MainWindow::toggle_palette_focus()
{
    if (events_->isAncestorOf(QApplication::focusWidget()))
        current_editor()->setFocus(Qt::TabFocusReason);
    else
        focus_palette();
}

void MainWindow::focus_palette()
{
    if (Temp *tile = events_->page(events_->current_page())->keyboard_tile())
        tile->setFocus(Qt::TabFocusReason);
}

// The window keeps the palette and its tabs whole, and about 40 columns of code beside them.
void MainWindow::set_minimum_sizes(QWidget *tab_column)
{
    events_->setMinimumHeight(events_->content_height() + 2 * events_->frameWidth());
    tab_column->setMinimumHeight(tabs_top + tabs_->sizeHint().height());

    constexpr int editor_columns = 40;
    const CodeEditor *editor = current_editor();
    documents_->tabs()->setMinimumWidth(
        editor->column_width() * editor_columns + editor->marginWidth(0) +
        editor->verticalScrollBar()->sizeHint().width() + 2 * editor->frameWidth());
}

void MainWindow::run_action(const actions::Action &action)
{
    // A document that takes the action itself gets its values, as the dialog collects them.
    if (DocumentOwner *owner = documents_->current()->files()->owner();
        owner && owner->takes_actions()) {
        if (action.kind == actions::Kind::Direct) {
            owner->take_action(action, actions::default_values(action));
            return;
        }
        ActionDialog dialog(action, this, seams_.choosers);
        if (dialog.exec() == QDialog::Accepted)
            owner->take_action(action, dialog.values());
        return;
    }
    if (action.kind == actions::Kind::Direct) {
        const std::string text = actions::emit_gml(action, actions::default_values(action));
        current_editor()->insert_action(text);
        if (text.empty())
            note_nothing_inserted(action);
    } else {
        // The dialog is modal, so the caret cannot move before the text lands at it.
        ActionDialog dialog(action, this, seams_.choosers);
        if (dialog.exec() == QDialog::Accepted)
            current_editor()->insert_action(actions::emit_gml(action, dialog.values()));
    }
    current_editor()->setFocus();
}

// A tile that inserts nothing (Execute Code: its code is typed straight into the editor) says
// so, beside the tile when it shows, else at the caret, so that a click is never silent.
void MainWindow::note_nothing_inserted(const actions::Action &action)
{
    const QString note =
        tr("%1 inserts nothing: type the code in the editor.").arg(tr(action.name.c_str()));
    const auto *tile = events_->findChild<QWidget *>(QStringLiteral("tile.%1").arg(action.id));
    const QPoint at = tile && tile->isVisible()
                          ? tile->mapToGlobal(QPoint(tile->width(), tile->height()))
                          : current_editor()->mapToGlobal(current_editor()->caret_point());
    QToolTip::showText(at, note, nullptr, {}, 4000);
}

void MainWindow::keep_settings()
{
    restore_window_settings(*this);
    kept_->keep();
    keeps_settings_ = true;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!shell_->confirm_close()) {
        event->ignore();
        return;
    }
    if (keeps_settings_)
        store_window_settings(*this);
    kept_->closing();
    event->accept();
}

// The panel holds the project; the names follow it, and a name asked for opens in the panel.
void MainWindow::wire_project()
{
    connect(project_panel_, &ProjectPanel::project_opened, project_names_, &ProjectNames::open);
    connect(project_panel_, &ProjectPanel::project_closed, project_names_, &ProjectNames::close);
    // The open project is part of the session.
    connect(project_panel_, &ProjectPanel::project_opened, kept_,
            [this] { kept_->set_project(project_panel_->project_path()); });
    connect(project_panel_, &ProjectPanel::project_closed, kept_,
            [this] { kept_->set_project(QString()); });
    connect(name_commands_, &NameCommands::definition_requested, this,
            [this](project::NameKind kind, const QString &name) {
                if (kind == project::NameKind::constant)
                    return;
                const auto resource = static_cast<project::Kind>(kind);
                if (resource != project::Kind::script || !project_panel_->open_script(name))
                    project_panel_->show_resource(resource, name);
            });
    connect(name_commands_, &NameCommands::place_requested, this,
            [this](const QString &script, int line, int column) {
                if (!project_panel_->open_script(script))
                    return;
                if (CodeEditor *editor = current_editor()) {
                    editor->go_to(line, column);
                    editor->setFocus();
                }
            });
}

} // namespace tessavo::ui
