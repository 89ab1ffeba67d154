// The command line: parsing, output format and errors.

#include "cli/cli.h"
#include "gml/stylereport.h"

#include <gtest/gtest.h>

// FIFOs, a child process and a shell: the tests of them are POSIX's (the Windows build runs the
// program itself from tests/commandline).
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

using tessavo::cli::Result;
using tessavo::cli::run;

namespace {

struct Case
{
    const char *what;
    std::vector<std::string> args;
    const char *out; // exact stdout on success
};

const Case emits[] = {
    {"id", {"--emit", "1"}, "motion_set(0, 0);\n"},
    {"name in any case", {"--emit", "move free"}, "motion_set(0, 0);\n"},
    {"set by label", {"--emit", "Move Free", "--set", "direction=90"}, "motion_set(90, 0);\n"},
    {"set by label with odd case and colon",
     {"--emit", "1", "--set", "SPEED:=4"},
     "motion_set(0, 4);\n"},
    {"set by position", {"--emit", "1", "--set", "2=4"}, "motion_set(0, 4);\n"},
    {"set splits at the first =", {"--emit", "1", "--set", "1=a=b"}, "motion_set(a=b, 0);\n"},
    {"set empty", {"--emit", "3", "--set", "hor. speed="}, "hspeed = ;\n"},
    {"later option on the same field wins",
     {"--emit", "1", "--set", "speed=1", "--set", "speed=2"},
     "motion_set(0, 2);\n"},
    {"toggles and relative",
     {"--emit", "Move Fixed", "--toggle", "6", "--set", "speed=4", "--relative"},
     "action_move(\"000001000\", 4+speed);\n"},
    {"toggle repeated",
     {"--emit", "0", "--toggle", "1", "--toggle", "9", "--toggle", "1"},
     "action_move(\"100000001\", 0);\n"},
    {"other", {"--emit", "6", "--other"}, "with(other) hspeed =- hspeed;\n"},
    {"object",
     {"--emit", "5", "--object", "wall"},
     "with(wall) {\ngravity = 0;\ngravity_direction = 0;\n}\n"},
    {"object with empty name", {"--emit", "1", "--object", ""}, "with() motion_set(0, 0);\n"},
    // A colour as the dialog's field reads it back: numbers, constants, make_color_rgb.
    {"colour by number",
     {"--emit", "611", "--color", "color=0x40A0FF"},
     "draw_set_color(c_orange);\n"},
    {"colour by constant",
     {"--emit", "611", "--color", "color=c_ltgray"},
     "draw_set_color(c_silver);\n"},
    {"colour by make_color_rgb",
     {"--emit", "611", "--color", "color=make_color_rgb(1, 2, 3)"},
     "draw_set_color(197121);\n"},
    {"choose by text",
     {"--emit", "Wrap Screen", "--choose", "direction=in both directions"},
     "move_wrap(1, 1, 0);\n"},
    {"choose by number", {"--emit", "13", "--choose", "direction=#1"}, "move_wrap(0, 1, 0);\n"},
    {"typing over a choice selects the entry typed",
     {"--emit", "13", "--choose", "1=vertical", "--set", "1=horizontal"},
     "move_wrap(1, 0, 0);\n"},
    {"typing the start of an entry in any case",
     {"--emit", "Test Variable", "--set", "variable=hp", "--set", "operation=LARGER"},
     "if hp > 0\n"},
    {"hidden choice field by label",
     {"--emit", "Set Path", "--choose", "relative=absolute", "--choose", "at end=reverse"},
     "path_start(No path, 0, 3, 1);\n"},
    {"label with leading blanks",
     {"--emit", "21", "--choose", "avoid=all instances"},
     "mp_potential_step(0, 0, 0, true);\n"},
};

TEST(Cli, EmitsExactText)
{
    for (const Case &c : emits) {
        const Result r = run(c.args);
        EXPECT_EQ(r.exit_code, 0) << c.what << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.what;
        EXPECT_EQ(r.err, "") << c.what;
    }
}

struct Failure
{
    const char *what;
    std::vector<std::string> args;
    const char *mentions; // the stderr line names the problem
};

const Failure failures[] = {
    {"unknown action", {"--emit", "Fly Away"}, "Fly Away"},
    {"unknown id", {"--emit", "99"}, "99"},
    {"missing action", {"--emit"}, "action"},
    {"unknown field", {"--emit", "1", "--set", "height=3"}, "height"},
    {"field position 0", {"--emit", "1", "--set", "0=3"}, "0"},
    {"field position past the end", {"--emit", "1", "--set", "3=3"}, "3"},
    {"set without =", {"--emit", "1", "--set", "speed"}, "FIELD=VALUE"},
    {"set without argument", {"--emit", "1", "--set"}, "--set"},
    {"unknown entry", {"--emit", "13", "--choose", "direction=diagonal"}, "diagonal"},
    {"unknown entry names the field once",
     {"--emit", "Test Variable", "--choose", "operation=bigger"},
     "unknown entry of operation: bigger"},
    {"set on a menu with no entry of that text",
     {"--emit", "Test Variable", "--set", "operation=bigger"},
     "operation is a menu: use --choose"},
    {"set on a menu with the start of several entries",
     {"--emit", "Create Effect", "--set", "type=s"},
     "type is a menu: use --choose"},
    {"entry number out of range", {"--emit", "13", "--choose", "direction=#3"}, "#3"},
    {"choose on a text field", {"--emit", "1", "--choose", "speed=#0"}, "text field"},
    {"colour on a text field", {"--emit", "1", "--color", "speed=255"}, "text field"},
    {"not a colour", {"--emit", "611", "--color", "color=c_bogus"}, "not a colour"},
    {"colour out of range", {"--emit", "611", "--color", "color=0x1000000"}, "not a colour"},
    {"font without a font field", {"--emit", "1", "--font", "Arial,10"}, "font"},
    {"toggle without toggles", {"--emit", "1", "--toggle", "3"}, "toggles"},
    {"toggle out of range", {"--emit", "0", "--toggle", "10"}, "10"},
    {"relative where hidden", {"--emit", "Bounce", "--relative"}, "Relative"},
    {"not without negation", {"--emit", "1", "--not"}, "negated"},
    {"object without name", {"--emit", "1", "--object"}, "--object"},
    {"unknown emit option", {"--emit", "1", "--fast"}, "--fast"},
    {"unknown command", {"--frobnicate"}, "--frobnicate"},
    {"describe unknown", {"--describe", "nothing"}, "nothing"},
    {"list with extra argument", {"--list", "x"}, "x"},
    {"help with extra argument", {"--help", "x"}, "unexpected argument x"},
    {"version with extra argument", {"--version", "--list"}, "unexpected argument --list"},
    {"nothing at all", {}, "--help"},
    {"newline in input stays on one line", {"--emit", "a\nb"}, "a b"},
    {"styles of a missing file",
     {"--styles", "/nonexistent/file.gml"},
     "/nonexistent/file.gml: No such file or directory"},
    {"styles of a directory", {"--styles", "/"}, "directory"},
    {"check without a file", {"--check"}, "--check"},
    {"check of a missing file", {"--check", "/nonexistent/file.gml"}, "/nonexistent/file.gml"},
    {"check with an unknown dialect", {"--check", "--dialect", "gm7", "a.gml"}, "gm8 or gms1"},
    {"check with a dialect and no name", {"--check", "a.gml", "--dialect"}, "gm8 or gms1"},
    {"check with a dialect but no file", {"--check", "--dialect", "gms1"}, "FILE"},
    {"a dialect before check but no file", {"--dialect", "gms1", "--check"}, "FILE"},
    {"an unknown dialect before check", {"--dialect", "gm7", "--check", "a.gml"}, "gm8 or gms1"},
    {"a dialect before check without its name", {"--dialect", "--check", "a.gml"}, "gm8 or gms1"},
    {"a dialect alone", {"--dialect", "gms1"}, "--dialect goes with --check"},
    {"a dialect alone without its name", {"--dialect"}, "gm8 or gms1"},
    {"a dialect before another command", {"--dialect", "gms1", "--list"}, "goes with --check"},
    {"styles without a file", {"--styles"}, "FILE"},
    {"styles of a name too long", {"--styles", std::string(5000, 'a')}, "File name too long"},
    // Endless: the report must refuse them rather than read without end.
    {"styles of /dev/zero", {"--styles", "/dev/zero"}, "/dev/zero is not a regular file"},
    {"styles of a name with a NUL", {"--styles", std::string("a\0b", 3)}, "NUL"},
    // A regular file that fails on the first read.
    {"styles of /proc/self/mem", {"--styles", "/proc/self/mem"}, "cannot read /proc/self/mem: "},
};

TEST(Cli, ErrorsAreOneLineOnStderrAndExit2)
{
    for (const Failure &f : failures) {
        const Result r = run(f.args);
        EXPECT_EQ(r.exit_code, 2) << f.what;
        EXPECT_EQ(r.out, "") << f.what;
        ASSERT_FALSE(r.err.empty()) << f.what;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << f.what << ": " << r.err;
        EXPECT_NE(r.err.find(f.mentions), std::string::npos) << f.what << ": " << r.err;
    }
}

#ifndef _WIN32
// Files that are not plain files, made for the test: a symlink loop, a FIFO nobody writes to
// (opening it for reading would wait for a writer for ever) and one fed by an endless writer.
TEST(Cli, StylesRefusesFilesWithoutAnEnd)
{
    const std::filesystem::path dir = testing::TempDir() + "cli-special";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::create_symlink(dir / "loop-b", dir / "loop-a");
    std::filesystem::create_symlink(dir / "loop-a", dir / "loop-b");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir / "fed").c_str(), 0600), 0);
    // The writer is a child that writes "y\n" until the pipe closes.
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        const int fd = ::open((dir / "fed").c_str(), O_WRONLY);
        while (fd >= 0 && ::write(fd, "y\n", 2) == 2) {
        }
        ::_exit(0);
    }
    const struct
    {
        const char *what;
        std::filesystem::path file;
        const char *mentions;
    } cases[] = {
        {"symlink loop", dir / "loop-a", "Too many levels of symbolic links"},
        {"FIFO without a writer", dir / "fifo", "is not a regular file"},
        {"FIFO fed without end", dir / "fed", "is not a regular file"},
    };
    for (const auto &c : cases) {
        const Result r = run({"--styles", c.file.string()});
        EXPECT_EQ(r.exit_code, 2) << c.what;
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.what << ": " << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.what;
    }
    // Let the writer's open return, then end it.
    const int reader = ::open((dir / "fed").c_str(), O_RDONLY | O_NONBLOCK);
    if (reader >= 0)
        ::close(reader);
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    std::filesystem::remove_all(dir);
}
#endif

