// The index of a project's names: what it says of each name, where the scripts use them, and the
// scripts whose arguments the check counts.

#include "gml/parser.h"
#include "project/names.h"
#include "project/project.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using namespace tessavo::project;

namespace {

fs::path demo()
{
    const char *dir = std::getenv("TESSAVO_SOURCE_DIR");
    return (dir ? fs::path(dir) : fs::path(TESSAVO_SOURCE_FALLBACK)) /
           "tests/data/projects/demo.gmx";
}

NameIndex demo_index()
{
    const Opened opened = open_project(demo());
    EXPECT_TRUE(opened.project) << opened.error;
    return opened.project ? NameIndex::build(*opened.project) : NameIndex();
}

// A GameMaker 8 project held in memory: scripts with their code, nothing read from disk.
Project in_memory(const std::vector<std::pair<std::string, std::string>> &scripts)
{
    Project p;
    p.format = Format::gm81;
    for (const auto &[name, code] : scripts) {
        Resource r;
        r.kind = Kind::script;
        r.name = name;
        r.arguments = script_arguments(code);
        p.resources.push_back(r);
        p.code.push_back(code);
    }
    return p;
}

std::string places(const NameIndex &index, std::string_view name)
{
    std::string text;
    for (const Use &use : index.uses_of(name))
        text += index.scripts()[use.script].name + ':' + std::to_string(use.line) + ':' +
                std::to_string(use.column) + ' ';
    return text;
}

} // namespace

TEST(Names, WhatEachNameIs)
{
    const NameIndex index = demo_index();
    const struct
    {
        const char *name, *kind, *folder, *doc;
        int counted;
    } cases[] = {
        {"spr_player", "sprite", "Characters/Heroes", "", -1},
        {"obj_bat", "object", "Enemies", "", -1},
        {"scr_move", "script", "", "scr_move(x, y, speed)", 3},
        {"scr_chase", "script", "Enemies", "scr_chase(target)", 1},
        // argument_count and argument[i]: called with any number.
        {"scr_spawn", "script", "", "scr_spawn(what, ...)", -1},
        {"scr_hud", "script", "", "", -1},
        {"MAX_SPEED", "constant", "", "", -1},
    };
    for (const auto &c : cases) {
        const Name *name = index.find(c.name);
        ASSERT_TRUE(name) << c.name;
        EXPECT_EQ(name_kind_name(name->kind), c.kind) << c.name;
        EXPECT_EQ(name->folder, c.folder) << c.name;
        EXPECT_EQ(name->doc, c.doc) << c.name;
        EXPECT_EQ(name->counted_arguments, c.counted) << c.name;
    }
    EXPECT_EQ(index.find("MAX_SPEED")->value, "8");
    EXPECT_FALSE(index.find("scr_mov"));
    std::string started;
    for (const Name &name : index.starting_with("scr_"))
        started += name.name + ' ';
    EXPECT_EQ(started, "scr_chase scr_hud scr_move scr_spawn ");
}

TEST(Names, UsesSkipCommentsStringsAndFields)
{
    const NameIndex index = demo_index();
    const struct
    {
        const char *name, *places;
    } cases[] = {
        {"scr_move", "scr_spawn:5:1 "},
        {"scr_chase", "scr_spawn:4:41 "},
        {"MAX_SPEED", "scr_chase:3:50 "},
        {"draw_healthbar", "scr_hud:2:1 "},
        // Not a project's name: looked for now. argument0.x is the instance's x.
        {"x", "scr_move:2:1 scr_move:2:35 "},
        {"spr_wall", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(places(index, c.name), c.places) << c.name;
}

TEST(Names, ScriptsWhoseArgumentsAreCounted)
{
    const struct
    {
        const char *code;
        int counted;
    } cases[] = {
        {"return argument0;", 1},
        {"x = argument1 + argument3;", 4},
        {"/// f(a, b)\nreturn argument0 + argument1;", 2},
        {"if (argument_count > 1) return argument1;", -1},
        {"return argument[0] + argument1;", -1},
        {"// argument5\ns = \"argument2\";", -1},
        {"exit", -1},
        {"return argument16 + argument01;", -1}, // not the engine's argument variables
    };
    for (const auto &c : cases) {
        const NameIndex index = NameIndex::build(in_memory({{"f", c.code}}));
        EXPECT_EQ(index.find("f")->counted_arguments, c.counted) << c.code;
    }
}

TEST(Names, TheCheckCountsAScriptsArguments)
{
    const NameIndex index =
        NameIndex::build(in_memory({{"scr_two", "/// scr_two(a, b)\nreturn argument0 + argument1;"},
                                    {"scr_named_one", "/// scr_named_one(a, b)\nreturn argument0;"},
                                    {"scr_any", "return argument[argument_count - 1];"},
                                    {"abs", "/// abs(a, b)\nreturn argument0 - argument1;"}}));
    tessavo::gml::CheckOptions options;
    options.scripts = index.script_names();
    options.counted_scripts = index.counted_scripts();
    const struct
    {
        const char *code, *message;
    } cases[] = {
        {"scr_two(1, 2);", ""},
        {"x = scr_two(1);", "scr_two takes 2 arguments (a, b), this call gives 1"},
        {"scr_two(1, 2, 3);", "scr_two takes 2 arguments (a, b), this call gives 3"},
        // The "///" line names two, the code uses one: the count without the names.
        {"scr_named_one();", "scr_named_one takes 1 argument, this call gives 0"},
        {"scr_any(); scr_any(1, 2, 3, 4);", ""},
        // A script of a built-in's name takes the script's count.
        {"abs(1, 2);", ""},
        {"abs(1);", "abs takes 2 arguments (a, b), this call gives 1"},
        {"scr_unknown(1, 2);", ""},
    };
    for (const auto &c : cases) {
        const auto found = tessavo::gml::check_gml(c.code, options);
        EXPECT_EQ(found.empty() ? "" : found.front().message, c.message) << c.code;
        EXPECT_LE(found.size(), 1u) << c.code;
    }
}
