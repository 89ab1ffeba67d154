// tessavo --resources PROJECT and tessavo --check PROJECT, on the Studio fixture and on
// GameMaker 8 files written for the test.

#include "cli/cli.h"
#include "project/gm8_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using tessavo::cli::Result;
using tessavo::cli::run;

namespace {

// A path in a message has the system's separators; the expectations are written with '/'.
std::string with_slashes(std::string text)
{
#ifdef _WIN32
    std::replace(text.begin(), text.end(), '\\', '/');
#endif
    return text;
}

std::string source_dir()
{
    const char *dir = std::getenv("TESSAVO_SOURCE_DIR");
    return dir ? dir : TESSAVO_SOURCE_FALLBACK;
}

const std::string demo = source_dir() + "/tests/data/projects/demo.gmx";

const std::string demo_listing =
    "sound\tsnd_jump\t\tsound/snd_jump.sound.gmx\n"
    "sprite\tspr_player\tCharacters/Heroes\tsprites/spr_player.sprite.gmx\n"
    "sprite\tspr_wall\t\tsprites/spr_wall.sprite.gmx\n"
    "background\tbg_sky\t\tbackground/bg_sky.background.gmx\n"
    "path\tpth_patrol\t\tpaths/pth_patrol.path.gmx\n"
    "script\tscr_move\t\tscripts/scr_move.gml\n"
    "script\tscr_chase\tEnemies\tscripts/scr_chase.gml\n"
    "script\tdraw_healthbar\t\tscripts/draw_healthbar.gml\n"
    "script\tscr_hud\t\tscripts/scr_hud.gml\n"
    "script\tscr_spawn\t\tscripts/scr_spawn.gml\n"
    "shader\tsh_wave\t\tshaders/sh_wave.shader\n"
    "font\tfnt_score\t\tfonts/fnt_score.font.gmx\n"
    "timeline\ttl_intro\t\ttimelines/tl_intro.timeline.gmx\n"
    "object\tobj_player\t\tobjects/obj_player.object.gmx\n"
    "object\tobj_bat\tEnemies\tobjects/obj_bat.object.gmx\n"
    "room\trm_start\t\trooms/rm_start.room.gmx\n"
    "constant\tMAX_SPEED\t\t8\n"
    "constant\tTITLE\t\t\"Demo & more\"\n"
    "constant\tMAX_SPEED\tMobile\t4\n";

// A GameMaker 8 game with a script that calls another by a built-in's name.
std::string game_file(const std::string &name, std::uint32_t version)
{
    using namespace gm8_writer;
    File f;
    f.version = version;
    f.constants = {{"LIVES", "3"}};
    f.kinds[sprites] = {{"spr_ship"}};
    f.kinds[scripts] = {{"scr_fire", "/// scr_fire(speed)\nsound_play(snd_shot, 1);\n"},
                        {"sound_play", "/// sound_play(sound)\nexit"},
                        {"scr_bad", "x = (1;"}};
    f.kinds[objects] = {{"obj_ship"}, {"obj_rock"}};
    f.tree = default_tree(f);
    f.tree[0].children = {{2, 2, 0, "Ships", {{2, 2, 0, "Old", {{3, 2, 0, "spr_ship"}}}}}};
    f.tree[7].children = {{2, 1, 0, "Rocks", {{3, 1, 1, "obj_rock"}}}, {3, 1, 0, "obj_ship"}};
    const std::string path = testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << write(f).bytes;
    return path;
}

const std::string game_listing = "sprite\tspr_ship\tShips/Old\t\n"
                                 "script\tscr_fire\t\t\n"
                                 "script\tsound_play\t\t\n"
                                 "script\tscr_bad\t\t\n"
                                 "object\tobj_rock\tRocks\t\n"
                                 "object\tobj_ship\t\t\n"
                                 "constant\tLIVES\t\t3\n";

TEST(Projects, Resources)
{
    const std::string gmk = game_file("game.gmk", 800), gm81 = game_file("game.gm81", 810);
    const std::string old = testing::TempDir() + "old.gmk";
    std::ofstream(old, std::ios::binary)
        << gm8_writer::plain_u32(1234321) << gm8_writer::plain_u32(701);
    const struct
    {
        const char *what;
        std::vector<std::string> args;
        int exit_code;
        std::string out, err;
    } cases[] = {
        {"a Studio folder",
         {"--resources", demo},
         0,
         demo_listing,
         "tessavo: " + demo + ": object obj_bat: its file objects/obj_bat.object.gmx is missing\n"},
        {"its project file",
         {"--resources", demo + "/demo.project.gmx"},
         0,
         demo_listing,
         "tessavo: " + demo +
             "/demo.project.gmx: object obj_bat: its file objects/obj_bat.object.gmx is missing\n"},
        {"GameMaker 8.0", {"--resources", gmk}, 0, game_listing, ""},
        {"GameMaker 8.1", {"--resources", gm81}, 0, game_listing, ""},
        {"GameMaker 7 refused",
         {"--resources", old},
         2,
         "",
         "tessavo: " + old +
             ": GameMaker 7 files and older cannot be read (version 701 at byte 4): open and "
             "save it in GameMaker 8 first\n"},
        {"a script is not a project",
         {"--resources", demo + "/scripts/scr_move.gml"},
         2,
         "",
         "tessavo: " + demo +
             "/scripts/scr_move.gml is not a project (a .project.gmx, a folder holding one, a "
             ".gmk or a .gm81)\n"},
        {"no project", {"--resources"}, 2, "", "tessavo: --resources needs a PROJECT\n"},
    };
    for (const auto &c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.what;
        EXPECT_EQ(r.out, c.out) << c.what;
        EXPECT_EQ(with_slashes(r.err), with_slashes(c.err)) << c.what;
    }
}

TEST(Projects, Check)
{
    const std::string gm81 = game_file("check.gm81", 810);
    const std::string bad = ":1:7: expected ')' to close the '(' opened on line 1, found ';'\n";
    const std::string hud = demo + "/scripts/scr_hud.gml";
    const std::string unclosed = ":3:42: expected ')' to close the call to draw_text opened on "
                                 "line 3, found ';'\n";
    const struct
    {
        const char *what;
        std::vector<std::string> args;
        int exit_code;
        std::string out;
    } cases[] = {
        // draw_healthbar is one of the project's scripts there, a built-in in the file alone.
        // scr_move counts its arguments, scr_spawn (argument_count, argument[i]) does not. The
        // demo's obj_bat has no file: its code cannot be checked, which makes the exit 2.
        {"the project's own script is not a built-in, and counts its arguments",
         {"--check", demo},
         2,
         hud + unclosed + demo +
             "/scripts/scr_spawn.gml:5:1: scr_move takes 3 arguments (x, y, speed), this call "
             "gives 2\n"},
        {"the same script alone",
         {"--check", hud},
         1,
         hud +
             ":2:1: draw_healthbar takes 11 arguments (x1, y1, x2, y2, amount, backcol, "
             "mincol, maxcol, direction, showback, showborder), this call gives 1\n" +
             hud + unclosed},
        {"GameMaker 8 scripts are named in the file",
         {"--check", gm81},
         1,
         gm81 + ":scr_bad" + bad},
        {"a project among files, dialect first",
         {"--dialect", "gm8", "--check", gm81, demo + "/scripts/scr_move.gml"},
         1,
         gm81 + ":scr_bad" + bad},
    };
    for (const auto &c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.what << r.err;
        EXPECT_EQ(with_slashes(r.out), with_slashes(c.out)) << c.what;
    }
}

} // namespace
