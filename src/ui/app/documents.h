#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QMainWindow;
class QTabWidget;
class QWidget;

namespace tessavo::ui {

class CodeEditor;
class Commands;
class EditorOptions;
class FileCommands;
class Prompts;
class SyntaxMarks;

// One document of the window: its editor (with its text, undo history, caret and scroll), the
// file it was read from with its format and its watch on disk (FileCommands), and its syntax
// marks. Everything hangs off the editor, so it all goes when the editor goes.
class Document : public QObject
{
    Q_OBJECT
public:
    // The first document's syntax marks register the on/off command in `commands`; every later
    // document's marks follow that command.
    Document(QMainWindow *window, EditorOptions *options, Prompts &prompts, Commands &commands,
             bool first);

    CodeEditor *editor() const { return editor_; }
    // What the tab shows: the editor, or a page that holds it (an object's events and actions
    // beside its GML).
    QWidget *page() const;
    FileCommands *files() const { return files_; }
    SyntaxMarks *marks() const { return marks_; }
    // An untitled document nobody has typed into: New and Open take it rather than a new tab.
    bool untouched() const;
    // The tab's text: the file's name, the label, or "Untitled"; "*" for unsaved changes.
    QString tab_text() const;
    // For a document with no file of its own (a script read from a GameMaker 8 file): the tab
    // shows `text` and the tip `tip`, and New and Open never take it for an untouched tab.
    void set_label(const QString &text, const QString &tip);
    const QString &label() const { return label_; }
    const QString &label_tip() const { return label_tip_; }

signals:
    void label_changed();

private:
    friend class Documents;
    CodeEditor *editor_;
    QWidget *page_ = nullptr;
    FileCommands *files_;
    SyntaxMarks *marks_;
    QString label_, label_tip_;
};

// The window's documents, one tab each, and the current one, whose editor the commands act on.
// There is always at least one: closing the last leaves an untitled document in its place.
class Documents : public QObject
{
    Q_OBJECT
public:
    // Makes the first document at once, as the window had its one editor before.
    Documents(QMainWindow *window, EditorOptions *options, Prompts &prompts, Commands &commands);

    QTabWidget *tabs() const { return tabs_; }
    Document *current() const;
    CodeEditor *current_editor() const;
    const QList<Document *> &all() const { return documents_; }
    // What a new document gets before it shows (its action spans, theme, menus, drops); the
    // first document is wired by the window itself.
    void set_wiring(std::function<void(Document *)> wire) { wire_ = std::move(wire); }

    // File > New: an untouched untitled tab if there is one, else a new tab.
    void new_document();
    // File > Open: the file chosen in the Open dialog, as open_file.
    void open();
    // A file already open shows its tab; any other opens in the untouched tab or a new one. False
    // when it was not opened (the user has been told why).
    bool open_file(const QString &path);
    // Saves every document with unsaved changes; false when one was not saved.
    bool save_all();
    // Closes `document` after the question about its own unsaved changes; false when kept.
    bool close(Document *document);
    void close_current();
    // A new tab whose page `make_page` builds around the new document's editor; shown, and
    // returned.
    Document *add_page(const std::function<QWidget *(CodeEditor *)> &make_page);
    void close_others();
    // Where the file dialogs of every document start when it has no folder of its own.
    void set_last_folder(const QString &folder);
    // Makes tab `step` away from the current one (round the end) current.
    void switch_by(int step);
    void show(Document *document);
    // True when the window may close: nothing unsaved, or the user answered the one question
    // about every unsaved document (saved them all or let them go).
    bool confirm_close_all();
    // exit: after that question, closes the window without asking again.
    void exit();

signals:
    void current_changed(Document *document);
    // A document came, wired and in its tab.
    void added(Document *document);
    // A document's file was opened or saved under a new name (the recent files follow).
    void file_taken(const QString &path);
    void last_folder_changed(const QString &folder);

private:
    Document *add(const std::function<QWidget *(CodeEditor *)> &make_page = {});
    void remove(Document *document);
    Document *find_open(const QString &path) const;
    void update_tab(Document *document);
    void share_folder(const QString &folder);

    QMainWindow *window_;
    EditorOptions *options_;
    Prompts &prompts_;
    Commands &commands_;
    QTabWidget *tabs_;
    QList<Document *> documents_;
    std::function<void(Document *)> wire_;
    QString last_folder_;
    bool exit_confirmed_ = false;
};

} // namespace tessavo::ui
