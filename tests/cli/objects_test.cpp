// tessavo --object FILE [--as-gml] on fixture objects (golden files beside them), and --check on
// projects whose objects, timelines and rooms hold code.

#include "cli/cli.h"
#include "gml/parser.h"
#include "project/gm8_writer.h"

#include "../sourcefiles.h"

#include <gtest/gtest.h>

#include <algorithm>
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

void spill(const std::string &path, const std::string &text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(Objects, Golden)
{
    for (const char *name : {"obj_everything.object.gmx", "tl_moves.timeline.gmx"}) {
        const std::string file = fixtures + name;
        const std::string base =
            fixtures + std::string(name).substr(0, std::string(name).find('.'));
        const Result listing = run({"--object", file});
        EXPECT_EQ(listing.exit_code, 0) << listing.err;
        EXPECT_EQ(listing.out, slurp(base + ".listing")) << name;
        const Result gml = run({"--object", file, "--as-gml"});
        EXPECT_EQ(gml.exit_code, 0) << gml.err;
        EXPECT_EQ(gml.out, slurp(base + ".gml")) << name;
        // The GML is GML for both dialects, an unclosed comment or string of one action
        // included.
        for (const auto dialect : {tessavo::gml::Dialect::gm8, tessavo::gml::Dialect::gms1}) {
            tessavo::gml::CheckOptions options;
            options.dialect = dialect;
            for (const auto &d : tessavo::gml::check_gml(gml.out, options))
                ADD_FAILURE() << name << ":" << d.line << ":" << d.column << ": " << d.message;
        }
    }
}

TEST(Objects, Refusals)
{
    const std::string bad = testing::TempDir() + "bad.object.gmx";
    spill(bad, "<object><events>");
    const struct
    {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--object"},
         "tessavo: --object needs a FILE (an .object.gmx, a .timeline.gmx or PROJECT:NAME)\n"},
        {{"--object", bad},
         "tessavo: " + bad +
             ": not well-formed XML at byte 15: Start-end tags "
             "mismatch\n"},
        {{"--object", fixtures + "nothing.object.gmx"},
         "tessavo: cannot read " + fixtures +
             "nothing.object.gmx: not an object's file, nor PROJECT:NAME of a project's object\n"},
        {{"--object", source_dir() + "/tests/data/projects/demo.gmx:obj_none"},
         "tessavo: " + source_dir() +
             "/tests/data/projects/demo.gmx has no object or timeline named obj_none\n"},
    };
    for (const auto &c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
}

const char *const code_action = "<action><libid>1</libid><id>603</id><kind>7</kind>"
                                "<exetype>2</exetype><whoName>self</whoName><arguments>"
                                "<argument><kind>1</kind><string>%s</string></argument>"
                                "</arguments></action>";

std::string code(const std::string &text)
{
    std::string xml = code_action;
    return xml.replace(xml.find("%s"), 2, text);
}

TEST(Objects, CheckStudioProject)
{
    const std::string dir = testing::TempDir() + "checked.gmx/";
    spill(dir + "checked.project.gmx",
          "<assets><timelines name=\"timelines\"><timeline>timelines\\tl_a</timeline>"
          "</timelines><objects name=\"objects\"><object>objects\\obj_a</object></objects>"
          "<rooms name=\"rooms\"><room>rooms\\rm_a</room></rooms></assets>");
    spill(dir + "objects/obj_a.object.gmx", "<object><events><event eventtype=\"3\" enumb=\"0\">" +
                                                code("x = 1;") + code("y = (2;") +
                                                "</event></events></object>");
    spill(dir + "timelines/tl_a.timeline.gmx",
          "<timeline><entry><step>4</step><event>" + code("if") + "</event></entry></timeline>");
    spill(dir + "rooms/rm_a.room.gmx",
          "<room><code>a = ;</code><instances><instance objName=\"obj_a\" name=\"inst_1\" "
          "code=\"b = (;\"/></instances></room>");
    const Result r = run({"--check", dir});
    EXPECT_EQ(r.exit_code, 1) << r.err;
    // Paths in messages have the system's separators; the expectations are written with '/'.
    std::string out = r.out, folder = testing::TempDir() + "checked.gmx/";
    std::replace(out.begin(), out.end(), '\\', '/');
    std::replace(folder.begin(), folder.end(), '\\', '/');
    for (const std::string &where :
         {folder + "timelines/tl_a.timeline.gmx (Step 4, action 1):1:",
          folder + "objects/obj_a.object.gmx (Step, action 2):1:",
          folder + "rooms/rm_a.room.gmx (creation code):1:",
          folder + "rooms/rm_a.room.gmx (creation code of instance inst_1):1:"})
        EXPECT_NE(out.find(where), std::string::npos) << where << "\n" << out;
    EXPECT_EQ(out.find("obj_a.object.gmx (Step, action 1)"), std::string::npos) << out;
}

TEST(Objects, CheckGameMaker8Project)
{
    using namespace gm8_writer;
    File f;
    Action good{1, 603, 7, false, false, true, 2, {}, {}, {{1, "x = 1;"}}};
    Action bad{1, 603, 7, false, false, true, 2, {}, {}, {{1, "x = (1;"}}};
    std::array<std::vector<Event>, 12> events;
    events[8] = {{64, {good, bad}}};
    f.kinds[objects] = {Resource("obj_hud", {}, true, object_block("obj_hud", -1, -1, events))};
    f.kinds[rooms] = {Resource("rm_a", {}, true, room_block("rm_a", "score = ;"))};
    const std::string path = testing::TempDir() + "checked.gm81";
    spill(path, write(f).bytes);
    const Result r = run({"--check", path});
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_EQ(r.out.substr(0, (path + ":obj_hud (Draw GUI, action 2):1:").size()),
              path + ":obj_hud (Draw GUI, action 2):1:")
        << r.out;
    EXPECT_NE(r.out.find(path + ":rm_a (creation code):1:"), std::string::npos) << r.out;
    const Result listing = run({"--object", path + ":obj_hud"});
    EXPECT_EQ(listing.out, "Draw GUI\t1\tcode\tExecute Code\nDraw GUI\t2\tcode\tExecute Code\n");
}

} // namespace
