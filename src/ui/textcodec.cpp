#include "textcodec.h"

#include <algorithm>
#include <cstring>

namespace tessavo::ui {

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// The characters of the Windows-1252 bytes 0x80..0x9F. The five bytes the code page leaves
// undefined map to the C1 control of the same number, so they survive a round trip.
constexpr char32_t windows1252_high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t windows1252_char(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? windows1252_high[byte - 0x80] : char32_t(byte);
}

// The Windows-1252 byte of a character, or -1 when the code page has none.
int windows1252_byte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < 32; ++i)
        if (windows1252_high[i] == c)
            return 0x80 + i;
    return -1;
}

void append_utf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

enum class Utf8Scan
{
    Valid,
    Incomplete,
    Invalid
};

// Length of the valid UTF-8 sequence at s[0..n), or 0 with `scan` Incomplete when the bytes are a
// valid start cut short, or 0 with Invalid. Overlong forms, surrogates and code points above
// U+10FFFF are invalid: the second byte's range rules them out.
std::size_t utf8_sequence(const unsigned char *s, std::size_t n, Utf8Scan &scan, char32_t &c)
{
    const unsigned char b = s[0];
    std::size_t len = 1;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range
    scan = Utf8Scan::Invalid;
    if (b < 0x80) {
        c = b;
        scan = Utf8Scan::Valid;
        return 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
        c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        c = b & 0x0F;
        if (b == 0xE0)
            low = 0xA0;
        else if (b == 0xED)
            high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        c = b & 0x07;
        if (b == 0xF0)
            low = 0x90;
        else if (b == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    for (std::size_t i = 1; i < len; ++i) {
        if (i >= n) {
            scan = Utf8Scan::Incomplete;
            return 0;
        }
        const unsigned char lo = i == 1 ? low : 0x80, hi = i == 1 ? high : 0xBF;
        if (s[i] < lo || s[i] > hi)
            return 0;
        c = (c << 6) | (s[i] & 0x3F);
    }
    scan = Utf8Scan::Valid;
    return len;
}

// Length of the longest prefix of `in` made of whole valid UTF-8 characters. Sets `invalid` when
// the rest starts with bytes that can never be UTF-8 (rather than a character cut short).
std::size_t valid_utf8_prefix(std::string_view in, bool &invalid)
{
    const auto *s = reinterpret_cast<const unsigned char *>(in.data());
    const std::size_t n = in.size();
    std::size_t i = 0;
    invalid = false;
    while (i < n) {
        // ASCII runs are nearly all of a GML file: check eight bytes at a time.
        while (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, s + i, 8);
            if (word & 0x8080808080808080ull)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        if (s[i] < 0x80) {
            ++i;
            continue;
        }
        Utf8Scan scan;
        char32_t c;
        const std::size_t len = utf8_sequence(s + i, n - i, scan, c);
        if (scan != Utf8Scan::Valid) {
            invalid = scan == Utf8Scan::Invalid;
            return i;
        }
        i += len;
    }
    return n;
}

const char *line_ending_text(LineEnding ending)
{
    switch (ending) {
    case LineEnding::CrLf:
        return "\r\n";
    case LineEnding::Cr:
        return "\r";
    case LineEnding::Lf:
        break;
    }
    return "\n";
}

} // namespace

TextDecoder::TextDecoder(TextEncoding encoding) : encoding_(encoding) {}

void TextDecoder::note_line_end(LineEnding ending)
{
    ++counts_[int(ending)];
    if (first_seen_ < 0)
        first_seen_ = int(ending);
}

bool TextDecoder::feed(std::string_view chunk, std::string &scratch, std::string_view &result)
{
    result = {};
    // Bytes held back last time go in front; the (rare) joined copy is local, so a result that
    // would view it is copied to `scratch`.
    std::string joined;
    std::string_view in = chunk;
    const bool in_joined = !carry_.empty();
    if (in_joined) {
        joined = std::move(carry_);
        carry_.clear();
        joined.append(chunk);
        in = joined;
    }
    if (at_start_) {
        // Too short to tell whether a byte-order mark starts the file: wait for more.
        if (in.size() < byte_order_mark.size() && byte_order_mark.starts_with(in)) {
            carry_.assign(in);
            return true;
        }
        at_start_ = false;
        if (encoding_ != TextEncoding::Windows1252 && in.starts_with(byte_order_mark)) {
            has_bom_ = true;
            in.remove_prefix(byte_order_mark.size());
        }
    }
    std::size_t take = in.size();
    if (encoding_ != TextEncoding::Windows1252) {
        bool invalid = false;
        take = valid_utf8_prefix(in, invalid);
        if (invalid)
            return false;
    }
    // A CR at the end may be the first half of a CR LF pair.
    if (take > 0 && in[take - 1] == '\r')
        --take;
    carry_.assign(in.substr(take));
    in = in.substr(0, take);

    if (encoding_ != TextEncoding::Windows1252 && in.find('\r') == std::string_view::npos) {
        const auto lines = std::size_t(std::count(in.begin(), in.end(), '\n'));
        if (lines) {
            counts_[int(LineEnding::Lf)] += lines - 1;
            note_line_end(LineEnding::Lf);
        }
        if (in_joined) {
            scratch.assign(in);
            result = scratch;
        } else {
            result = in;
        }
        return true;
    }
    convert(in, scratch);
    result = scratch;
    return true;
}

bool TextDecoder::finish(std::string &scratch, std::string_view &result)
{
    result = {};
    std::string rest = std::move(carry_);
    carry_.clear();
    at_start_ = false;
    if (rest.empty())
        return true;
    if (encoding_ != TextEncoding::Windows1252) {
        bool invalid = false;
        if (valid_utf8_prefix(rest, invalid) != rest.size())
            return false;
    }
    convert(rest, scratch);
    result = scratch;
    return true;
}

// Converts line ends (and, for Windows-1252, characters) of `in` into `out`. A CR as the last
// byte of `in` is a lone CR: feed() holds a final CR back, so it only reaches here at the end.
void TextDecoder::convert(std::string_view in, std::string &out)
{
    out.clear();
    out.reserve(in.size() + in.size() / 8);
    const bool windows = encoding_ == TextEncoding::Windows1252;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const auto b = static_cast<unsigned char>(in[i]);
        if (b == '\r') {
            if (i + 1 < in.size() && in[i + 1] == '\n') {
                ++i;
                note_line_end(LineEnding::CrLf);
            } else {
                note_line_end(LineEnding::Cr);
            }
            out += '\n';
        } else if (b == '\n') {
            note_line_end(LineEnding::Lf);
            out += '\n';
        } else if (windows && b >= 0x80) {
            append_utf8(out, windows1252_char(b));
        } else {
            out += char(b);
        }
    }
}

