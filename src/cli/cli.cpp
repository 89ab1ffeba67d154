#include "cli.h"
#include "format.h"
#include "objectedit.h"
#include "objects.h"
#include "projects.h"
#include "readback.h"

#include "actions/catalog.h"
#include "actions/choicematch.h"
#include "actions/emit.h"
#include "gml/colortext.h"
#include "gml/parser.h"
#include "gml/stylereport.h"
#include "platform/files.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>

namespace tessavo::cli {

using actions::Action;
using actions::AppliesTo;
using actions::Field;
using actions::field_key;
using actions::FieldKind;
using actions::Values;

namespace {

const char *const usage_text =
    "usage: tessavo [FILE|PROJECT...]\n"
    "       tessavo --list\n"
    "       tessavo --describe ACTION\n"
    "       tessavo --emit ACTION [OPTIONS]\n"
    "       tessavo --styles FILE\n"
    "       tessavo --check [--dialect gm8|gms1] FILE|PROJECT...\n"
    "       tessavo --actions FILE\n"
    "       tessavo --format [--check-only] [FORMAT OPTIONS] FILE|-\n"
    "       tessavo --resources PROJECT\n"
    "       tessavo --object FILE [--as-gml]\n"
    "       tessavo --object FILE --to-code EVENT | --to-actions EVENT\n"
    "       tessavo --reset-settings\n"
    "       tessavo --help | --version\n"
    "\n"
    "Without options the editor window opens, each FILE in a tab and a PROJECT\n"
    "(.project.gmx, .gmk, .gm81) in the Project panel.\n"
    "\n"
    "  --list               one line per action: ID, tab, name, kind (dialog | direct)\n"
    "  --describe ACTION    the action's fields: position, label, kind, default, entries\n"
    "  --emit ACTION        print the text that Ok in the action's dialog inserts\n"
    "  --styles FILE        print the highlighter's styles for each line of FILE\n"
    "  --check FILE...      print FILE:LINE:COL: message for each GML syntax error;\n"
    "                       exit 1 if there is any, 2 if a FILE cannot be read\n"
    "  --dialect gm8|gms1   the GML --check reads: GameMaker 8 (the default) or\n"
    "                       GameMaker: Studio 1.x; before or after --check\n"
    "                       (a PROJECT: each of its scripts, in its own dialect)\n"
    "  --actions FILE       print each span of FILE that an action writes: LINE or\n"
    "                       FIRST-LAST, id, name and the --emit options that write it\n"
    "  --format FILE        print FILE laid out again (- reads standard input): its\n"
    "                       tokens and comments kept, its encoding and line ends too;\n"
    "                       --indent tab|N, --braces own-line|same-line, --write-braces\n"
    "                       (begin/end as { }; --braces-as-written, the default, keeps\n"
    "                       them), --semicolons (add the missing ones); --check-only\n"
    "                       prints nothing and exits 1 when FILE would change\n"
    "  --resources PROJECT  print KIND, NAME, FOLDER, PATH for each resource of\n"
    "                       PROJECT in tree order, then constant, NAME, CONFIG, VALUE\n"
    "                       for each constant\n"
    "  --object FILE        print EVENT, POSITION, ACTION, NAME for each action of an\n"
    "                       object or timeline (.object.gmx, .timeline.gmx or\n"
    "                       PROJECT:NAME); with --as-gml the whole of it as GML\n"
    "  --to-code EVENT      with --object: print the file with EVENT's actions as one\n"
    "                       Execute Code action (EVENT: TYPE:NUMBER as stored, 3:0;\n"
    "                       4:OBJECT, a collision; step:N of a timeline; or all)\n"
    "  --to-actions EVENT   with --object: print the file with EVENT's code actions\n"
    "                       turned into the library actions their code is\n"
    "  --reset-settings     forget what the window kept (size, zoom, theme, recent files)\n"
    "\n"
    "ACTION is an id (305) or a name as on its tile (\"Move Free\", any case).\n"
    "Options of --emit, applied in order:\n"
    "  --set FIELD=TEXT     type TEXT into a field; in a choice field, the entry it names\n"
    "  --choose FIELD=ENTRY pick a menu entry by its text, or #N counted from 0\n"
    "  --color FIELD=VALUE  set a colour: decimal or 0x-hex (red in the low byte), c_red,\n"
    "                       make_color_rgb(R, G, B)\n"
    "  --font NAME,SIZE     confirm the font chooser with NAME and SIZE\n"
    "  --toggle N           switch direction toggle N (1..9) on\n"
    "  --other              Applies to: Other\n"
    "  --object NAME        Applies to: Object: NAME\n"
    "  --relative           switch Relative on\n"
    "  --not                switch the negation on\n"
    "FIELD is a field's label (without blanks around it and without its colon, any case) or its\n"
    "position among the action's fields, counted from 1.\n"
    "PROJECT is a NAME.project.gmx, a folder holding one, a .gmk or a .gm81.\n";

// Every problem with the command line ends the run with this: one line on stderr, exit 2.
struct UsageError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The longest line --styles takes, as the editor's largest document: the report holds one line
// (and one style per byte of it) at a time, so this bounds its memory whatever the file.
constexpr std::size_t max_line_bytes = std::size_t(1) << 29;

[[noreturn]] void output_failed(const Output &out)
{
    throw UsageError("cannot write the output: " + out.error());
}

void write_or_throw(Output &out, std::string_view text)
{
    if (!out.write(text))
        output_failed(out);
}

// A file --styles reads: regular files only (platform::InputFile says why).
class InputFile
{
public:
    explicit InputFile(const std::string &path)
    {
        std::string error;
        if (!file_.open(path, error))
            throw UsageError(error);
    }

