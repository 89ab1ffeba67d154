// The project readers: what they read from Studio folders and GameMaker 8 files, and how they
// refuse damaged ones.

#include "gm8_writer.h"
#include "project/project.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;
using namespace tessavo::project;

namespace {

// A path in a message has the system's separators; the expectations are written with '/'.
std::string with_slashes(std::string text)
{
#ifdef _WIN32
    std::replace(text.begin(), text.end(), '\\', '/');
#endif
    return text;
}

fs::path source_dir()
{
    const char *dir = std::getenv("TESSAVO_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::path(TESSAVO_SOURCE_FALLBACK);
}

fs::path demo()
{
    return source_dir() / "tests/data/projects/demo.gmx";
}

// One line per resource: what a reader got, in a form a table can hold.
std::string summary(const Project &p)
{
    std::string text;
    for (const Resource &r : p.resources) {
        text += std::string(kind_name(r.kind)) + ' ' + r.name;
        for (const std::string &folder : r.folders)
            text += " /" + folder;
        if (!r.arguments.empty()) {
            text += " (";
            for (std::size_t i = 0; i < r.arguments.size(); ++i)
                text += (i ? "," : "") + r.arguments[i];
            text += ')';
        }
        if (!r.note.empty())
            text += " [" + r.note + ']';
        text += '\n';
    }
    for (const Constant &c : p.constants)
        text += "constant " + c.name + '=' + c.value + '\n';
    for (const Configuration &config : p.configurations) {
        text += "config " + config.name;
        for (const Constant &c : config.constants)
            text += ' ' + c.name + '=' + c.value;
        text += config.note.empty() ? "\n" : " [" + config.note + "]\n";
    }
    return text;
}

std::size_t index_of(const Project &p, std::string_view name)
{
    for (std::size_t i = 0; i < p.resources.size(); ++i)
        if (p.resources[i].name == name)
            return i;
    return p.resources.size();
}

TEST(ScriptArguments, FirstLineForms)
{
    const struct
    {
        const char *line;
        std::vector<std::string> arguments;
    } cases[] = {
        {"/// scr_move(x, y, speed)", {"x", "y", "speed"}},
        {"///scr_chase(target)\r", {"target"}},
        {"\xEF\xBB\xBF/// scr_a(a,b)", {"a", "b"}},
        {"/// scr_draw( x , [colour] ) draws it", {"x", "[colour]"}},
        {"/// scr_none()", {}},
        {"/// scr_open(a, b", {}},
        {"// scr_move(x, y)", {}},
        {"/// moves the player (x, y)", {}},
        {"x = 1; /// scr_move(x)", {}},
        {"/// scr_a(a)\n/// scr_b(b)", {"a"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(script_arguments(c.line), c.arguments) << c.line;
}

TEST(Studio1, TheDemoProject)
{
    for (const fs::path &path : {demo(), demo() / "demo.project.gmx"}) {
        const Opened opened = open_project(path);
        ASSERT_TRUE(opened.project) << opened.error;
        EXPECT_EQ(with_slashes(summary(*opened.project)),
                  "sound snd_jump\n"
                  "sprite spr_player /Characters /Heroes\n"
                  "sprite spr_wall\n"
                  "background bg_sky\n"
                  "path pth_patrol\n"
                  "script scr_move (x,y,speed)\n"
                  "script scr_chase /Enemies (target)\n"
                  "script draw_healthbar (amount)\n"
                  "script scr_hud\n"
                  "script scr_spawn (what,...)\n"
                  "shader sh_wave\n"
                  "font fnt_score\n"
                  "timeline tl_intro\n"
                  "object obj_player\n"
                  "object obj_bat /Enemies [its file objects/obj_bat.object.gmx is missing]\n"
                  "room rm_start\n"
                  "constant MAX_SPEED=8\n"
                  "constant TITLE=\"Demo & more\"\n"
                  "config Default\n"
                  "config Mobile MAX_SPEED=4\n")
            << path;
    }
}

TEST(Studio1, ScriptCodeIsReadAsStored)
{
    const Opened opened = open_project(demo());
    ASSERT_TRUE(opened.project);
    const Project &p = *opened.project;
    const std::size_t chase = index_of(p, "scr_chase");
    ASSERT_EQ(p.resources[chase].file, fs::path("scripts") / "scr_chase.gml");
    EXPECT_EQ(script_code(p, chase).text,
              "///scr_chase(target)\r\nif (instance_exists(argument0)) {\r\n"
              "    move_towards_point(argument0.x, argument0.y, MAX_SPEED);\r\n}\r\n");
    EXPECT_EQ(script_code(p, index_of(p, "scr_move")).text->find('\r'), std::string::npos);
    EXPECT_FALSE(script_code(p, index_of(p, "spr_wall")).text);
}

class Scratch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() /
               ("tessavo-project-" + std::to_string(std::rand()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path put(const fs::path &name, const std::string &bytes)
    {
        fs::create_directories((dir_ / name).parent_path());
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return dir_ / name;
    }
    fs::path dir_;
};

TEST_F(Scratch, Studio1OddProjects)
{
    const struct
    {
        const char *what;
        const char *xml;
        const char *summary_or_error; // a summary, or the end of the error
        const char *file = nullptr;   // a file the project holds, empty
    } cases[] = {
        {"paths out of the folder are not followed",
         "<assets><scripts name=\"scripts\"><script>..\\outside.gml</script>"
         "<script>C:\\games\\x.gml</script></scripts></assets>",
         "script outside [its path leaves the project's folder]\n"
         "script x [its path leaves the project's folder]\n"},
        {"unset names and empty leaves are passed over",
         "<assets><sprites name=\"sprites\"><sprite>&lt;undefined&gt;</sprite><sprite> </sprite>"
         "</sprites></assets>",
         ""},
        {"forward slashes and a missing configuration",
         "<assets><Configs name=\"configs\"><Config>Configs/Gone</Config></Configs>"
         "<scripts name=\"scripts\"><script>scripts/a.gml</script></scripts></assets>",
         "script a [its file scripts/a.gml is missing]\n"
         "config Gone [its file Configs/Gone.config.gmx is missing]\n"},
        {"a name in another case than the file's",
         "<assets><scripts name=\"scripts\"><script>Scripts\\Scr_Case.GML</script></scripts>"
         "</assets>",
         "script Scr_Case (a)\n", "scripts/scr_case.gml"},
        {"not XML", "<assets><sprites>", "not well-formed XML at byte 16: Start-end tags mismatch"},
        {"no assets", "<project/>", "is not a GameMaker: Studio project (no <assets>)"},
    };
    for (const auto &c : cases) {
        if (c.file)
            put(c.file, "/// scr_case(a)\n");
        const Opened opened = open_project(put("p.project.gmx", c.xml));
        const std::string got =
            with_slashes(opened.project ? summary(*opened.project) : opened.error);
        if (opened.project)
            EXPECT_EQ(got, c.summary_or_error) << c.what;
        else
            EXPECT_TRUE(got.ends_with(c.summary_or_error)) << c.what << ": " << got;
    }
}

TEST_F(Scratch, FoldersThatAreNotOneProject)
{
    EXPECT_EQ(open_project(dir_).error, dir_.string() + " holds no .project.gmx");
    EXPECT_FALSE(looks_like_project(dir_));
    put("a.project.gmx", "<assets/>");
    EXPECT_TRUE(open_project(dir_).project);
    put("b.project.gmx", "<assets/>");
    EXPECT_EQ(open_project(dir_).error,
              dir_.string() + " holds more than one .project.gmx: name the one to read");
    EXPECT_FALSE(open_project(dir_ / "player.gml").project);
}

// --- GameMaker 8

using gm8_writer::Node;

// A small game: every kind, folders, an empty slot, a constant, two scripts; `accented` is a
// name as the version stores it.
gm8_writer::File game(std::uint32_t version, const std::string &accented)
{
    gm8_writer::File f;
    f.version = version;
    f.constants = {{"MAX_SPEED", "8"}, {"GREETING", "\"" + accented + "\""}};
    f.kinds[gm8_writer::sprites] = {{"spr_player"}, {"spr_gone", "", false}, {"spr_wall"}};
    f.kinds[gm8_writer::sounds] = {{"snd_jump"}};
    f.kinds[gm8_writer::backgrounds] = {{"bg_sky"}};
    f.kinds[gm8_writer::paths] = {{"pth_patrol"}};
    f.kinds[gm8_writer::scripts] = {
        {"scr_move", "/// scr_move(x, y, speed)\r\nx += argument2;\r\n"},
        {"scr_" + accented, "draw_text(0, 0, \"" + accented + "\")"}};
    f.kinds[gm8_writer::fonts] = {{"fnt_score"}};
    f.kinds[gm8_writer::timelines] = {{"tl_intro"}};
    f.kinds[gm8_writer::objects] = {{"obj_player"}, {"obj_bat"}};
    f.kinds[gm8_writer::rooms] = {{"rm_start"}};
    f.tree = gm8_writer::default_tree(f);
    // Sprites: spr_player two folders down, spr_wall at the top; objects: obj_bat in a folder.
    f.tree[0].children = {{2, 2, 0, "Characters", {{2, 2, 0, "Heroes", {{3, 2, 0, "spr_player"}}}}},
                          {3, 2, 2, "spr_wall"}};
    f.tree[7].children = {{3, 1, 0, "obj_player"}, {2, 1, 0, "Enemies", {{3, 1, 1, "obj_bat"}}}};
    return f;
}

TEST(Gm8, ReadsBothVersions)
{
    const struct
    {
        std::uint32_t version;
        Format format;
        std::string stored, read; // an accented name as the file holds it, and as UTF-8
    } cases[] = {
        {800, Format::gm80, "caf\xE9\x80", "caf\xC3\xA9\xE2\x82\xAC"},
        {810, Format::gm81, "caf\xC3\xA9\xE2\x82\xAC", "caf\xC3\xA9\xE2\x82\xAC"},
    };
    for (const auto &c : cases) {
        const Opened opened =
            read_gm8_bytes(gm8_writer::write(game(c.version, c.stored)).bytes, "game.gmk");
        ASSERT_TRUE(opened.project) << opened.error;
        const Project &p = *opened.project;
        EXPECT_EQ(p.format, c.format);
        EXPECT_EQ(summary(p), "sprite spr_player /Characters /Heroes\n"
                              "sprite spr_wall\n"
                              "sound snd_jump\n"
                              "background bg_sky\n"
                              "path pth_patrol\n"
                              "script scr_move (x,y,speed)\n"
                              "script scr_" +
                                  c.read +
                                  "\n"
                                  "font fnt_score\n"
                                  "timeline tl_intro\n"
                                  "object obj_player\n"
                                  "object obj_bat /Enemies\n"
                                  "room rm_start\n"
                                  "constant MAX_SPEED=8\n"
                                  "constant GREETING=\"" +
                                  c.read + "\"\n")
            << c.version;
        EXPECT_EQ(script_code(p, 5).text, "/// scr_move(x, y, speed)\r\nx += argument2;\r\n");
        EXPECT_EQ(script_code(p, 6).text, "draw_text(0, 0, \"" + c.read + "\")");
        EXPECT_TRUE(p.resources[0].file.empty());
    }
}

TEST(Gm8, ASlotOutOfTheTreeIsListedAfterIt)
{
    gm8_writer::File f = game(810, "x");
    f.tree[7].children.pop_back(); // the Enemies folder with obj_bat
    const Opened opened = read_gm8_bytes(gm8_writer::write(f).bytes, "game.gm81");
    ASSERT_TRUE(opened.project) << opened.error;
    EXPECT_TRUE(summary(*opened.project)
                    .ends_with("room rm_start\nobject obj_bat [not in the resource tree]\n"
                               "constant MAX_SPEED=8\nconstant GREETING=\"x\"\n"));
}

// Every error names a place inside the file, its end included.
void expect_place(const std::string &error, std::size_t size, const std::string &what)
{
    std::smatch match;
    ASSERT_TRUE(std::regex_search(error, match, std::regex("at byte ([0-9]+)")))
        << what << ": " << error;
    EXPECT_LE(std::stoul(match[1]), size) << what << ": " << error;
}

TEST(Gm8, EveryCutIsRefusedWithItsPlace)
{
    const std::string whole = gm8_writer::write(game(800, "a")).bytes;
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const Opened opened = read_gm8_bytes(whole.substr(0, size), "g.gmk");
        ASSERT_FALSE(opened.project) << "cut at " << size;
        ASSERT_NE(opened.error.find("cut short in "), std::string::npos) << opened.error;
        expect_place(opened.error, size, "cut at " + std::to_string(size));
    }
}

std::string patched_u32(std::string bytes, std::size_t at, std::uint32_t value)
{
    bytes.replace(at, 4, gm8_writer::plain_u32(value));
    return bytes;
}

TEST(Gm8, DamageNamesThePlace)
{
    const gm8_writer::File f = game(810, "a");
    const gm8_writer::Written w = gm8_writer::write(f);
    // Slot 1 of the fonts holds a block whose name says more than the block holds.
    gm8_writer::File lying = f;
    lying.kinds[gm8_writer::fonts].push_back(
        {"", "", true, gm8_writer::plain_u32(1) + gm8_writer::plain_u32(1000) + "ab"});
    lying.tree[5].children.push_back({3, 9, 1, "fnt_lying"});
    const gm8_writer::Written lied = gm8_writer::write(lying);
    const std::string &b = w.bytes;
    auto at = [&](const char *key) { return w.at.at(key); };
    auto n = [](std::size_t v) { return std::to_string(v); };
    auto left = [&](std::size_t from) { return n(b.size() - from); };
    std::string flipped = b;
    flipped[at("scripts 0") + 4] = static_cast<char>(~flipped[at("scripts 0") + 4]);

    const struct
    {
        const char *what;
        std::string bytes;
        std::string error; // after "g.gm81: "
    } cases[] = {
        {"cut in a slot's length", b.substr(0, at("scripts 1") + 2),
         "cut short in the scripts, slot 1, at byte " + n(at("scripts 1")) +
             " (4 bytes wanted, 2 left)"},
        {"cut in the tree", b.substr(0, at("tree") + 10),
         "cut short in the resource tree at byte " + n(at("tree") + 8) +
             " (4 bytes wanted, 2 left)"},
        {"a count of more constants than bytes", patched_u32(b, at("constants") + 4, 4000000000u),
         "cut short in the constants at byte " + n(at("constants") + 4) +
             " (a count of 4000000000, " + left(at("constants") + 8) + " bytes left)"},
        {"a block longer than the file", patched_u32(b, at("rooms 0"), 0xFFFFFFF0u),
         "cut short in the rooms, slot 0, at byte " + n(at("rooms 0")) +
             " (a block of 4294967280 bytes, " + left(at("rooms 0") + 4) + " left)"},
        {"a text longer than the file", patched_u32(b, at("constants") + 8, 1u << 30),
         "cut short in the constants at byte " + n(at("constants") + 8) +
             " (a text of 1073741824 bytes, " + left(at("constants") + 12) + " left)"},
        {"a name longer than its block", lied.bytes,
         "cut short in the fonts, slot 1, in the block at byte " + n(lied.at.at("fonts 1")) +
             " (inflated byte 8: its data ends there)"},
        {"zlib data damaged", flipped,
         "cut short in the scripts, slot 0, in the block at byte " + n(at("scripts 0")) +
             " (inflated byte 0: its zlib data is damaged (incorrect header check))"},
        {"GameMaker 7", patched_u32(b, 4, 701),
         "GameMaker 7 files and older cannot be read (version 701 at byte 4): open and save it "
         "in GameMaker 8 first"},
        {"a later version", patched_u32(b, 4, 820),
         "version 820 at byte 4 is not one of GameMaker 8.0 (800) or 8.1 (810)"},
        {"not GameMaker", "PK\x03\x04 a zip file",
         "not a GameMaker file (no GameMaker signature at byte 0)"},
    };
    for (const auto &c : cases) {
        const Opened opened = read_gm8_bytes(c.bytes, "g.gm81");
        ASSERT_FALSE(opened.project) << c.what;
        EXPECT_EQ(opened.error, "g.gm81: " + c.error) << c.what;
        expect_place(opened.error, c.bytes.size(), c.what);
    }
}

TEST(Gm8, TheTreeMustNameSlotsTheFileHolds)
{
    const struct
    {
        const char *what;
        Node node;
        const char *error;
    } cases[] = {
        {"an empty slot",
         {3, 2, 1, "spr_gone"},
         "names sprite slot 1, which the file does not hold"},
        {"past the last slot",
         {3, 2, 9, "spr_x"},
         "names sprite slot 9, which the file does not hold"},
        {"a slot twice", {3, 2, 2, "spr_wall"}, "names sprite slot 2 twice"},
    };
    for (const auto &c : cases) {
        gm8_writer::File f = game(810, "a");
        f.tree[0].children.push_back(c.node);
        const std::string bytes = gm8_writer::write(f).bytes;
        const Opened opened = read_gm8_bytes(bytes, "g.gm81");
        ASSERT_FALSE(opened.project) << c.what;
        EXPECT_NE(opened.error.find(c.error), std::string::npos) << c.what << ": " << opened.error;
        expect_place(opened.error, bytes.size(), c.what);
    }
}

TEST(Gm8, ADeepTreeIsRefusedNotRecursedInto)
{
    gm8_writer::File f = game(810, "a");
    Node deepest{2, 2, 0, "f", {}};
    for (int i = 0; i < 5000; ++i)
        deepest = Node{2, 2, 0, "f", {std::move(deepest)}};
    f.tree[0].children.push_back(std::move(deepest));
    const Opened opened = read_gm8_bytes(gm8_writer::write(f).bytes, "g.gm81");
    EXPECT_NE(opened.error.find("is nested deeper than 200 folders"), std::string::npos)
        << opened.error;
}

} // namespace
