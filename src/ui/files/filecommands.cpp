#include "filecommands.h"

#include "ui/common/prompts.h"
#include "ui/editor/codeeditor.h"
#include "ui/files/diskwatch.h"
#include "ui/files/documentfile.h"
#include "ui/files/documentowner.h"
#include "ui/files/openguard.h"

#include <QBuffer>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>

namespace tessavo::ui {

namespace {

constexpr int note_ms = 15000;

} // namespace

FileCommands::FileCommands(QMainWindow *window, CodeEditor *editor, Prompts *prompts)
    : QObject(window), window_(window), editor_(editor), prompts_(prompts),
      watch_(new DiskWatch(this))
{
    connect(watch_, &DiskWatch::changed, this, &FileCommands::disk_changed);
    connect(watch_, &DiskWatch::removed, this, &FileCommands::disk_removed);
    connect(watch_, &DiskWatch::restored, this, &FileCommands::disk_restored);
}

bool FileCommands::has_unsaved_changes() const
{
    if (owner_)
        return owner_->modified();
    return (editor_->isModified() && (editor_->holds_text() || !document_path_.isEmpty())) ||
           (file_gone_ && editor_->holds_text()) || recovered_;
}

QString FileCommands::document_name() const
{
    return QFileInfo(document_path_).fileName();
}

// The one question before unsaved changes are thrown away: the same for New, Open, a dropped
// file, exit and the close box, owned by no window. It says what would be lost, and Enter saves.
bool FileCommands::may_discard()
{
    if (!has_unsaved_changes())
        return true;
    const QString details =
        owner_ ? tr("The changes to %1 have not been saved; without saving they will be lost.")
                     .arg(owner_->name())
        : document_path_.isEmpty()
            ? tr("The text has not been saved; without saving it will be lost.")
        : file_gone_ && !editor_->isModified() && !recovered_
            ? tr("%1 is no longer on disk; without saving the text will be lost.")
                  .arg(document_name())
            : tr("The changes to %1 have not been saved; without saving they will be lost.")
                  .arg(document_name());
    enum
    {
        Save,
        Discard,
        Cancel
    };
    const int answer = prompts_->choose(nullptr, tr("Are You Sure?"), tr("Info"), details,
                                        {{tr("Save"), QMessageBox::AcceptRole},
                                         {tr("Don't Save"), QMessageBox::DestructiveRole},
                                         {tr("Cancel"), QMessageBox::RejectRole}},
                                        Save, Cancel);
    if (answer == Save)
        return save();
    return answer == Discard;
}

QString FileCommands::dialog_folder() const
{
    return document_path_.isEmpty() ? last_folder_ : QFileInfo(document_path_).absolutePath();
}

void FileCommands::take_folder(const QString &path)
{
    last_folder_ = QFileInfo(path).absolutePath();
    emit last_folder_changed(last_folder_);
}

void FileCommands::new_document()
{
    // An empty editor stays as it is, untitled or not.
    if ((!editor_->holds_text() && document_path_.isEmpty()) || !may_discard())
        return;
    editor_->clear_document();
    document_path_.clear();
    format_ = {};
    recovered_ = false;
    if (file_gone_)
        emit note({}, 0);
    file_gone_ = false;
    watch_->watch({}, {});
    emit state_changed();
}

void FileCommands::open()
{
    if (!may_discard())
        return;
    file_name_ = prompts_->open_file_name(window_, dialog_folder());
    if (file_name_.isEmpty())
        return;
    take_folder(file_name_);
    if (read(file_name_))
        emit file_taken(document_path_);
}

bool FileCommands::open_file(const QString &path)
{
    file_name_ = path;
    // No question for a file that cannot be opened anyway.
    if (const QString reason = unreadable_reason(path); !reason.isEmpty()) {
        prompts_->warn(window_, tr("Cannt't Read File!"), tr("Error"), reason);
        return false;
    }
    if (!may_discard() || !read(path))
        return false;
    take_folder(path);
    emit file_taken(document_path_);
    return true;
}

bool FileCommands::read(const QString &path)
{
    if (!may_open(window_, *prompts_, path))
        return false;
    const FileResult result = read_document(*editor_, path);
    if (!result.ok) {
        prompts_->warn(window_, tr("Cannt't Read File!"), tr("Error"), result.reason);
        return false;
    }
    document_path_ = QFileInfo(path).absoluteFilePath();
    format_ = result.format;
    recovered_ = false;
    if (file_gone_)
        emit note({}, 0);
    file_gone_ = false;
    watch_->watch(result.stamp.exists ? document_path_ : QString(), result.stamp);
    emit state_changed();
    return true;
}

bool FileCommands::save()
{
    if (owner_)
        return owner_->save();
    if (document_path_.isEmpty())
        return save_as();
    return write(document_path_);
}

bool FileCommands::save_as()
{
    // The owner's file is the one it was read from.
    if (owner_)
        return owner_->save();
    const QString initial = document_path_.isEmpty() ? last_folder_ : document_path_;
    const QString path = prompts_->save_file_name(window_, initial);
    if (path.isEmpty())
        return false;
    take_folder(path);
    if (!write(path))
        return false;
    emit file_taken(document_path_);
    return true;
}

bool FileCommands::write(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Another program's change to the file would be written over: the user decides.
    if (absolute == watch_->path() && QFileInfo::exists(absolute) &&
        !watch_->unchanged_since_known()) {
        enum
        {
            Overwrite,
            Cancel
        };
        if (prompts_->choose(window_,
                             tr("%1 has changed on disk since it was opened or saved.")
                                 .arg(QFileInfo(absolute).fileName()),
                             tr("Save"), tr("Saving writes your version over the changes on disk."),
                             {{tr("Save Over It"), QMessageBox::DestructiveRole},
                              {tr("Cancel"), QMessageBox::RejectRole}},
                             Cancel, Cancel) != Overwrite)
            return false;
    }
    const std::string_view text = editor_->text_bytes();
    text::TextFormat format = format_;
    if (format.encoding == text::TextEncoding::Windows1252 && !text::fits_windows1252(text)) {
        if (!prompts_->confirm(window_,
                               tr("The text holds characters that Windows-1252, the encoding of "
                                  "this file, cannot store. Save the file as UTF-8?"),
                               tr("Save")))
            return false;
        format.encoding = text::TextEncoding::Utf8;
    }
    const FileResult result = write_document(text, format, path);
    if (!result.ok) {
        prompts_->warn(window_, tr("The file could not be saved."), tr("Error"),
                       result.reason + QLatin1Char('\n') + tr("The text is still in the editor."));
        return false;
    }
    format_ = format;
    document_path_ = absolute;
    recovered_ = false;
    if (file_gone_)
        emit note(tr("%1 is back on disk.").arg(document_name()), note_ms);
    file_gone_ = false;
    // Our own write is what the file holds now, so its events ask nothing.
    watch_->watch(result.stamp.exists ? absolute : QString(), result.stamp);
    editor_->setModified(false);
    emit state_changed();
    return true;
}

bool FileCommands::take_recovered(const QString &path, text::TextFormat format,
                                  const FileStamp &known, const QByteArray &text)
{
    // Read as a file of that text would be: new lines typed get its main line ending.
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    if (!read_document(*editor_, buffer, text.size()).ok)
        return false;
    document_path_ = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    format_ = format;
    recovered_ = true;
    const FileStamp now = document_path_.isEmpty() ? FileStamp() : quick_stamp_of(document_path_);
    file_gone_ = !document_path_.isEmpty() && !now.exists;
    // Watched from what the file holds now, which the user has been told about; a save still
    // compares with what it held when the copy was taken.
    if (now.exists)
        watch_->watch(document_path_, known, stamp_of(document_path_));
    else
        watch_->watch({}, {});
    emit state_changed();
    return true;
}

void FileCommands::exit()
{
    if (!may_discard())
        return;
    exit_confirmed_ = true;
    window_->close();
    exit_confirmed_ = false;
}

bool FileCommands::confirm_close()
{
    return exit_confirmed_ || may_discard();
}

void FileCommands::disk_changed()
{
    // The file is there again, with other bytes: no longer gone, whatever is answered below.
    if (file_gone_) {
        file_gone_ = false;
        emit state_changed();
    }
    // A change that comes while the question is open is answered with it.
    if (asking_)
        return;
    if (!editor_->isModified() && !recovered_) {
        reload();
        return;
    }
    enum
    {
        Reload,
        Keep
    };
    asking_ = true;
    const int answer = prompts_->choose(
        window_, tr("%1 has changed on disk.").arg(document_name()), tr("Changed on Disk"),
        tr("Another program has changed the file since it was opened or saved here. Reload it "
           "and lose the changes made here, or keep this version; saving it then asks before "
           "writing over the file."),
        {{tr("Reload (lose my changes)"), QMessageBox::DestructiveRole},
         {tr("Keep my version"), QMessageBox::RejectRole}},
        Keep, Keep);
    asking_ = false;
    if (answer == Reload)
        reload();
    else
        emit note(tr("Kept this version of %1; the file on disk differs.").arg(document_name()),
                  note_ms);
}

void FileCommands::reload()
{
    int line = 0, index = 0;
    editor_->getCursorPosition(&line, &index);
    const int first_visible = editor_->firstVisibleLine();
    const QString name = document_name();
    if (!read(document_path_)) {
        emit note(tr("%1 changed on disk and could not be read again; the text here is as it "
                     "was.")
                      .arg(name),
                  note_ms);
        return;
    }
    editor_->go_to(line + 1, index + 1);
    editor_->setFirstVisibleLine(first_visible);
    emit note(tr("%1 changed on disk and was reloaded.").arg(name), note_ms);
}

void FileCommands::disk_removed()
{
    file_gone_ = true;
    emit state_changed();
    emit note(tr("%1 was deleted or moved away on disk; the text is kept here, and Save writes "
                 "the file again.")
                  .arg(document_name()),
              0);
}

void FileCommands::disk_restored()
{
    if (!file_gone_)
        return;
    file_gone_ = false;
    emit state_changed();
    emit note(tr("%1 is back on disk.").arg(document_name()), note_ms);
}

} // namespace tessavo::ui
