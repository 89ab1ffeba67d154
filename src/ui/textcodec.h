#pragma once
// The translation between a document file's bytes and the editor's text. The editor always holds
// UTF-8 with "\n" line ends; a file keeps its own encoding and line ending, so that opening and
// saving gives back the same bytes. Qt-free, so it can be tested and measured on its own.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tessavo::ui {

enum class TextEncoding : std::uint8_t
{
    Utf8,
    Utf8WithBom, // UTF-8 that started with the byte-order mark EF BB BF
    Windows1252, // any file that is not valid UTF-8
};

enum class LineEnding : std::uint8_t
{
    Lf,
    CrLf,
    Cr
};

struct TextFormat
{
    TextEncoding encoding = TextEncoding::Utf8;
    LineEnding line_ending = LineEnding::Lf;
    friend bool operator==(const TextFormat &, const TextFormat &) = default;
};

// Decodes a file chunk by chunk into the editor's form. CR LF, lone CR and LF all become "\n";
// the most frequent of them (the first seen on a tie) is the file's line ending. Every other
// byte, control characters and NUL included, is kept: a Windows-1252 byte becomes its character
// (the five bytes Windows-1252 leaves undefined become U+0081, U+008D, U+008F, U+0090, U+009D),
// so every file decodes, and encodes back to the same bytes.
class TextDecoder
{
public:
    // Utf8 decodes UTF-8 (with or without a byte-order mark) and fails on anything else;
    // Windows1252 never fails.
    explicit TextDecoder(TextEncoding encoding);

    // Decodes the next chunk. The result views either `chunk` itself (nothing needed changing) or
    // `scratch`; it is valid until the next call. False when the bytes are not UTF-8: start over
    // with a Windows-1252 decoder. Bytes of a character or of a CR LF pair that continues in the
    // next chunk are held back until then.
    bool feed(std::string_view chunk, std::string &scratch, std::string_view &result);
    // The end of the file: what was held back. False when the file ended inside a UTF-8 character.
    bool finish(std::string &scratch, std::string_view &result);

    TextFormat format() const;

private:
    void convert(std::string_view in, std::string &out);
    void note_line_end(LineEnding ending);

    TextEncoding encoding_;
    bool at_start_ = true;
    bool has_bom_ = false;
    std::string carry_;
    std::size_t counts_[3] = {0, 0, 0};
    int first_seen_ = -1;
};

// Writes the editor's text in `format`: every line end ("\n", "\r\n" or a lone "\r") becomes the
// format's line ending, and the characters are encoded as the format says. Calls `write` with
// pieces of at most about a megabyte and stops as soon as it returns false. True when every
// piece was written. For Windows-1252, a character it cannot hold must have been ruled out with
// fits_windows1252(); a byte that is not valid UTF-8 is written as it is.
bool encode_text(std::string_view text, TextFormat format,
                 const std::function<bool(std::string_view)> &write);

// True when every character of the UTF-8 text has a Windows-1252 byte.
bool fits_windows1252(std::string_view utf8);

} // namespace tessavo::ui
