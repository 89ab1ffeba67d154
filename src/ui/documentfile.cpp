#include "documentfile.h"

#include "codeeditor.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

#include <climits>
#include <new>
#include <vector>

namespace tessavo::ui {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("DocumentFile", text);
}

FileResult failure(const QString &reason)
{
    return {false, reason, {}};
}

QString too_big_reason()
{
    return tr("The file is too big to open: the editor holds at most %1 MB.")
        .arg(max_document_bytes >> 20);
}

constexpr qint64 chunk_bytes = 256 << 10;

// One pass over the device with one encoding. `retry` is set when the bytes are not UTF-8.
FileResult read_pass(CodeEditor &editor, QIODevice &device, qint64 size, TextEncoding encoding,
                     bool &retry)
{
    retry = false;
    TextDecoder decoder(encoding);
    CodeEditor::NewDocument document(editor, std::size_t(std::max<qint64>(size, 0)));
    std::vector<char> buffer(static_cast<std::size_t>(chunk_bytes));
    std::string scratch;
    std::string_view decoded;
    qint64 total = 0;
    auto take = [&](std::string_view text) {
        total += qint64(text.size());
        // The decoded text must keep the editor's positions within an int.
        if (total > qint64(INT_MAX) - 1)
            return failure(too_big_reason());
        if (!document.append(text))
            return failure(tr("There is not enough memory to open the file."));
        return FileResult{true, {}, {}};
    };
    while (true) {
        const qint64 got = device.read(buffer.data(), chunk_bytes);
        if (got < 0)
            return failure(device.errorString());
        if (got == 0)
            break;
        if (!decoder.feed(std::string_view(buffer.data(), std::size_t(got)), scratch, decoded)) {
            retry = true;
            return {};
        }
        if (FileResult step = take(decoded); !step.ok)
            return step;
    }
    if (!decoder.finish(scratch, decoded)) {
        retry = true;
        return {};
    }
    if (FileResult step = take(decoded); !step.ok)
        return step;
    document.commit();
    return {true, {}, decoder.format()};
}

} // namespace

FileResult read_document(CodeEditor &editor, QIODevice &device, qint64 size)
{
    try {
        bool retry = false;
        FileResult result = read_pass(editor, device, size, TextEncoding::Utf8, retry);
        if (!retry)
            return result;
        // Not UTF-8: read it again as Windows-1252, which every byte sequence is.
        if (!device.seek(0))
            return failure(device.errorString());
        return read_pass(editor, device, size, TextEncoding::Windows1252, retry);
    } catch (const std::bad_alloc &) {
        return failure(tr("There is not enough memory to open the file."));
    }
}

FileResult read_document(CodeEditor &editor, const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return failure(tr("%1 is a folder.").arg(path));
    if (info.exists() && !info.isFile())
        return failure(tr("%1 is not a regular file.").arg(path));
    if (info.size() > max_document_bytes)
        return failure(too_big_reason());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(file.errorString());
    return read_document(editor, file, file.size());
}

FileResult write_text(std::string_view text, TextFormat format, QIODevice &device)
{
    const bool written = encode_text(text, format, [&](std::string_view piece) {
        return device.write(piece.data(), qint64(piece.size())) == qint64(piece.size());
    });
    if (!written)
        return failure(device.errorString());
    return {true, {}, format};
}

FileResult write_document(std::string_view text, TextFormat format, const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return failure(tr("%1 is a folder.").arg(path));
    struct stat status;
    const QByteArray native = QFile::encodeName(path);
    if (::stat(native.constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
        // A device cannot be replaced by a temporary file, and must not be: write to it.
        if (!S_ISCHR(status.st_mode))
            return failure(tr("%1 is not a regular file.").arg(path));
        QFile device(path);
        if (!device.open(QIODevice::WriteOnly))
            return failure(device.errorString());
        FileResult result = write_text(text, format, device);
        if (result.ok && !device.flush())
            result = failure(device.errorString());
        return result;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(file.errorString());
    FileResult result = write_text(text, format, file);
    if (!result.ok) {
        file.cancelWriting();
        return result;
    }
    if (!file.commit())
        return failure(file.errorString());
    return result;
}

} // namespace tessavo::ui