// An output that takes `room` bytes and then fails as a full disk does, noting each write.
class SmallOutput : public tessavo::cli::Output
{
public:
    explicit SmallOutput(std::size_t room) : room_(room) {}
    bool write(std::string_view text) override
    {
        largest_write = std::max(largest_write, text.size());
        if (text.size() > room_)
            return false;
        room_ -= text.size();
        written.append(text);
        return true;
    }
    std::string error() const override { return "No space left on device"; }
    std::string written;
    std::size_t largest_write = 0;

private:
    std::size_t room_;
};

// The report of a file is written while the file is read, in pieces of bounded size, even for one
// long line of brackets whose report is ten times the file; a failed write ends the run.
TEST(Cli, StylesStreamsItsReport)
{
    const std::string path = testing::TempDir() + "brackets.gml";
    std::string text(3 << 20, '(');
    text += "\r\nx = 1;\n";
    std::ofstream(path, std::ios::binary) << text;
    const std::string expected = tessavo::gml::style_report(text);
    ASSERT_GT(expected.size(), 10 * text.size());

    SmallOutput out(std::size_t(-1)), err(std::size_t(-1));
    EXPECT_EQ(tessavo::cli::run({"--styles", path}, out, err), 0) << err.written;
    EXPECT_TRUE(out.written == expected) << "the streamed report differs from the whole one";
    EXPECT_LE(out.largest_write, std::size_t(128) << 10);

    SmallOutput full(1000), full_err(std::size_t(-1));
    EXPECT_EQ(tessavo::cli::run({"--styles", path}, full, full_err), 2);
    EXPECT_EQ(full_err.written, "tessavo: cannot write the output: No space left on device\n");
    std::remove(path.c_str());
}

