#pragma once
// Reading a document file into the editor and writing the editor's text back, keeping the file's
// encoding and line ending (textcodec.h). A failed read leaves the editor as it was; a failed
// write leaves the old file as it was.

#include "textcodec.h"

#include <QString>

#include <string_view>

class QIODevice;

namespace tessavo::ui {

class CodeEditor;

// A larger file is refused before reading: the editor's positions must fit an int even when
// every byte of a Windows-1252 file becomes three bytes of UTF-8.
inline constexpr qint64 max_document_bytes = qint64(1) << 29;

struct FileResult
{
    bool ok = false;
    // Why not, in a sentence for the user (the system's reason where there is one).
    QString reason;
    // The file's encoding and line ending, when read.
    TextFormat format;
};

// Reads the file at `path` into a new document shown by `editor`.
FileResult read_document(CodeEditor &editor, const QString &path);
// The same from an open device, read from its start; `size` is a hint for the memory to reserve.
FileResult read_document(CodeEditor &editor, QIODevice &device, qint64 size);

// Writes `text` (the editor's UTF-8 with "\n" line ends) to `path` in `format`, atomically: the
// text goes to a temporary file that replaces the old one only once it is complete. A character
// device (/dev/null) is written directly; other special files are refused.
FileResult write_document(std::string_view text, TextFormat format, const QString &path);
// Writes `text` in `format` to an open device; false with the device's error when a write fails.
FileResult write_text(std::string_view text, TextFormat format, QIODevice &device);

} // namespace tessavo::ui
