#include "editorshell.h"

#include "gml/snippets.h"
#include "ui/app/about.h"
#include "ui/app/documents.h"
#include "ui/app/recentmenu.h"
#include "ui/common/commands.h"
#include "ui/common/pictures.h"
#include "ui/common/prompts.h"
#include "ui/editor/codeeditor.h"
#include "ui/editor/findbar.h"
#include "ui/editor/gotoline.h"
#include "ui/files/documentowner.h"
#include "ui/files/filecommands.h"
#include "ui/files/recentfiles.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QUndoStack>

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

EditorShell::EditorShell(QMainWindow *window, Commands &commands, Prompts &prompts,
                         Documents *documents)
    : QObject(window), window_(window), commands_(commands), prompts_(prompts),
      documents_(documents)
{
    if (!documents_)
        files_ = new FileCommands(window, commands.current_editor(), &prompts);
    add_file_commands();
    if (documents_)
        add_document_commands();
    add_edit_commands();
    add_code_commands();
    add_find_keys();

    // The window's keys win over the editor's own bindings for the same keys (Ctrl+D would
    // otherwise duplicate the line, Ctrl+Shift+Z do nothing at all), a command registered later
    // included.
    const auto release = [this] {
        const QList<QKeySequence> keys = commands_.shortcuts();
        if (!documents_) {
            editor()->release_keys(keys);
            return;
        }
        for (Document *document : documents_->all())
            document->editor()->release_keys(keys);
    };
    connect(&commands_, &Commands::keys_changed, this, release);
    release();
    connect(&commands_, &Commands::menu_opening, this, [this](const QString &menu) {
        if (menu == QLatin1String("menu.edit"))
            update_edit_menu();
    });

    if (!documents_) {
        connect(files_, &FileCommands::file_taken, this,
                [](const QString &path) { recent::add(path); });
        follow(nullptr);
    } else {
        connect(documents_, &Documents::file_taken, this,
                [](const QString &path) { recent::add(path); });
        connect(documents_, &Documents::current_changed, this, &EditorShell::update_title);
        connect(documents_, &Documents::added, this, &EditorShell::follow);
        follow(documents_->current());
    }
    update_title();
}

// The title follows every document's edits and file; it names the current one.
void EditorShell::follow(Document *document)
{
    CodeEditor *shown = document ? document->editor() : editor();
    FileCommands *files = document ? document->files() : files_;
    connect(shown, &QsciScintilla::modificationChanged, this, &EditorShell::update_title);
    // An untitled text typed and deleted again leaves nothing unsaved.
    connect(shown, &QsciScintilla::textChanged, this, &EditorShell::update_title);
    connect(shown, &CodeEditor::document_replaced, this, &EditorShell::update_title);
    connect(files, &FileCommands::state_changed, this, &EditorShell::update_title);
    if (document)
        connect(document, &Document::label_changed, this, &EditorShell::update_title);
    connect(files, &FileCommands::note, this, [this, shown](const QString &text, int ms) {
        // A note about a document in another tab would read as one about the tab shown.
        if (shown == editor() || text.isEmpty())
            window_->statusBar()->showMessage(text, ms);
    });
    if (document)
        document->editor()->release_keys(commands_.shortcuts());
}

FileCommands *EditorShell::files() const
{
    return documents_ ? documents_->current()->files() : files_;
}

CodeEditor *EditorShell::editor() const
{
    return commands_.current_editor();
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
    const FileCommands *files = this->files();
    // A document with a label and no file (a GameMaker 8 script) is named by its label.
    if (documents_ && files->document_path().isEmpty() &&
        !documents_->current()->label().isEmpty()) {
        window_->setWindowTitle(documents_->current()->tab_text() + QStringLiteral(" - ") +
                                window_title(QString(), false));
        return;
    }
    window_->setWindowTitle(
        window_title(files->document_path(), files->has_unsaved_changes(), files->file_gone()));
}

EditorShell::~EditorShell() = default;

QAction *EditorShell::add(const QString &name, const QString &text, const QList<QKeySequence> &keys,
                          const QString &picture, const QString &hidden_picture)
{
    QAction *action = commands_.add(name, text, keys);
    const QIcon icon = menu_icon(picture, hidden_picture);
    if (!icon.isNull())
        action->setIcon(icon);
    return action;
}

