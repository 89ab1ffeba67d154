#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QAction;
class QMainWindow;
class QMenu;

namespace tessavo::ui {

class CodeEditor;
class FileCommands;
class FindBar;
class Prompts;

// What the main window gets from the editor side: the File, Edit and Help menus (the Edit menu
// doubles as the editor's context menu), the snippet menu on F2, the find bar, and the document
// file commands. Enabled states and check marks are computed each time a menu opens.
//
// Menu entries are QActions named "file.new", "edit.undo", "snippet.100", ... so that tests and
// other code can find them.
// "player.gml* - Tessavo": the file's name, "*" for unsaved changes, the program; "Tessavo" alone
// for a new document with nothing in it. A file no longer on disk says so:
// "player.gml* (not on disk) - Tessavo".
QString window_title(const QString &document_path, bool unsaved, bool gone = false);

class EditorShell : public QObject
{
    Q_OBJECT
public:
    EditorShell(QMainWindow *window, CodeEditor *editor);
    ~EditorShell() override;

    // Opens `path` as File > Open would, without the file dialog. False when it could not be read
    // (the user has been told why) or the user kept the current text.
    bool open_file(const QString &path);
    // True when the window may close: the editor is empty or the user confirmed.
    bool confirm_close();

    // The commands by their menu numbers. File: 0 New, 1 Open, 2 Save, 3 Save As..., 4 exit,
    // 100 About. Edit: 1 Undo, 2 Redo, 3 Cut, 4 Copy, 5 Paste, 6 Delete, 7 Select All, 8 Indent
    // Selected Lines, 9 Unindent Selected Lines, 10 Code Snippets, 11 Decrease font size,
    // 12 Increase font size, 13 Shows Line Numbers, 14 Use Color Coding, 15 Show Complection
    // Options, 100..111 the snippets.
    void file_command(int index);
    void edit_command(int index);

    QMenu *file_menu() const { return file_menu_; }
    QMenu *edit_menu() const { return edit_menu_; }
    QMenu *help_menu() const { return help_menu_; }
    QMenu *snippet_menu() const { return snippet_menu_; }
    FileCommands *files() const { return files_; }
    FindBar *find_bar();
    // The menu action named `name` ("edit.undo"), or null.
    QAction *action(const QString &name) const;

    // Replaces what the commands ask the user with (tests answer for the user).
    void set_prompts(std::unique_ptr<Prompts> prompts);
    Prompts *prompts() const { return prompts_.get(); }

    // Sets enabled states and check marks as the Edit menu shows them (it does so when it opens).
    void update_edit_menu();
    // The window title names the document's file and marks unsaved changes.
    void update_title();

private:
    QAction *add(QMenu *menu, const QString &name, const QString &text, const QKeySequence &key,
                 const QString &picture, const QString &hidden_picture = QString());
    void build_menus();
    void add_find_keys();
    void add_code_entries();
    // Asks for a line (or line:column) in a small box and goes there.
    void go_to_line();
    void show_snippets();

    QMainWindow *window_;
    CodeEditor *editor_;
    std::unique_ptr<Prompts> prompts_;
    FileCommands *files_;
    FindBar *find_bar_ = nullptr;
    QMenu *file_menu_ = nullptr;
    QMenu *edit_menu_ = nullptr;
    QMenu *help_menu_ = nullptr;
    QMenu *snippet_menu_ = nullptr;
};

} // namespace tessavo::ui
