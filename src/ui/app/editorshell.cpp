#include "editorshell.h"

#include "gml/snippets.h"
#include "ui/app/about.h"
#include "ui/app/recentmenu.h"
#include "ui/common/menuentries.h"
#include "ui/common/pictures.h"
#include "ui/common/prompts.h"
#include "ui/editor/codeeditor.h"
#include "ui/editor/findbar.h"
#include "ui/editor/gotoline.h"
#include "ui/files/filecommands.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>

namespace tessavo::ui {

namespace {

constexpr QSize menu_picture_size(16, 16);

// A menu picture from the image list: `picture` when the entry is enabled, `hidden_picture` (the
// name ending in "Hidden") when it is not. A picture not drawn yet is left out.
QIcon menu_icon(const QString &picture, const QString &hidden_picture)
{
    const auto drawn = [](const QString &name) {
        return !name.isEmpty() && has_picture(name) ? name : QString();
    };
    return picture_mode_icon(drawn(picture), drawn(hidden_picture), menu_picture_size);
}

} // namespace

EditorShell::EditorShell(QMainWindow *window, CodeEditor *editor)
    : QObject(window), window_(window), editor_(editor), prompts_(std::make_unique<Prompts>()),
      files_(new FileCommands(window, editor, prompts_.get()))
{
    build_menus();
    // Right after Open.
    auto *recent = new RecentMenu(
        files_, [this] { return prompts_.get(); }, window_);
    file_menu_->insertMenu(entry_behind(file_menu_, action(QStringLiteral("file.open"))), recent);
    add_find_keys();

    // The window's keys win over the editor's own bindings for the same keys (Ctrl+D would
    // otherwise duplicate the line, Ctrl+Shift+Z do nothing at all).
    QList<QKeySequence> keys;
    for (QAction *action : window_->findChildren<QAction *>())
        if (action->objectName().contains(QLatin1Char('.')))
            keys += action->shortcuts();
    editor_->release_keys(keys);
    editor_->set_context_menu(edit_menu_);

    connect(editor_, &QsciScintilla::modificationChanged, this, &EditorShell::update_title);
    // An untitled text typed and deleted again leaves nothing unsaved.
    connect(editor_, &QsciScintilla::textChanged, this, &EditorShell::update_title);
    connect(editor_, &CodeEditor::document_replaced, this, &EditorShell::update_title);
    connect(files_, &FileCommands::state_changed, this, &EditorShell::update_title);
    connect(files_, &FileCommands::note, this,
            [this](const QString &text, int ms) { window_->statusBar()->showMessage(text, ms); });
    update_title();
}

QString window_title(const QString &document_path, bool unsaved, bool gone)
{
    const QString program = QCoreApplication::translate("tessavo::ui::EditorShell", "Tessavo");
    if (document_path.isEmpty() && !unsaved)
        return program;
    const QString name = document_path.isEmpty()
                             ? QCoreApplication::translate("tessavo::ui::EditorShell", "Untitled")
                             : QFileInfo(document_path).fileName();
    const QString where =
        gone && !document_path.isEmpty()
            ? QCoreApplication::translate("tessavo::ui::EditorShell", " (not on disk)")
            : QString();
    return name + (unsaved ? QStringLiteral("*") : QString()) + where + QStringLiteral(" - ") +
           program;
}

void EditorShell::update_title()
{
    window_->setWindowTitle(
        window_title(files_->document_path(), files_->has_unsaved_changes(), files_->file_gone()));
}

EditorShell::~EditorShell() = default;

QAction *EditorShell::add(QMenu *menu, const QString &name, const QString &text,
                          const QKeySequence &key, const QString &picture,
                          const QString &hidden_picture)
{
    auto *action = new QAction(text, menu);
    action->setObjectName(name);
    if (!key.isEmpty())
        action->setShortcut(key);
    const QIcon icon = menu_icon(picture, hidden_picture);
    if (!icon.isNull())
        action->setIcon(icon);
    menu->addAction(action);
    return action;
}

void EditorShell::build_menus()
{
    QMenuBar *bar = window_->menuBar();

    file_menu_ = bar->addMenu(tr("&File"));
    file_menu_->setObjectName(QStringLiteral("menu.file"));
    const struct
    {
        const char *name, *text;
        QKeySequence key;
        const char *picture;
        int index;
    } file_entries[] = {
        {"file.new", QT_TR_NOOP("New"), QKeySequence(Qt::CTRL | Qt::Key_N), "New", 0},
        {"file.open", QT_TR_NOOP("Open"), QKeySequence(Qt::CTRL | Qt::Key_O), "Open", 1},
        {nullptr, nullptr, {}, nullptr, 0},
        {"file.save", QT_TR_NOOP("Save"), QKeySequence(Qt::CTRL | Qt::Key_S), "Save", 2},
        {"file.save_as", QT_TR_NOOP("Save As..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
         "SaveAs", 3},
        {nullptr, nullptr, {}, nullptr, 0},
        {"file.exit", QT_TR_NOOP("exit"), QKeySequence(Qt::ALT | Qt::Key_F4), "Exit", 4},
    };
    for (const auto &entry : file_entries) {
        if (!entry.name) {
            file_menu_->addSeparator();
            continue;
        }
        QAction *action = add(file_menu_, QString::fromLatin1(entry.name), tr(entry.text),
                              entry.key, QString::fromLatin1(entry.picture));
        const int index = entry.index;
        connect(action, &QAction::triggered, this, [this, index] { file_command(index); });
    }

    edit_menu_ = bar->addMenu(tr("&Edit"));
    edit_menu_->setObjectName(QStringLiteral("menu.edit"));
    const struct
    {
        const char *name, *text;
        QKeySequence key;
        const char *picture, *hidden_picture;
        int index;
    } edit_entries[] = {
        {"edit.undo", QT_TR_NOOP("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), "Undo", "UndoHidden",
         1},
        {"edit.redo", QT_TR_NOOP("Redo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), "Redo",
         "RedoHidden", 2},
        {nullptr, nullptr, {}, nullptr, nullptr, 0},
        {"edit.cut", QT_TR_NOOP("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X), "Cut", "CutHidden", 3},
        {"edit.copy", QT_TR_NOOP("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), "Copy", "CopyHidden",
         4},
        {"edit.paste", QT_TR_NOOP("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), "Paste",
         "PasteHidden", 5},
        {"edit.delete", QT_TR_NOOP("Delete"), QKeySequence(Qt::CTRL | Qt::Key_D), "Delete",
         "DeleteHidden", 6},
        {"edit.select_all", QT_TR_NOOP("Select All"), QKeySequence(Qt::CTRL | Qt::Key_A), "", "",
         7},
        {nullptr, nullptr, {}, nullptr, nullptr, 0},
        {"edit.indent", QT_TR_NOOP("Indent Selected Lines"), QKeySequence(Qt::CTRL | Qt::Key_I),
         "Indent", "", 8},
        // Ctrl+Shift+I rather than Redo's Ctrl+Shift+Z, so that no key means two things.
        {"edit.unindent", QT_TR_NOOP("Unindent Selected Lines"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I), "Unindent", "", 9},
        {nullptr, nullptr, {}, nullptr, nullptr, 0},
        {"edit.snippets", QT_TR_NOOP("Code Snippets"), QKeySequence(Qt::Key_F2), "", "", 10},
        {nullptr, nullptr, {}, nullptr, nullptr, 0},
        {"edit.font_smaller", QT_TR_NOOP("Decrease font size"), QKeySequence(Qt::Key_F7), "", "",
         11},
        {"edit.font_larger", QT_TR_NOOP("Increase font size"), QKeySequence(Qt::Key_F8), "", "",
         12},
        {nullptr, nullptr, {}, nullptr, nullptr, 0},
        {"edit.line_numbers", QT_TR_NOOP("Shows Line Numbers"), QKeySequence(Qt::Key_F9), "", "",
         13},
        {"edit.color_coding", QT_TR_NOOP("Use Color Coding"), QKeySequence(Qt::Key_F10), "", "",
         14},
        {"edit.completions", QT_TR_NOOP("Show Complection Options"), QKeySequence(Qt::Key_F11), "",
         "", 15},
    };
    for (const auto &entry : edit_entries) {
        if (!entry.name) {
            edit_menu_->addSeparator();
            continue;
        }
        QAction *action =
            add(edit_menu_, QString::fromLatin1(entry.name), tr(entry.text), entry.key,
                QString::fromLatin1(entry.picture), QString::fromLatin1(entry.hidden_picture));
        const int index = entry.index;
        connect(action, &QAction::triggered, this, [this, index] { edit_command(index); });
    }
    add_code_entries();
    // The usual zoom keys work beside F7 and F8; the menu shows the first key of each.
    action(QStringLiteral("edit.font_smaller"))
        ->setShortcuts({QKeySequence(Qt::Key_F7), QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    action(QStringLiteral("edit.font_larger"))
        ->setShortcuts({QKeySequence(Qt::Key_F8), QKeySequence(Qt::CTRL | Qt::Key_Equal),
                        QKeySequence(Qt::CTRL | Qt::Key_Plus)});
    // Back to the normal size: a key only, so the Edit menu keeps its entries.
    auto *font_normal = new QAction(tr("Normal font size"), window_);
    font_normal->setObjectName(QStringLiteral("edit.font_normal"));
    font_normal->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    window_->addAction(font_normal);
    connect(font_normal, &QAction::triggered, editor_, &CodeEditor::zoom_reset);
    action(QStringLiteral("edit.line_numbers"))->setCheckable(true);
    action(QStringLiteral("edit.color_coding"))->setCheckable(true);
    connect(edit_menu_, &QMenu::aboutToShow, this, &EditorShell::update_edit_menu);
    // Outside the open menu every entry stays enabled, so that its key always works; each
    // command checks for itself whether it has something to do.
    connect(edit_menu_, &QMenu::aboutToHide, this, [this] {
        for (QAction *entry : edit_menu_->actions())
            entry->setEnabled(true);
    });

    help_menu_ = bar->addMenu(tr("&Help"));
    help_menu_->setObjectName(QStringLiteral("menu.help"));
    connect(add(help_menu_, QStringLiteral("help.about"), tr("About"), {}, {}), &QAction::triggered,
            this, [this] { file_command(100); });

    // The snippet menu pops up on its own (F2); it is in no menu bar.
    snippet_menu_ = new QMenu(window_);
    snippet_menu_->setObjectName(QStringLiteral("menu.snippets"));
    for (const gml::Snippet &snippet : gml::snippets) {
        auto *entry = snippet_menu_->addAction(tr(std::string(snippet.menu_text).c_str()));
        entry->setObjectName(QStringLiteral("snippet.%1").arg(snippet.index));
        entry->setData(snippet.index);
    }
}

// Folding, Go to Line and Toggle Comment, at the end of the Edit menu.
void EditorShell::add_code_entries()
{
    const struct
    {
        const char *name, *text;
        QList<QKeySequence> keys;
        void (*run)(EditorShell *);
    } entries[] = {
        // Also as Ctrl+Shift+{ and }: what Ctrl+Shift+[ and ] arrive as under X11.
        {"edit.fold",
         QT_TR_NOOP("Fold Block"),
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BraceLeft)},
         [](EditorShell *shell) { shell->editor_->fold_block(true); }},
        {"edit.unfold",
         QT_TR_NOOP("Unfold Block"),
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BraceRight)},
         [](EditorShell *shell) { shell->editor_->fold_block(false); }},
        {"edit.fold_all",
         QT_TR_NOOP("Fold All"),
         {QKeySequence(Qt::ALT | Qt::Key_0)},
         [](EditorShell *shell) { shell->editor_->fold_all(true); }},
        {"edit.unfold_all",
         QT_TR_NOOP("Unfold All"),
         {QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_0)},
         [](EditorShell *shell) { shell->editor_->fold_all(false); }},
        {"edit.go_to_line",
         QT_TR_NOOP("Go to Line..."),
         {QKeySequence(Qt::CTRL | Qt::Key_G)},
         [](EditorShell *shell) { shell->go_to_line(); }},
        {"edit.toggle_comment",
         QT_TR_NOOP("Toggle Comment"),
         {QKeySequence(Qt::CTRL | Qt::Key_Slash)},
         [](EditorShell *shell) { shell->editor_->toggle_comment(); }},
    };
    edit_menu_->addSeparator();
    for (const auto &entry : entries) {
        QAction *action = add(edit_menu_, QString::fromLatin1(entry.name), tr(entry.text), {}, {});
        action->setShortcuts(entry.keys);
        connect(action, &QAction::triggered, this, [this, run = entry.run] { run(this); });
    }
}

void EditorShell::go_to_line()
{
    auto *box = new GoToLineDialog(window_, editor_->caret_line() + 1, editor_->line_count());
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QDialog::accepted, this, [this, box] {
        const auto [line, column] = box->line_column();
        editor_->go_to(line, column);
        editor_->setFocus();
    });
    box->open();
}

// The panel itself is built when first asked for: the first paint does not show it.
FindBar *EditorShell::find_bar()
{
    if (!find_bar_)
        find_bar_ = new FindBar(editor_);
    return find_bar_;
}

void EditorShell::add_find_keys()
{
    // Keys of the find panel, active anywhere in the window; they are in no menu, so the menus
    // stay as they are.
    const struct
    {
        const char *name, *text;
        QKeySequence key;
        void (*run)(FindBar *);
    } find_keys[] = {
        {"find.find", QT_TR_NOOP("Find..."), QKeySequence(Qt::CTRL | Qt::Key_F),
         [](FindBar *bar) { bar->start_find(); }},
        {"find.replace", QT_TR_NOOP("Replace..."), QKeySequence(Qt::CTRL | Qt::Key_H),
         [](FindBar *bar) { bar->start_replace(); }},
        {"find.next", QT_TR_NOOP("Find Next"), QKeySequence(Qt::Key_F3),
         [](FindBar *bar) { bar->find_next(); }},
        {"find.previous", QT_TR_NOOP("Find Previous"), QKeySequence(Qt::SHIFT | Qt::Key_F3),
         [](FindBar *bar) { bar->find_previous(); }},
    };
    for (const auto &entry : find_keys) {
        auto *key = new QAction(tr(entry.text), window_);
        key->setObjectName(QString::fromLatin1(entry.name));
        key->setShortcut(entry.key);
        window_->addAction(key);
        connect(key, &QAction::triggered, this, [this, run = entry.run] { run(find_bar()); });
    }
}

QAction *EditorShell::action(const QString &name) const
{
    return window_->findChild<QAction *>(name);
}

void EditorShell::set_prompts(std::unique_ptr<Prompts> prompts)
{
    prompts_ = std::move(prompts);
    files_->set_prompts(prompts_.get());
}

bool EditorShell::open_file(const QString &path)
{
    const bool opened = files_->open_file(path);
    update_title();
    return opened;
}

bool EditorShell::confirm_close()
{
    return files_->confirm_close();
}

void EditorShell::update_edit_menu()
{
    const bool editable = !editor_->isReadOnly();
    const bool selection = editor_->has_selection();
    const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
    const struct
    {
        const char *name;
        bool enabled;
    } states[] = {
        {"edit.undo", editor_->isUndoAvailable()},
        {"edit.redo", editor_->isRedoAvailable()},
        {"edit.cut", editable && selection},
        {"edit.copy", selection},
        {"edit.paste", editable && clipboard && clipboard->hasText()},
        {"edit.delete", editable && selection},
        {"edit.select_all", editor_->holds_text()},
    };
    for (const auto &state : states)
        action(QString::fromLatin1(state.name))->setEnabled(state.enabled);
    action(QStringLiteral("edit.line_numbers"))->setChecked(editor_->line_numbers());
    action(QStringLiteral("edit.color_coding"))->setChecked(editor_->color_coding());
}

void EditorShell::file_command(int index)
{
    switch (index) {
    case 0:
        files_->new_document();
        break;
    case 1:
        files_->open();
        break;
    case 2:
        files_->save();
        break;
    case 3:
        files_->save_as();
        break;
    case 4:
        files_->exit();
        break;
    case 100:
        prompts_->about(window_, about_text());
        break;
    }
    // The document's file may have changed (Open, Save As, New) without any edit.
    update_title();
}

void EditorShell::edit_command(int index)
{
    if (index >= 100) {
        for (const gml::Snippet &snippet : gml::snippets)
            if (snippet.index == index)
                editor_->insert_action(snippet.text, snippet.select_start, snippet.select_end);
        editor_->setFocus();
        return;
    }
    const bool editable = !editor_->isReadOnly();
    switch (index) {
    case 1:
        editor_->undo();
        break;
    case 2:
        editor_->redo();
        break;
    case 3:
        if (editable && editor_->has_selection())
            editor_->cut();
        break;
    case 4:
        if (editor_->has_selection())
            editor_->copy();
        break;
    case 5:
        if (editable)
            editor_->paste();
        break;
    case 6:
        if (editable && editor_->has_selection())
            editor_->removeSelectedText();
        break;
    case 7:
        editor_->selectAll();
        break;
    case 8:
        editor_->indent_lines(false);
        break;
    case 9:
        editor_->indent_lines(true);
        break;
    case 10:
        show_snippets();
        break;
    case 11:
        editor_->zoom_out();
        break;
    case 12:
        editor_->zoom_in();
        break;
    case 13:
        editor_->set_line_numbers(!editor_->line_numbers());
        break;
    case 14:
        editor_->set_color_coding(!editor_->color_coding());
        break;
    case 15:
        editor_->show_completions();
        break;
    }
}

// The snippet menu drops from the caret, where the eye is and where the snippet goes, and so
// inside the window.
void EditorShell::show_snippets()
{
    if (QAction *chosen =
            prompts_->popup(snippet_menu_, editor_->mapToGlobal(editor_->caret_point())))
        edit_command(chosen->data().toInt());
}

} // namespace tessavo::ui