TextFormat TextDecoder::format() const
{
    TextFormat format;
    if (encoding_ == TextEncoding::Windows1252)
        format.encoding = TextEncoding::Windows1252;
    else
        format.encoding = has_bom_ ? TextEncoding::Utf8WithBom : TextEncoding::Utf8;
    if (first_seen_ >= 0) {
        int best = first_seen_;
        for (int i = 0; i < 3; ++i)
            if (counts_[i] > counts_[best])
                best = i;
        format.line_ending = LineEnding(best);
    }
    return format;
}

bool encode_text(std::string_view text, TextFormat format,
                 const std::function<bool(std::string_view)> &write)
{
    constexpr std::size_t piece = 1 << 20;
    std::string out;
    out.reserve(piece + piece / 2);
    const std::string_view eol = line_ending_text(format.line_ending);
    const bool windows = format.encoding == TextEncoding::Windows1252;
    if (format.encoding == TextEncoding::Utf8WithBom && !write(byte_order_mark))
        return false;

    const auto *s = reinterpret_cast<const unsigned char *>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        if (b == '\r' || b == '\n') {
            out.append(eol);
            i += (b == '\r' && i + 1 < n && s[i + 1] == '\n') ? 2 : 1;
        } else if (windows && b >= 0x80) {
            Utf8Scan scan;
            char32_t c;
            const std::size_t len = utf8_sequence(s + i, n - i, scan, c);
            const int byte = scan == Utf8Scan::Valid ? windows1252_byte(c) : -1;
            if (byte >= 0) {
                out += char(byte);
                i += len;
            } else {
                // Not UTF-8 (or, against the contract, not in the code page): keep the byte.
                out += char(b);
                ++i;
            }
        } else {
            // Copy the run up to the next line end (or, for Windows-1252, the next non-ASCII
            // byte) in one go.
            std::size_t j = i + 1;
            while (j < n && s[j] != '\r' && s[j] != '\n' && !(windows && s[j] >= 0x80) &&
                   j - i < piece)
                ++j;
            out.append(text.substr(i, j - i));
            i = j;
        }
        if (out.size() >= piece) {
            if (!write(out))
                return false;
            out.clear();
        }
    }
    return out.empty() || write(out);
}

bool fits_windows1252(std::string_view utf8)
{
    const auto *s = reinterpret_cast<const unsigned char *>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        if (s[i] < 0x80) {
            ++i;
            continue;
        }
        Utf8Scan scan;
        char32_t c;
        const std::size_t len = utf8_sequence(s + i, n - i, scan, c);
        if (scan != Utf8Scan::Valid) {
            ++i; // a stray byte is written as it is
            continue;
        }
        if (windows1252_byte(c) < 0)
            return false;
        i += len;
    }
    return true;
}

} // namespace tessavo::ui
