// The command line's --format: the formatter of src/gml on a file's text, the file's bytes
// decoded and encoded again as the editor reads and saves them.

#include "format.h"

#include "gml/format.h"
#include "platform/files.h"
#include "text/textcodec.h"

#include <charconv>
#include <optional>
#include <stdexcept>

namespace tessavo::cli {

namespace {

struct Problem : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The editor's largest document.
constexpr std::size_t max_bytes = std::size_t(1) << 29;

// Regular files only, as --check reads them: a FIFO or a device has no end to wait for.
std::string read_file(const std::string &path)
{
    std::string error;
    std::optional<std::string> bytes = path == "-" ? platform::read_standard_input(max_bytes, error)
                                                   : platform::read_file(path, max_bytes, error);
    if (!bytes)
        throw Problem(error);
    return std::move(*bytes);
}

struct Decoded
{
    std::string storage;       // the text, when it is not the bytes themselves
    std::string_view in_place; // or the bytes
    bool is_in_place = false;
    text::TextFormat format;
    std::string_view text() const { return is_in_place ? in_place : std::string_view(storage); }
};

// UTF-8 that needs no change is the bytes themselves: no copy of a large file.
Decoded decode(std::string_view bytes)
{
    for (const text::TextEncoding encoding :
         {text::TextEncoding::Utf8, text::TextEncoding::Windows1252}) {
        text::TextDecoder decoder(encoding);
        Decoded decoded;
        std::string scratch;
        std::string_view piece, rest;
        if (!decoder.feed(bytes, scratch, piece))
            continue;
        const bool as_is = piece.data() >= bytes.data() &&
                           piece.data() + piece.size() <= bytes.data() + bytes.size();
        if (!as_is)
            decoded.storage.assign(piece);
        if (!decoder.finish(scratch, rest))
            continue;
        if (as_is && rest.empty()) {
            decoded.in_place = piece;
            decoded.is_in_place = true;
        } else {
            if (as_is)
                decoded.storage.assign(piece);
            decoded.storage.append(rest);
        }
        decoded.format = decoder.format();
        return decoded;
    }
    throw Problem("cannot decode the text"); // Windows-1252 takes any bytes
}

std::string_view line_end_of(text::LineEnding ending)
{
    switch (ending) {
    case text::LineEnding::CrLf:
        return "\r\n";
    case text::LineEnding::Cr:
        return "\r";
    case text::LineEnding::Lf:
        break;
    }
    return "\n";
}

int indent_width(const std::string &value)
{
    if (value == "tab")
        return 0;
    int width = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), width);
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || width < 1 ||
        width > 16)
        throw Problem("--indent needs tab or a number of spaces from 1 to 16");
    return width;
}

int run(const std::vector<std::string> &args, Output &out)
{
    gml::FormatOptions options;
    bool check_only = false;
    std::string file;
    bool have_file = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string &arg = args[i];
        auto value = [&]() -> const std::string & {
            if (i + 1 == args.size())
                throw Problem(arg + " needs a value");
            return args[++i];
        };
        if (arg == "--indent") {
            options.indent_width = indent_width(value());
        } else if (arg == "--braces") {
            const std::string &style = value();
            if (style != "own-line" && style != "same-line")
                throw Problem("--braces needs own-line or same-line");
            options.braces_own_line = style == "own-line";
        } else if (arg == "--braces-as-written") {
            options.write_braces = false;
        } else if (arg == "--write-braces") {
            options.write_braces = true;
        } else if (arg == "--semicolons") {
            options.add_semicolons = true;
        } else if (arg == "--check-only") {
            check_only = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw Problem("unknown option of --format: " + arg);
        } else if (have_file) {
            throw Problem("--format takes one FILE");
        } else {
            file = arg;
            have_file = true;
        }
    }
    if (!have_file)
        throw Problem("--format needs a FILE (- for standard input)");

    const std::string bytes = read_file(file);
    const Decoded decoded = decode(bytes);
    options.line_end = line_end_of(decoded.format.line_ending);
    const std::string formatted = gml::format_gml(decoded.text(), options).text;
    if (check_only)
        return formatted == decoded.text() ? 0 : 1;
    // Unchanged text goes out as the very bytes that came in.
    if (formatted == decoded.text()) {
        if (!out.write(bytes))
            throw Problem("cannot write the output: " + out.error());
    } else if (!text::encode_text(formatted, decoded.format,
                                  [&](std::string_view piece) { return out.write(piece); })) {
        throw Problem("cannot write the output: " + out.error());
    }
    if (!out.flush())
        throw Problem("cannot write the output: " + out.error());
    return 0;
}

} // namespace

int format_command(const std::vector<std::string> &args, Output &out, Output &err)
{
    try {
        return run(args, out);
    } catch (const Problem &problem) {
        std::string line = std::string("tessavo: ") + problem.what();
        for (char &c : line)
            if (c == '\n' || c == '\r')
                c = ' ';
        err.write(line + '\n');
        err.flush();
    } catch (const std::bad_alloc &) {
        err.write("tessavo: not enough memory\n");
        err.flush();
    }
    out.flush();
    return 2;
}

} // namespace tessavo::cli