// Cut anywhere, including between "\r" and "\n" and inside a character, a text reports the same.
TEST(Cli, StyleReportIsTheSameInPieces)
{
    const std::string text = "if (a) {\r\n\t/* \xC3\xA9 */ x = \"\xE2\x82\xAC\";\r\r\n}\r\n[\n\r";
    const std::string whole = tessavo::gml::style_report(text);
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        std::string out;
        tessavo::gml::StyleReporter reporter([&](std::string_view piece) {
            out.append(piece);
            return true;
        });
        reporter.feed(std::string_view(text).substr(0, cut));
        reporter.feed(std::string_view(text).substr(cut));
        reporter.finish();
        EXPECT_EQ(out, whole) << "cut at " << cut;
    }
}

TEST(Cli, ListDescribeHelpVersion)
{
    const Result list = run({"--list"});
    EXPECT_EQ(list.exit_code, 0);
    EXPECT_EQ(list.out.substr(0, 27), "0\tmove\tMove Fixed\tdialog\n1\t");
    EXPECT_NE(list.out.find("\n12\tmove\tAling to Grid\tdialog\n"), std::string::npos);

    const Result set_path = run({"--describe", "set path"});
    EXPECT_EQ(set_path.exit_code, 0);
    EXPECT_EQ(set_path.out, "1\tpath:\ttext\tNo path\n"
                            "2\tspeed:\ttext\t0\n"
                            "3\tat end:\tchoice\tstop\tstop|continue from start|continue from "
                            "here|reverse\n"
                            "4\trelative:\tchoice\trelative\trelative|absolute\n");
    EXPECT_EQ(run({"--describe", "17"}).out, "");

    EXPECT_NE(run({"--help"}).out.find("--emit ACTION"), std::string::npos);
    EXPECT_EQ(run({"--version"}).out, "tessavo 1.0\n");
}