void EditorShell::add_file_commands()
{
    const struct
    {
        const char *name, *text;
        QKeySequence key;
        const char *picture;
        int index;
    } file_entries[] = {
        {"file.new", QT_TR_NOOP("New"), QKeySequence(Qt::CTRL | Qt::Key_N), "New", 0},
        {"file.open", QT_TR_NOOP("Open"), QKeySequence(Qt::CTRL | Qt::Key_O), "Open", 1},
        {"file.save", QT_TR_NOOP("Save"), QKeySequence(Qt::CTRL | Qt::Key_S), "Save", 2},
        {"file.save_as", QT_TR_NOOP("Save As..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
         "SaveAs", 3},
        {"file.exit", QT_TR_NOOP("exit"), QKeySequence(Qt::ALT | Qt::Key_F4), "Exit", 4},
    };
    for (const auto &entry : file_entries) {
        QAction *action = add(QString::fromLatin1(entry.name), tr(entry.text), {entry.key},
                              QString::fromLatin1(entry.picture));
        const int index = entry.index;
        connect(action, &QAction::triggered, this, [this, index] { file_command(index); });
    }
    commands_.add_menu(
        new RecentMenu([this](const QString &path) { return open_file(path); }, prompts_, window_));
    connect(add(QStringLiteral("help.about"), tr("About"), {}), &QAction::triggered, this,
            [this] { file_command(100); });
}

// The commands of the tabs. Ctrl+Tab and Ctrl+Page Down / Up turn them, as in other editors
// and browsers.
void EditorShell::add_document_commands()
{
    const struct
    {
        const char *name, *text;
        QList<QKeySequence> keys;
        void (*run)(Documents *);
    } entries[] = {
        {"file.save_all",
         QT_TR_NOOP("Save All"),
         {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S)},
         [](Documents *documents) { documents->save_all(); }},
        {"file.close",
         QT_TR_NOOP("Close"),
         {QKeySequence(Qt::CTRL | Qt::Key_W)},
         [](Documents *documents) { documents->close_current(); }},
        {"file.close_others",
         QT_TR_NOOP("Close Others"),
         {},
         [](Documents *documents) { documents->close_others(); }},
        {"document.next",
         QT_TR_NOOP("Next document"),
         {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
         [](Documents *documents) { documents->switch_by(+1); }},
        // X sends Shift+Tab as Backtab; either way it is the same key to the user.
        {"document.previous",
         QT_TR_NOOP("Previous document"),
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
          QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
         [](Documents *documents) { documents->switch_by(-1); }},
    };
    for (const auto &entry : entries) {
        QAction *action = add(QString::fromLatin1(entry.name), tr(entry.text), entry.keys);
        connect(action, &QAction::triggered, this, [this, run = entry.run] {
            run(documents_);
            update_title();
        });
    }
}

void EditorShell::add_edit_commands()
{
    const struct
    {
        const char *name, *text;
        QList<QKeySequence> keys;
        const char *picture, *hidden_picture;
        int index;
    } edit_entries[] = {
        {"edit.undo",
         QT_TR_NOOP("Undo"),
         {QKeySequence(Qt::CTRL | Qt::Key_Z)},
         "Undo",
         "UndoHidden",
         1},
        {"edit.redo",
         QT_TR_NOOP("Redo"),
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
         "Redo",
         "RedoHidden",
         2},
        {"edit.cut",
         QT_TR_NOOP("Cut"),
         {QKeySequence(Qt::CTRL | Qt::Key_X)},
         "Cut",
         "CutHidden",
         3},
        {"edit.copy",
         QT_TR_NOOP("Copy"),
         {QKeySequence(Qt::CTRL | Qt::Key_C)},
         "Copy",
         "CopyHidden",
         4},
        {"edit.paste",
         QT_TR_NOOP("Paste"),
         {QKeySequence(Qt::CTRL | Qt::Key_V)},
         "Paste",
         "PasteHidden",
         5},
        {"edit.delete",
         QT_TR_NOOP("Delete"),
         {QKeySequence(Qt::CTRL | Qt::Key_D)},
         "Delete",
         "DeleteHidden",
         6},
        {"edit.select_all",
         QT_TR_NOOP("Select All"),
         {QKeySequence(Qt::CTRL | Qt::Key_A)},
         "",
         "",
         7},
        {"edit.indent",
         QT_TR_NOOP("Indent Selected Lines"),
         {QKeySequence(Qt::CTRL | Qt::Key_I)},
         "Indent",
         "",
         8},
        // Ctrl+Shift+I rather than Redo's Ctrl+Shift+Z, so that no key means two things.
        {"edit.unindent",
         QT_TR_NOOP("Unindent Selected Lines"),
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I)},
         "Unindent",
         "",
         9},
        {"edit.snippets", QT_TR_NOOP("Code Snippets"), {QKeySequence(Qt::Key_F2)}, "", "", 10},
        // The usual zoom keys work beside F7 and F8; the menu shows the first key of each.
        {"edit.font_smaller",
         QT_TR_NOOP("Decrease font size"),
         {QKeySequence(Qt::Key_F7), QKeySequence(Qt::CTRL | Qt::Key_Minus)},
         "",
         "",
         11},
        {"edit.font_larger",
         QT_TR_NOOP("Increase font size"),
         {QKeySequence(Qt::Key_F8), QKeySequence(Qt::CTRL | Qt::Key_Equal),
          QKeySequence(Qt::CTRL | Qt::Key_Plus)},
         "",
         "",
         12},
        {"edit.line_numbers",
         QT_TR_NOOP("Shows Line Numbers"),
         {QKeySequence(Qt::Key_F9)},
         "",
         "",
         13},
        {"edit.color_coding",
         QT_TR_NOOP("Use Color Coding"),
         {QKeySequence(Qt::Key_F10)},
         "",
         "",
         14},
        {"edit.completions",
         QT_TR_NOOP("Show Complection Options"),
         {QKeySequence(Qt::Key_F11)},
         "",
         "",
         15},
    };
    for (const auto &entry : edit_entries) {
        QAction *action =
            add(QString::fromLatin1(entry.name), tr(entry.text), entry.keys,
                QString::fromLatin1(entry.picture), QString::fromLatin1(entry.hidden_picture));
        const int index = entry.index;
        connect(action, &QAction::triggered, this, [this, index] { edit_command(index); });
    }
    // Back to the normal size: a key only, so the Edit menu keeps its entries.
    connect(add(QStringLiteral("edit.font_normal"), tr("Normal font size"),
                {QKeySequence(Qt::CTRL | Qt::Key_0)}),
            &QAction::triggered, this, [this] { editor()->zoom_reset(); });
    action(QStringLiteral("edit.line_numbers"))->setCheckable(true);
    action(QStringLiteral("edit.color_coding"))->setCheckable(true);

    // The snippets are chosen from their menu (F2), which hands back the one chosen.
    for (const gml::Snippet &snippet : gml::snippets) {
        auto *entry = new QAction(tr(std::string(snippet.menu_text).c_str()), window_);
        entry->setObjectName(QStringLiteral("snippet.%1").arg(snippet.index));
        entry->setData(snippet.index);
        commands_.add(entry);
    }
}