    // The next bytes into `buffer`; 0 at the end.
    std::size_t read(char *buffer, std::size_t size)
    {
        std::string error;
        const std::optional<std::size_t> got = file_.read(buffer, size, error);
        if (!got)
            throw UsageError(error);
        return *got;
    }

private:
    platform::InputFile file_;
};

template <typename Number> bool parse_number(std::string_view text, Number &value)
{
    const char *end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && ptr == end;
}

const char *kind_name(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Text:
        return "text";
    case FieldKind::Choice:
        return "choice";
    case FieldKind::Color:
        return "color";
    case FieldKind::Font:
        return "font";
    }
    return "";
}

// A field as messages name it: its label without the blanks around it and its colon.
std::string field_name(const Field &field)
{
    return std::string(actions::field_label(field.label));
}

const Action &action_named(std::string_view name)
{
    const Action *action = actions::find_action(name);
    if (!action)
        throw UsageError("unknown action: " + std::string(name));
    return *action;
}

// Resolves FIELD (label or 1-based position) to an index into action.fields.
int field_index(const Action &action, std::string_view name)
{
    int position = 0;
    if (parse_number(name, position)) {
        if (position >= 1 && position <= static_cast<int>(action.fields.size()))
            return position - 1;
    } else {
        const std::string key = field_key(name);
        for (std::size_t i = 0; i < action.fields.size(); ++i)
            if (field_key(action.fields[i].label) == key)
                return static_cast<int>(i);
    }
    throw UsageError("unknown field of " + action.name + ": " + std::string(name));
}

// Splits "FIELD=TEXT" at the first "=" and resolves FIELD, which must be of one of `kinds`.
std::pair<int, std::string> field_assignment(const Action &action, const std::string &option,
                                             std::string_view argument,
                                             std::initializer_list<FieldKind> kinds)
{
    const auto equals = argument.find('=');
    if (equals == std::string_view::npos)
        throw UsageError(option + " needs FIELD=VALUE, got: " + std::string(argument));
    const int index = field_index(action, argument.substr(0, equals));
    const Field &field = action.fields[index];
    if (std::find(kinds.begin(), kinds.end(), field.kind) == kinds.end())
        throw UsageError(option + " does not apply to the " + kind_name(field.kind) + " field " +
                         field_name(field));
    return {index, std::string(argument.substr(equals + 1))};
}

int entry_index(const Field &field, std::string_view entry)
{
    int number = 0;
    if (entry.size() > 1 && entry.front() == '#' && parse_number(entry.substr(1), number) &&
        number >= 0 && number < static_cast<int>(field.entries.size()))
        return number;
    for (std::size_t i = 0; i < field.entries.size(); ++i)
        if (field.entries[i] == entry)
            return static_cast<int>(i);
    throw UsageError("unknown entry of " + field_name(field) + ": " + std::string(entry));
}

// As a colour field reads GML colour text back.
std::uint32_t color_value(std::string_view text)
{
    if (const auto color = gml::parse_color_text(text))
        return *color;
    throw UsageError("not a colour (0..0xFFFFFF, 0x-hex, a c_ constant or "
                     "make_color_rgb(R, G, B)): " +
                     std::string(text));
}

std::string list_actions()
{
    std::string out;
    for (const Action &action : actions::all_actions()) {
        const actions::Page *page = actions::page_of(action.id);
        out += std::to_string(action.id) + '\t' + (page ? page->tab : "") + '\t' + action.name +
               '\t' + (action.kind == actions::Kind::Direct ? "direct" : "dialog") + '\n';
    }
    return out;
}

std::string describe(const Action &action)
{
    std::string out;
    for (std::size_t i = 0; i < action.fields.size(); ++i) {
        const Field &field = action.fields[i];
        out += std::to_string(i + 1) + '\t' + field.label + '\t' + kind_name(field.kind) + '\t';
        switch (field.kind) {
        case FieldKind::Text:
            out += field.default_text;
            break;
        case FieldKind::Choice:
            out += field.default_text + '\t';
            for (std::size_t e = 0; e < field.entries.size(); ++e)
                out += (e ? "|" : "") + field.entries[e];
            break;
        case FieldKind::Color:
            out += gml::color_text(field.default_color);
            break;
        case FieldKind::Font:
            out += field.default_font_name + ',' + std::to_string(field.default_font_size);
            break;
        }
        out += '\n';
    }
    return out;
}

std::string emit_command(const std::vector<std::string> &args)
{
    if (args.size() < 2)
        throw UsageError("--emit needs an action");
    const Action &action = action_named(args[1]);
    const bool direct = action.kind == actions::Kind::Direct;
    Values values = actions::default_values(action);

    auto argument_of = [&](std::size_t &i) -> const std::string & {
        if (i + 1 >= args.size())
            throw UsageError(args[i] + " needs an argument");
        return args[++i];
    };
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string &option = args[i];
        if (option == "--set") {
            auto [field, text] = field_assignment(action, option, argument_of(i),
                                                  {FieldKind::Text, FieldKind::Choice});
            // A choice field takes a typed text as the dialog does: the entry it names, or none.
            if (!actions::type_text(action, values, field, text))
                throw UsageError(field_name(action.fields[field]) + " is a menu: use --choose");
        } else if (option == "--choose") {
            auto [field, entry] =
                field_assignment(action, option, argument_of(i), {FieldKind::Choice});
            actions::choose(action, values, field, entry_index(action.fields[field], entry));
        } else if (option == "--color") {
            auto [field, text] =
                field_assignment(action, option, argument_of(i), {FieldKind::Color});
            values.fields[field].color = color_value(text);
        } else if (option == "--font") {
            const std::string &name_and_size = argument_of(i);
            auto font_field =
                std::find_if(action.fields.begin(), action.fields.end(),
                             [](const Field &f) { return f.kind == FieldKind::Font; });
            if (font_field == action.fields.end())
                throw UsageError(action.name + " has no font field");
            const auto comma = name_and_size.rfind(',');
            int size = 0;
            if (comma == std::string::npos ||
                !parse_number(std::string_view(name_and_size).substr(comma + 1), size))
                throw UsageError("--font needs NAME,SIZE, got: " + name_and_size);
            auto &value = values.fields[font_field - action.fields.begin()];
            value.text = name_and_size.substr(0, comma);
            value.index = size;
        } else if (option == "--toggle") {
            const std::string &number = argument_of(i);
            int n = 0;
            if (!action.direction_toggles)
                throw UsageError(action.name + " has no direction toggles");
            if (!parse_number(std::string_view(number), n) || n < 1 || n > 9)
                throw UsageError("--toggle needs a number from 1 to 9, got: " + number);
            values.toggles[n - 1] = true;
        } else if (option == "--other" || option == "--object") {
            if (direct || !action.applies)
                throw UsageError(action.name + " does not offer Applies to");
            values.applies_to = option == "--other" ? AppliesTo::Other : AppliesTo::Object;
            values.object_name = option == "--other" ? std::string() : argument_of(i);
        } else if (option == "--relative") {
            if (direct || !action.relative)
                throw UsageError(action.name + " does not offer Relative");
            values.relative = true;
        } else if (option == "--not") {
            if (direct || !action.negatable)
                throw UsageError(action.name + " has no negated form");
            values.negated = true;
        } else {
            throw UsageError("unknown option: " + option);
        }
    }
    return actions::emit_gml(action, values);
}

