#pragma once

#include <QObject>
#include <QString>

#include <QKeySequence>
#include <QList>

#include <functional>
#include <optional>

class QAction;
class QMainWindow;

namespace tessavo::ui {

class CodeEditor;
class Commands;
class Document;
class Documents;
class FileCommands;
class FindBar;
class Prompts;

// What the main window gets from the editor side: the commands of the File, Edit and Help menus,
// the snippets of the menu on F2, the keys of the find bar, and the document file commands, all
// registered in the window's Commands under ids such as "file.new", "edit.undo", "snippet.100"
// (menus.cpp places them). Enabled states and check marks are computed each time the Edit menu
// opens. The commands act on the current editor.
// "player.gml* - Tessavo": the file's name, "*" for unsaved changes, the program; "Tessavo" alone
// for a new document with nothing in it. A file no longer on disk says so:
// "player.gml* (not on disk) - Tessavo".
QString window_title(const QString &document_path, bool unsaved, bool gone = false);

class EditorShell : public QObject
{
    Q_OBJECT
public:
    // `prompts` is what the commands ask the user with; it outlives the shell. With `documents`
    // the file commands work on its tabs (New and Open make tabs, Close, Save All); without, on
    // the one editor the commands act on.
    EditorShell(QMainWindow *window, Commands &commands, Prompts &prompts,
                Documents *documents = nullptr);
    ~EditorShell() override;

    // Opens `path` as File > Open would, without the file dialog. False when it could not be read
    // (the user has been told why) or the user kept the current text.
    bool open_file(const QString &path);
    // Offered every path open_file gets, first, so that a project's file (dropped, on the
    // command line, in Open Recent) opens as a project: nullopt leaves the path to the documents,
    // else whether the project was opened.
    void set_project_opener(std::function<std::optional<bool>(const QString &)> open)
    {
        open_project_ = std::move(open);
    }
    // True when the window may close: nothing is unsaved or the user confirmed.
    bool confirm_close();

    // The commands by their menu numbers. File: 0 New, 1 Open, 2 Save, 3 Save As..., 4 exit,
    // 100 About. Edit: 1 Undo, 2 Redo, 3 Cut, 4 Copy, 5 Paste, 6 Delete, 7 Select All, 8 Indent
    // Selected Lines, 9 Unindent Selected Lines, 10 Code Snippets, 11 Decrease font size,
    // 12 Increase font size, 13 Shows Line Numbers, 14 Use Color Coding, 15 Show Complection
    // Options, 100..111 the snippets.
    void file_command(int index);
    void edit_command(int index);

    // The current document's file commands.
    FileCommands *files() const;
    // The current editor's find panel.
    FindBar *find_bar();
    // The command `name` ("edit.undo"), or null.
    QAction *action(const QString &name) const;

    // Sets enabled states and check marks as the Edit menu shows them (it does so when it opens).
    void update_edit_menu();
    // The window title names the document's file and marks unsaved changes.
    void update_title();

private:
    QAction *add(const QString &name, const QString &text, const QList<QKeySequence> &keys,
                 const QString &picture = QString(), const QString &hidden_picture = QString());
    CodeEditor *editor() const;
    void add_file_commands();
    void add_document_commands();
    void follow(Document *document);
    void add_edit_commands();
    void add_find_keys();
    void add_code_commands();
    // Asks for a line (or line:column) in a small box and goes there.
    void go_to_line();
    void show_snippets();

    QMainWindow *window_;
    Commands &commands_;
    Prompts &prompts_;
    Documents *documents_;
    // The one editor's file commands, when there are no tabs.
    FileCommands *files_ = nullptr;
    std::function<std::optional<bool>(const QString &)> open_project_;
};

} // namespace tessavo::ui