// Folding, Go to Line and Toggle Comment.
void EditorShell::add_code_commands()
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
         [](EditorShell *shell) { shell->editor()->fold_block(true); }},
        {"edit.unfold",
         QT_TR_NOOP("Unfold Block"),
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BraceRight)},
         [](EditorShell *shell) { shell->editor()->fold_block(false); }},
        {"edit.fold_all",
         QT_TR_NOOP("Fold All"),
         {QKeySequence(Qt::ALT | Qt::Key_0)},
         [](EditorShell *shell) { shell->editor()->fold_all(true); }},
        {"edit.unfold_all",
         QT_TR_NOOP("Unfold All"),
         {QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_0)},
         [](EditorShell *shell) { shell->editor()->fold_all(false); }},
        {"edit.go_to_line",
         QT_TR_NOOP("Go to Line..."),
         {QKeySequence(Qt::CTRL | Qt::Key_G)},
         [](EditorShell *shell) { shell->go_to_line(); }},
        {"edit.toggle_comment",
         QT_TR_NOOP("Toggle Comment"),
         {QKeySequence(Qt::CTRL | Qt::Key_Slash)},
         [](EditorShell *shell) { shell->editor()->toggle_comment(); }},
    };
    for (const auto &entry : entries) {
        QAction *action = add(QString::fromLatin1(entry.name), tr(entry.text), entry.keys);
        connect(action, &QAction::triggered, this, [this, run = entry.run] { run(this); });
    }
}

void EditorShell::go_to_line()
{
    CodeEditor *const editor = this->editor();
    auto *box = new GoToLineDialog(window_, editor->caret_line() + 1, editor->line_count());
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QDialog::accepted, editor, [editor, box] {
        const auto [line, column] = box->line_column();
        editor->go_to(line, column);
        editor->setFocus();
    });
    box->open();
}