void styles(const std::vector<std::string> &args, Output &out)
{
    if (args.size() != 2)
        throw UsageError("--styles needs exactly one FILE");
    InputFile file(args[1]);
    gml::StyleReporter reporter([&](std::string_view piece) { return out.write(piece); });
    std::string buffer(std::size_t(64) << 10, '\0');
    while (const std::size_t got = file.read(buffer.data(), buffer.size())) {
        if (!reporter.feed(std::string_view(buffer.data(), got)))
            output_failed(out);
        if (reporter.pending_line_bytes() > max_line_bytes)
            throw UsageError(args[1] + " has a line longer than " +
                             std::to_string(max_line_bytes >> 20) + " MB");
    }
    if (!reporter.finish())
        output_failed(out);
}

void report(Output &err, const std::string &problem)
{
    std::string line = "tessavo: " + problem;
    // The message quotes user input; keep it to the one line callers expect.
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    line += '\n';
    err.write(line);
    err.flush();
}

// The whole of a file --check reads, with the same refusals as --styles (regular files only).
std::string read_whole_file(const std::string &path)
{
    std::string error;
    std::optional<std::string> text = platform::read_file(path, max_line_bytes, error);
    if (!text)
        throw UsageError(error);
    return std::move(*text);
}

// Like a compiler: FILE:LINE:COL: message per error. Every file is checked even when one cannot
// be read, so a CI log shows all problems at once; a read error still decides the exit code.
int check(const std::vector<std::string> &args, Output &out, Output &err)
{
    gml::CheckOptions options;
    bool dialect_given = false;
    std::vector<std::string> files;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] != "--dialect") {
            files.push_back(args[i]);
            continue;
        }
        if (++i == args.size() || !gml::parse_dialect(args[i], options.dialect))
            throw UsageError("--dialect needs gm8 or gms1");
        dialect_given = true;
    }
    if (files.empty())
        throw UsageError("--check needs at least one FILE");
    bool unreadable = false, errors = false;
    for (const std::string &file : files) {
        if (is_project(file)) {
            const auto checked = check_project(file, options, dialect_given, out, err);
            if (!checked)
                output_failed(out);
            unreadable |= checked->unreadable;
            errors |= checked->errors;
            continue;
        }
        std::string text;
        try {
            text = read_whole_file(file);
        } catch (const UsageError &error) {
            report(err, error.what());
            unreadable = true;
            continue;
        }
        for (const gml::Diagnostic &d : gml::check_gml(text, options)) {
            write_or_throw(out, file + ':' + std::to_string(d.line) + ':' +
                                    std::to_string(d.column) + ": " + d.message + '\n');
            errors = true;
        }
    }
    return unreadable ? 2 : errors ? 1 : 0;
}