TEST(Cli, StylesOfAnEmptyFileIsEmpty)
{
    const std::string path = testing::TempDir() + "empty.gml";
    std::fclose(std::fopen(path.c_str(), "w"));
    const Result r = run({"--styles", path});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "");
}

std::string temp_file(const std::string &name, const std::string &text)
{
    const std::string path = testing::TempDir() + name;
    FILE *file = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    return path;
}

TEST(Cli, CheckReportsLikeACompiler)
{
    const std::string good = temp_file("good.gml", "#define scr_a\nreturn argument0 + 1\n");
    const std::string bad = temp_file("bad.gml", "x = 1\nif (hp < \n{\n}\ny = ;\n");
    const std::string empty = temp_file("nothing.gml", "");

    const Result clean = run({"--check", good, empty});
    EXPECT_EQ(clean.exit_code, 0);
    EXPECT_EQ(clean.out, "");
    EXPECT_EQ(clean.err, "");

    const Result errors = run({"--check", good, bad});
    EXPECT_EQ(errors.exit_code, 1);
    EXPECT_EQ(errors.out, bad + ":2:9: expected a value after '<'\n" + bad +
                              ":5:5: expected a value after '=', found ';'\n");
    EXPECT_EQ(errors.err, "");

    // A file that cannot be read decides the exit code, but the others are still checked.
    const Result unreadable = run({"--check", bad, "/nonexistent/x.gml"});
    EXPECT_EQ(unreadable.exit_code, 2);
    EXPECT_NE(unreadable.out.find(bad + ":2:9:"), std::string::npos);
    EXPECT_EQ(unreadable.err,
              "tessavo: cannot read /nonexistent/x.gml: No such file or directory\n");
}

TEST(Cli, CheckReadsTheDialectGiven)
{
    const std::string studio = temp_file("studio.gml", "var i = 0;\nfps = 3;\n");
    const std::string in_gm8 =
        studio +
        ":1:7: GameMaker 8 does not accept a value after var; GameMaker: Studio does "
        "(Edit > GML Dialect)\n" +
        studio + ":2:1: fps is read-only\n";
    const std::string in_gms1 = studio + ":2:1: fps is read-only\n";
    const struct
    {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"--check", studio}, in_gm8},
        {{"--check", "--dialect", "gm8", studio}, in_gm8},
        {{"--check", "--dialect", "gms1", studio}, in_gms1},
        {{"--check", studio, "--dialect", "gms1"}, in_gms1},
        {{"--check", "--dialect", "gm8", "--dialect", "gms1", studio}, in_gms1},
        {{"--dialect", "gms1", "--check", studio}, in_gms1},
        {{"--dialect", "gm8", "--check", studio}, in_gm8},
        // Wherever it stands, the last one given is the one read.
        {{"--dialect", "gms1", "--check", "--dialect", "gm8", studio}, in_gm8},
        {{"--dialect", "gm8", "--dialect", "gms1", "--check", studio}, in_gms1},
        {{"--dialect", "gm8", "--check", studio, "--dialect", "gms1"}, in_gms1},
        // One dialect for every file, between them too.
        {{"--check", studio, "--dialect", "gms1", studio}, in_gms1 + in_gms1},
        {{"--dialect", "gms1", "--check", studio, studio}, in_gms1 + in_gms1},
    };
    for (const auto &c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.out, c.out) << testing::PrintToString(c.args);
        EXPECT_EQ(r.err, "");
    }
}