// Each editor has a panel of its own, built when first asked for: the first paint does not show
// it, and a tab opened and closed never builds one.
FindBar *EditorShell::find_bar()
{
    CodeEditor *const editor = this->editor();
    auto *bar = editor->findChild<FindBar *>(QString(), Qt::FindDirectChildrenOnly);
    return bar ? bar : new FindBar(editor);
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
        QAction *key = commands_.add(QString::fromLatin1(entry.name), tr(entry.text), {entry.key});
        connect(key, &QAction::triggered, this, [this, run = entry.run] { run(find_bar()); });
    }
}

QAction *EditorShell::action(const QString &name) const
{
    return commands_.command(name);
}

bool EditorShell::open_file(const QString &path)
{
    if (open_project_)
        if (const std::optional<bool> opened = open_project_(path))
            return *opened;
    const bool opened = documents_ ? documents_->open_file(path) : files_->open_file(path);
    update_title();
    return opened;
}

bool EditorShell::confirm_close()
{
    return documents_ ? documents_->confirm_close_all() : files_->confirm_close();
}

void EditorShell::update_edit_menu()
{
    CodeEditor *const editor = this->editor();
    const bool editable = !editor->isReadOnly();
    const bool selection = editor->has_selection();
    const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
    QUndoStack *const history = files()->owner() ? files()->owner()->undo_stack() : nullptr;
    const struct
    {
        const char *name;
        bool enabled;
    } states[] = {
        {"edit.undo", history ? history->canUndo() : editor->isUndoAvailable()},
        {"edit.redo", history ? history->canRedo() : editor->isRedoAvailable()},
        {"edit.cut", editable && selection},
        {"edit.copy", selection},
        {"edit.paste", editable && clipboard && clipboard->hasText()},
        {"edit.delete", editable && selection},
        {"edit.select_all", editor->holds_text()},
    };
    for (const auto &state : states)
        action(QString::fromLatin1(state.name))->setEnabled(state.enabled);
    action(QStringLiteral("edit.line_numbers"))->setChecked(editor->line_numbers());
    action(QStringLiteral("edit.color_coding"))->setChecked(editor->color_coding());
}

void EditorShell::file_command(int index)
{
    FileCommands *const files = this->files();
    switch (index) {
    case 0:
        documents_ ? documents_->new_document() : files->new_document();
        break;
    case 1:
        documents_ ? documents_->open() : files->open();
        break;
    case 2:
        files->save();
        break;
    case 3:
        files->save_as();
        break;
    case 4:
        documents_ ? documents_->exit() : files->exit();
        break;
    case 100:
        prompts_.about(window_, about_text());
        break;
    }
    // The document's file may have changed (Open, Save As, New) without any edit.
    update_title();
}

void EditorShell::edit_command(int index)
{
    CodeEditor *const editor = this->editor();
    if (index >= 100) {
        for (const gml::Snippet &snippet : gml::snippets)
            if (snippet.index == index)
                editor->insert_action(snippet.text, snippet.select_start, snippet.select_end);
        editor->setFocus();
        return;
    }
    const bool editable = !editor->isReadOnly();
    QUndoStack *const history = files()->owner() ? files()->owner()->undo_stack() : nullptr;
    switch (index) {
    case 1:
        history ? history->undo() : editor->undo();
        break;
    case 2:
        history ? history->redo() : editor->redo();
        break;
    case 3:
        if (editable && editor->has_selection())
            editor->cut();
        break;
    case 4:
        if (editor->has_selection())
            editor->copy();
        break;
    case 5:
        if (editable)
            editor->paste();
        break;
    case 6:
        if (editable && editor->has_selection())
            editor->removeSelectedText();
        break;
    case 7:
        editor->selectAll();
        break;
    case 8:
        editor->indent_lines(false);
        break;
    case 9:
        editor->indent_lines(true);
        break;
    case 10:
        show_snippets();
        break;
    case 11:
        editor->zoom_out();
        break;
    case 12:
        editor->zoom_in();
        break;
    case 13:
        editor->set_line_numbers(!editor->line_numbers());
        break;
    case 14:
        editor->set_color_coding(!editor->color_coding());
        break;
    case 15:
        editor->show_completions();
        break;
    }
}

// The snippet menu drops from the caret, where the eye is and where the snippet goes, and so
// inside the window.
void EditorShell::show_snippets()
{
    QMenu *snippets = commands_.menu(QStringLiteral("menu.snippets"));
    if (!snippets)
        return;
    if (QAction *chosen = prompts_.popup(snippets, editor()->mapToGlobal(editor()->caret_point())))
        edit_command(chosen->data().toInt());
}

} // namespace tessavo::ui
