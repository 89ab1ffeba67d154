// tessavo --object FILE --to-code EVENT | --to-actions EVENT: golden files beside the fixtures,
// the file never changed, and what cannot be converted said on the error output.

#include "cli/cli.h"

#include "../sourcefiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using tessavo::cli::Result;
using tessavo::cli::run;

namespace {

using tessavo::test::slurp;
using tessavo::test::source_dir;

const std::string fixtures = source_dir() + "/tests/data/objects/";

} // namespace

TEST(ObjectEdit, Golden)
{
    const std::string code = fixtures + "obj_convert.object.gmx";
    const std::string actions = fixtures + "obj_convert.to-actions.gmx";
    const std::string before = slurp(code);

    // Two of its code actions are split, one is no action at all: noted, exit code 1.
    Result r = run({"--object", code, "--to-actions", "all"});
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_EQ(r.out, slurp(actions));
    EXPECT_NE(r.err.find("Alarm 0: action 1 split: line 2 of its code stay code"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(slurp(code), before);

    // And back: the code form, byte for byte.
    r = run({"--object", actions, "--to-code", "all"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, before);

    // One event; an event holding one code action already is written unchanged.
    r = run({"--object", actions, "--to-code", "2:0"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out.find("<string>alarm[0] = 30;\nshow_debug_message(\"ring\");\nscore += 10;\n"
                         "</string>") != std::string::npos,
              true);
    for (const char *event : {"3:0", "4:obj_wall"}) {
        r = run({"--object", code, "--to-code", event});
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.out, before) << event;
    }
    const std::string timeline = fixtures + "tl_moves.timeline.gmx";
    r = run({"--object", timeline, "--to-code", "step:30"});
    EXPECT_EQ(r.out, slurp(timeline));
    r = run({"--object", timeline, "--to-code", "step:0"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("<string>action_move(\"111101111\", 2);\nrepeat(2)\n{\nx += 1;\n}\n"
                         "</string>"),
              std::string::npos)
        << r.out;
}

// As GameMaker writes on Windows: the same conversions, every line end a CRLF.
TEST(ObjectEdit, WindowsLineEnds)
{
    auto crlf = [](const std::string &text) {
        std::string out;
        for (const char c : text)
            out += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return out;
    };
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tessavo-crlf-" + std::to_string(std::rand()));
    std::filesystem::create_directories(dir);
    const std::string code = (dir / "obj_convert.object.gmx").string();
    const std::string actions = (dir / "obj_convert.to-actions.gmx").string();
    std::ofstream(code, std::ios::binary) << crlf(slurp(fixtures + "obj_convert.object.gmx"));
    std::ofstream(actions, std::ios::binary)
        << crlf(slurp(fixtures + "obj_convert.to-actions.gmx"));
    EXPECT_EQ(run({"--object", code, "--to-actions", "all"}).out, slurp(actions));
    EXPECT_EQ(run({"--object", actions, "--to-code", "all"}).out, slurp(code));
    std::filesystem::remove_all(dir);
}

TEST(ObjectEdit, Refusals)
{
    const std::string everything = fixtures + "obj_everything.object.gmx";
    // Left as it is, and said why.
    Result r = run({"--object", everything, "--to-code", "8:64"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, slurp(everything));
    EXPECT_NE(r.err.find("Draw GUI: left as it is"), std::string::npos) << r.err;

    struct Case
    {
        std::vector<std::string> args;
        const char *error;
    };
    const std::vector<Case> cases = {
        {{"--object", everything, "--to-code", "9:9"}, "has no event 9:9"},
        {{"--object", everything, "--to-code", "step"}, "EVENT is TYPE:NUMBER"},
        {{"--object", everything, "--to-actions"}, "needs an EVENT"},
        {{"--object", everything, "--to-code", "all", "--to-actions", "all"}, "one of"},
        {{"--object", fixtures + "tl_moves.timeline.gmx", "--to-code", "3:0"}, "step:N"},
    };
    for (const Case &c : cases) {
        r = run(c.args);
        EXPECT_EQ(r.exit_code, 2) << c.error;
        EXPECT_TRUE(r.out.empty()) << c.error;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
}