// Exported scripts as GameMaker: Studio games hold them: '%', the array accessor, and the end of a
// script set aside behind a comment that is never closed.
TEST(Cli, CheckPassesStudioScriptsInTheirDialect)
{
    const std::string scripts = temp_file("studio-scripts.gml", "#define scr_next_state\n"
                                                                "STATE = (STATE + 1) % 4;\n"
                                                                "/* the old way:\n"
                                                                "if (STATE == 3) STATE = 0 else\n"
                                                                "#define scr_fill\n"
                                                                "var a = argument0;\n"
                                                                "a[@ 0] = 1;\n"
                                                                "/*\n");
    const Result studio = run({"--check", "--dialect", "gms1", scripts});
    EXPECT_EQ(studio.exit_code, 0);
    EXPECT_EQ(studio.out, "");
    EXPECT_EQ(studio.err, "");

    const std::string way_out = "; GameMaker: Studio does (Edit > GML Dialect)\n";
    const Result gm8 = run({"--check", "--dialect", "gm8", scripts});
    EXPECT_EQ(gm8.exit_code, 1);
    EXPECT_EQ(gm8.out, scripts + ":2:21: GameMaker 8 does not accept '%' for mod" + way_out +
                           scripts + ":6:7: GameMaker 8 does not accept a value after var" +
                           way_out + scripts +
                           ":7:3: GameMaker 8 does not accept the accessor [@ ]" + way_out);
}

// What a GML project's CI would run over its scripts, in either dialect.
TEST(Cli, CheckPassesOnTheCorpus)
{
    const char *source = std::getenv("TESSAVO_SOURCE_DIR");
    if (!source)
        GTEST_SKIP() << "TESSAVO_SOURCE_DIR not set";
    for (const char *dialect : {"gm8", "gms1"}) {
        std::vector<std::string> args = {"--check", "--dialect", dialect};
        for (const char *name : {"enemies.gml", "inventory.gml", "platformer.gml", "text.gml"})
            args.push_back(std::string(source) + "/tests/data/corpus/" + name);
        const Result r = run(args);
        EXPECT_EQ(r.exit_code, 0) << dialect << "\n" << r.out << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST(Cli, WindowWithoutOptions)
{
    using tessavo::cli::wants_cli;
    EXPECT_FALSE(wants_cli({}));
    EXPECT_FALSE(wants_cli({"script.gml"}));
    EXPECT_TRUE(wants_cli({"--list"}));
}

#ifndef _WIN32
// The real binary prints exactly what run() returns: no added newline, nothing else.
TEST(Cli, BinaryPrintsTheTextUnchanged)
{
    const char *binary = std::getenv("TESSAVO_BINARY");
    if (!binary)
        GTEST_SKIP() << "TESSAVO_BINARY not set";
    const std::string command = std::string(binary) + " --emit 'Reverse Vertical' --other 2>&1";
    std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string output;
    std::array<char, 256> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get()))
        output.append(buffer.data(), n);
    EXPECT_EQ(output, "with(other) vspeed=-vspeed;\n");
}

// A write to stdout that fails (a full disk) is an error, said on stderr, never a success.
TEST(Cli, BinaryReportsAFailedWrite)
{
    const char *binary = std::getenv("TESSAVO_BINARY");
    if (!binary)
        GTEST_SKIP() << "TESSAVO_BINARY not set";
    if (::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    const std::string file = testing::TempDir() + "full.gml";
    std::ofstream(file) << "x = 1;\n";
    for (const std::string &args :
         std::vector<std::string>{"--list", "--version", "--emit 1", "--styles " + file}) {
        const std::string command = std::string(binary) + " " + args + " 2>&1 >/dev/full";
        std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
        ASSERT_TRUE(pipe);
        std::string output;
        std::array<char, 256> buffer{};
        while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get()))
            output.append(buffer.data(), n);
        const int status = pclose(pipe.release());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << args;
        EXPECT_EQ(output, "tessavo: cannot write the output: No space left on device\n") << args;
    }
}
#endif

} // namespace