// The command with its options after it. --dialect belongs to --check but may stand before it
// too, as options do: those in front go to the check, first, so the last one given still wins.
std::vector<std::string> command_first(const std::vector<std::string> &args)
{
    std::size_t command = 0;
    gml::Dialect dialect = gml::Dialect::gm8;
    while (command < args.size() && args[command] == "--dialect") {
        if (command + 1 == args.size() || !gml::parse_dialect(args[command + 1], dialect))
            throw UsageError("--dialect needs gm8 or gms1");
        command += 2;
    }
    if (command == 0)
        return args;
    if (command == args.size() || args[command] != "--check")
        throw UsageError("--dialect goes with --check (see tessavo --help)");
    std::vector<std::string> reordered = {args[command]};
    reordered.insert(reordered.end(), args.begin(), args.begin() + std::ptrdiff_t(command));
    reordered.insert(reordered.end(), args.begin() + std::ptrdiff_t(command) + 1, args.end());
    return reordered;
}

} // namespace

bool wants_cli(const std::vector<std::string> &args)
{
    return !args.empty() && args[0].size() > 1 && args[0][0] == '-';
}

int run(const std::vector<std::string> &given, Output &out, Output &err)
{
    try {
        if (given.empty())
            throw UsageError("no option given (see tessavo --help)");
        const std::vector<std::string> args = command_first(given);
        const std::string &command = args[0];
        auto only = [&](std::size_t count) {
            if (args.size() != count)
                throw UsageError(command + ": unexpected argument " + args[count]);
        };
        if (command == "--list") {
            only(1);
            write_or_throw(out, list_actions());
        } else if (command == "--describe") {
            if (args.size() < 2)
                throw UsageError("--describe needs an action");
            only(2);
            write_or_throw(out, describe(action_named(args[1])));
        } else if (command == "--emit") {
            write_or_throw(out, emit_command(args));
        } else if (command == "--styles") {
            styles(args, out);
        } else if (command == "--check") {
            const int code = check(args, out, err);
            if (!out.flush())
                output_failed(out);
            return code;
        } else if (command == "--format") {
            return format_command(args, out, err);
        } else if (command == "--actions") {
            if (args.size() < 2)
                throw UsageError("--actions needs a FILE");
            only(2);
            if (!report_actions(read_whole_file(args[1]), out))
                output_failed(out);
        } else if (command == "--resources") {
            if (args.size() < 2)
                throw UsageError("--resources needs a PROJECT");
            only(2);
            std::string error;
            if (!list_resources(args[1], out, err, error))
                throw UsageError(error);
        } else if (command == "--object" && wants_object_edit(args)) {
            const int code = object_edit_command(args, out, err);
            if (!out.flush())
                output_failed(out);
            return code;
        } else if (command == "--object") {
            std::string error;
            if (!object_command(args, out, error))
                throw UsageError(error);
        } else if (command == "--help" || command == "-h") {
            only(1);
            write_or_throw(out, usage_text);
        } else if (command == "--version") {
            only(1);
            write_or_throw(out, "tessavo 1.0\n");
        } else {
            throw UsageError("unknown option: " + command + " (see tessavo --help)");
        }
        if (!out.flush())
            output_failed(out);
        return 0;
    } catch (const UsageError &error) {
        report(err, error.what());
    } catch (const std::bad_alloc &) {
        report(err, "not enough memory");
    }
    // What was written before the error goes out first, if it can.
    out.flush();
    return 2;
}

Result run(const std::vector<std::string> &args)
{
    StringOutput out, err;
    Result result;
    result.exit_code = run(args, out, err);
    result.out = std::move(out.text());
    result.err = std::move(err.text());
    return result;
}

} // namespace tessavo::cli
