// tessavo --actions: the spans of a file that actions write, and the --emit options that write
// each one again.

#include "actions/catalog.h"
#include "actions/emit.h"
#include "cli/cli.h"
#include "cli/readback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using tessavo::cli::Result;
using tessavo::cli::run;

namespace {

std::string temp_file(const std::string &name, const std::string &text)
{
    const std::string path = testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

struct Report
{
    const char *what;
    std::string file;
    std::string out;
};

const Report reports[] = {
    {"one line each", "lives = 3;\ninstance_destroy()\n",
     "1\t405\tSet Lives\t--set 'new lives=3'\n2\t104\tDestroy Instance\t\n"},
    {"a span over lines, with Windows line ends",
     "x = y +\r\nwith(other) {\r\ngravity = 0.5;\r\ngravity_direction = 270;\r\n}\r\n",
     "2-5\t5\tSet Gravity\t--other --set direction=270 --set gravity=0.5\n"},
    {"texts a shell must not take apart",
     "show_message(\"it's $HOME\");\ndraw_text(x, y, \"a  b\"+string(score));\n",
     "1\t208\tDisplay Message\t--set 'message=it'\\''s $HOME'\n"
     "2\t402\tDraw Score\t--set x=x --set y=y --set 'caption=a  b'\n"},
    {"menus, colours and options", "if not (hp < 3)\ndraw_set_color(c_orange);\n",
     "1\t319\tTest Variable\t--not --set variable=hp --set value=3 --choose "
     "'operation=Smaller than'\n"
     "2\t611\tSet Color\t--color color=0x40A0FF\n"},
    {"the last line without a line end", "x += 1;",
     "1\t318\tSet Variable\t--relative --set "
     "variable=x --set value=1\n"},
    {"control bytes escaped, so the row keeps its four columns",
     "show_message(\"a\tb\");\nx = \"it's\t\\\\\";\nshow_message(\"\x1b[1m\x7f\");\n",
     "1\t208\tDisplay Message\t--set $'message=a\\tb'\n"
     "2\t318\tSet Variable\t--set variable=x --set $'value=\"it\\'s\\t\\\\\\\\\"'\n"
     "3\t208\tDisplay Message\t--set $'message=\\x1B[1m\\x7F'\n"},
    {"nothing an action writes", "if (a > b) { c = d; }\n\n", ""},
    {"an empty file", "", ""},
};

TEST(CliActions, ReportsEachSpan)
{
    int n = 0;
    for (const Report &r : reports) {
        const std::string path = temp_file("actions-" + std::to_string(n++) + ".gml", r.file);
        const Result result = run({"--actions", path});
        EXPECT_EQ(result.exit_code, 0) << r.what << ": " << result.err;
        EXPECT_EQ(result.out, r.out) << r.what;
        EXPECT_EQ(result.err, "") << r.what;
    }
}

TEST(CliActions, RefusesWhatCheckRefuses)
{
    const struct
    {
        const char *what;
        std::vector<std::string> args;
        const char *mentions;
    } failures[] = {
        {"no file", {"--actions"}, "--actions needs a FILE"},
        {"two files", {"--actions", "a.gml", "b.gml"}, "unexpected argument b.gml"},
        {"a missing file", {"--actions", "/nonexistent/x.gml"}, "No such file or directory"},
        {"a directory", {"--actions", "/"}, "is a directory"},
        {"a device", {"--actions", "/dev/zero"}, "is not a regular file"},
    };
    for (const auto &f : failures) {
        const Result r = run(f.args);
        EXPECT_EQ(r.exit_code, 2) << f.what;
        EXPECT_EQ(r.out, "") << f.what;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << f.what << ": " << r.err;
        EXPECT_NE(r.err.find(f.mentions), std::string::npos) << f.what << ": " << r.err;
    }
}

std::string output_of(const std::string &command)
{
    std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    if (!pipe)
        return output;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get()))
        output.append(buffer.data(), n);
    return output;
}

// True when the action writes field `f` between the double quotes of a GML string.
bool written_as_string(const tessavo::actions::Action &action, std::size_t f)
{
    tessavo::actions::Values values = tessavo::actions::default_values(action);
    values.fields[f].text = "\x01";
    return emit_gml(action, values).find("\"\x01\"") != std::string::npos;
}

// What a script written by the palettes has in its fields.
struct Texts
{
    const char *string;   // a field written as a GML string
    const char *odd_code; // the other fields, by position
    const char *even_code;
    const char *variable; // a variable the action assigns or tests
    const char *name;     // a resource or a script
    const char *object;   // the object of Applies to
};

