#pragma once

#include "text/textcodec.h"
#include "ui/files/filestamp.h"

#include <QObject>
#include <QString>

class QMainWindow;

namespace tessavo::ui {

class CodeEditor;
class DiskWatch;
class DocumentOwner;
class Prompts;

// The File menu's commands on the one document, the text of the editor: New, Open, Save,
// Save As and exit, and the question before the window closes. It also answers for the file on
// disk: a change by another program reloads the document, or asks first when that would throw
// away unsaved changes, and a save over such a change asks first too.
class FileCommands : public QObject
{
    Q_OBJECT
public:
    // `prompts` must outlive this object.
    FileCommands(QMainWindow *window, CodeEditor *editor, Prompts *prompts);

    // New: after "Are You Sure?" when there are unsaved changes, an empty untitled document.
    void new_document();
    // Open: after the same question, the file chosen in the Open dialog replaces the document; a
    // file that cannot be read leaves it as it was.
    void open();
    // Opens `path` as Open would, without the dialog (a file dropped on the window, a recent
    // file, the command line). A folder or a file that cannot be opened is refused before the
    // question. False when it was not opened.
    bool open_file(const QString &path);
    // Save: to the document's file, or as Save As when it has none. True when written.
    bool save();
    // Save As: to the file chosen in the Save dialog, which becomes the document's file.
    bool save_as();
    // Makes the document the text of a recovery copy (the editor's UTF-8), attached to `path`
    // (empty: untitled) with `format`, as it was when the copy was taken: `known` is what the
    // file held then, so a save over a change made since still asks first. The text counts as
    // unsaved until it is saved. False when the text did not fit in memory.
    bool take_recovered(const QString &path, text::TextFormat format, const FileStamp &known,
                        const QByteArray &text);
    // exit: after the question when there are unsaved changes, closes the window.
    void exit();
    // True when the window may close: nothing unsaved, exit has just asked, or the user
    // saved or let the changes go now.
    bool confirm_close();
    // Changes that closing the document would lose: edits since it was opened or saved (an
    // untitled document that is empty has none), or a file that is no longer on disk.
    bool has_unsaved_changes() const;
    // The document's file was deleted or renamed away since it was read or saved.
    bool file_gone() const { return file_gone_; }

    // The name the last Open dialog returned (empty after a cancelled one); it is the next
    // dialog's starting name.
    const QString &file_name() const { return file_name_; }
    // The file the document was read from or last saved to; empty for a new document.
    const QString &document_path() const { return document_path_; }
    // How the document's file is encoded, and written back.
    text::TextFormat format() const { return format_; }
    // Where the file dialogs start when the document has no folder of its own: the folder of the
    // last file opened or saved.
    const QString &last_folder() const { return last_folder_; }
    void set_last_folder(const QString &folder) { last_folder_ = folder; }
    DiskWatch *disk_watch() const { return watch_; }
    // Where the Open dialog starts: the document's folder, else the last folder.
    QString dialog_folder() const;
    // A document that saves itself (documentowner.h): its changes and its Save replace the
    // editor's. It must outlive this object or be unset first.
    void set_owner(DocumentOwner *owner) { owner_ = owner; }
    DocumentOwner *owner() const { return owner_; }
    // The owner's changes came or went: the tab and the title follow.
    void owner_changed() { emit state_changed(); }

signals:
    // A file was opened, or saved under a new name: it becomes the document's file.
    void file_taken(const QString &path);
    void last_folder_changed(const QString &folder);
    // The document's file or its state on disk changed (the title follows).
    void state_changed();
    // A note for the status line, shown for `ms` milliseconds, or until the next one when 0.
    void note(const QString &text, int ms);

private:
    // "Are You Sure?" with Save, Don't Save and Cancel; true when the document may go.
    bool may_discard();
    bool read(const QString &path);
    void take_folder(const QString &path);
    bool write(const QString &path);
    void disk_changed();
    void disk_removed();
    void disk_restored();
    void reload();
    QString document_name() const;

    QMainWindow *window_;
    CodeEditor *editor_;
    Prompts *prompts_;
    DiskWatch *watch_;
    QString file_name_;
    QString document_path_;
    // Where the last Open or Save dialog chose a file: the next one starts there when the
    // document has no folder of its own.
    QString last_folder_;
    text::TextFormat format_;
    bool exit_confirmed_ = false;
    bool file_gone_ = false;
    // Holds a recovered text, which differs from the file whatever the undo history says.
    bool recovered_ = false;
    bool asking_ = false;
    DocumentOwner *owner_ = nullptr;
};

} // namespace tessavo::ui