// A script written by the palettes, every option on, with `texts` in the fields: every line the
// report gives has four columns and, run through `shell` as `tessavo --emit ID OPTIONS`, writes
// the span's text again.
void expect_spans_written_again(const char *shell, const Texts &texts)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX shells";
#endif
    const char *binary = std::getenv("TESSAVO_BINARY");
    if (!binary)
        GTEST_SKIP() << "TESSAVO_BINARY not set";
    using namespace tessavo::actions;
    std::string script;
    std::size_t pieces = 0;
    for (const Action &action : all_actions()) {
        Values values = default_values(action);
        for (std::size_t f = 0; f < action.fields.size(); ++f) {
            const CodeKind code = action.fields[f].code;
            if (action.fields[f].kind == FieldKind::Text)
                values.fields[f].text = written_as_string(action, f) ? texts.string
                                        : code == CodeKind::Name     ? texts.name
                                        : code == CodeKind::Variable ? texts.variable
                                        : f % 2                      ? texts.odd_code
                                                                     : texts.even_code;
            if (action.fields[f].kind == FieldKind::Choice)
                choose(action, values, int(f), int(action.fields[f].entries.size()) - 1);
            if (action.fields[f].kind == FieldKind::Color)
                values.fields[f].color = 0x123456;
        }
        values.relative = action.relative;
        values.negated = action.negatable;
        if (action.applies && action.kind == Kind::Dialog) {
            values.applies_to = AppliesTo::Object;
            values.object_name = texts.object;
        }
        std::string text = emit_gml(action, values);
        if (text.empty())
            continue;
        if (text.back() != '\n')
            text += '\n';
        ++pieces;
        script += text;
    }
    const std::string path = temp_file("palettes.gml", script);
    const Result report = run({"--actions", path});
    ASSERT_EQ(report.exit_code, 0) << report.err;
    std::istringstream lines(report.out);
    std::string line;
    std::size_t spans = 0;
    std::string rebuilt;
    while (std::getline(lines, line)) {
        ASSERT_EQ(std::count(line.begin(), line.end(), '\t'), 3) << line;
        const auto tab1 = line.find('\t');
        const auto tab2 = line.find('\t', tab1 + 1);
        const auto tab3 = line.find('\t', tab2 + 1);
        const std::string id = line.substr(tab1 + 1, tab2 - tab1 - 1);
        const std::string command =
            temp_file("emit.sh", std::string(binary) + " --emit " + id + " " +
                                     line.substr(tab3 + 1) + " 2>&1\n");
        std::string text = output_of(std::string(shell) + " " + command);
        if (text.empty() || text.back() != '\n')
            text += '\n'; // Set Variable leaves the line end to what follows
        rebuilt += text;
        ++spans;
    }
    EXPECT_EQ(spans, pieces);
    EXPECT_EQ(rebuilt, script);
}

// Texts full of what a shell would take apart, in plain quotes any POSIX shell reads.
TEST(CliActions, OptionsWriteTheSpanAgainThroughAShell)
{
    expect_spans_written_again(
        "sh", {"it's \"$x\" `y`", "\"$HOME\" + a[i]", "b * 2", "v['$x']", "res_b", "obj['x']"});
}

// Tabs and other control bytes in every field, escaped in $'...', which bash reads.
TEST(CliActions, OptionsWithControlBytesWriteTheSpanAgainThroughBash)
{
    expect_spans_written_again("bash", {"it's\t\"$x\"\x1b[0m\\ `y`\x7f", "\"\t$HOME\x01\" + a[i]",
                                        "b\t* 2", "v['\t$x']", "res_b", "obj['\x1b']"});
}

struct Word
{
    const char *what;
    std::string text;
    const char *word;
};

const Word words[] = {
    {"safe as it stands", "speed=4", "speed=4"},
    {"empty", "", "''"},
    {"a blank", "a b", "'a b'"},
    {"a single quote", "it's", "'it'\\''s'"},
    {"what a shell expands", "$x`y`", "'$x`y`'"},
    {"a tab", "a\tb", "$'a\\tb'"},
    {"line ends", "one\r\ntwo\n", "$'one\\r\\ntwo\\n'"},
    {"a quote and a backslash beside a tab", "it's\t\\", "$'it\\'s\\t\\\\'"},
    {"other control bytes in hex, a hex digit after them kept",
     "\x01"
     "a\x1b[0m\x7f\x1f",
     "$'\\x01a\\x1B[0m\\x7F\\x1F'"},
    {"what a shell expands, beside a tab", "$HOME `id` \"x\"\t", "$'$HOME `id` \"x\"\\t'"},
    {"UTF-8 beside a tab", "caf\xc3\xa9\t", "$'caf\xc3\xa9\\t'"},
};

TEST(CliActions, ShellWords)
{
    for (const Word &w : words)
        EXPECT_EQ(tessavo::cli::shell_word(w.text), w.word) << w.what;
}

// Pasted into bash, each word is the text again, byte for byte: every byte a field can hold but
// NUL, which no argument can.
TEST(CliActions, BashReadsTheWordsBack)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX shells";
#endif
    std::vector<std::string> texts;
    for (const Word &w : words)
        texts.push_back(w.text);
    std::string every_byte;
    for (int c = 1; c < 256; ++c)
        every_byte += char(c);
    texts.push_back(every_byte);
    for (const std::string &text : texts) {
        const std::string word = tessavo::cli::shell_word(text);
        const std::string script = temp_file("word.sh", "printf %s " + word + "\n");
        EXPECT_EQ(output_of("LC_ALL=C.UTF-8 bash " + script), text) << word;
    }
}

} // namespace
