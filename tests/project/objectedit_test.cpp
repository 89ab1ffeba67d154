// Writing objects back: saved unchanged they are the file read, a change rewrites only its own
// element, every library action of the table survives a save; both conversions and their way
// back; backups and the changed-on-disk stamp.

#include "project/libactions.h"
#include "project/object.h"
#include "project/objectconvert.h"
#include "project/objectgml.h"
#include "project/objectwrite.h"

#include "actions/catalog.h"
#include "actions/emit.h"

#include "../sourcefiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <chrono>

using namespace tessavo;
namespace fs = std::filesystem;

namespace {

using tessavo::test::slurp;
using tessavo::test::source_dir;

const fs::path fixtures = fs::path(source_dir()) / "tests/data/objects";

project::ObjectSource load(const std::string &file)
{
    project::SourceRead read = project::read_object_source_file(fixtures / file);
    EXPECT_TRUE(read.source) << read.error;
    return read.source ? std::move(*read.source) : project::ObjectSource{};
}

project::ObjectSource from_text(std::string text, const std::string &name = "obj")
{
    project::SourceRead read = project::read_object_source(std::move(text), name, name);
    EXPECT_TRUE(read.source) << read.error;
    return read.source ? std::move(*read.source) : project::ObjectSource{};
}

// Every "\n" that does not end a "\r\n" as "\r\n", as GameMaker writes on Windows.
std::string crlf(const std::string &text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

fs::path scratch(const std::string &name)
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    const fs::path dir =
        fs::temp_directory_path() / ("tessavo-" + name + "-" + std::to_string(now));
    fs::create_directories(dir);
    return dir;
}

std::size_t event_index(const project::GameObject &object, int type, int number)
{
    for (std::size_t i = 0; i < object.events.size(); ++i)
        if (object.events[i].type == type && object.events[i].number == number)
            return i;
    ADD_FAILURE() << "no event " << type << ":" << number;
    return 0;
}

const std::vector<std::string> object_files = {"obj_everything.object.gmx", "tl_moves.timeline.gmx",
                                               "obj_convert.object.gmx",
                                               "obj_convert.to-actions.gmx"};

} // namespace

TEST(ObjectWrite, UnchangedIsTheFileRead)
{
    for (const std::string &file : object_files) {
        const project::ObjectSource source = load(file);
        EXPECT_EQ(project::write_object(source, source.object), slurp(fixtures / file)) << file;
        const project::ObjectSource windows = from_text(crlf(source.text));
        EXPECT_EQ(windows.eol, "\r\n");
        EXPECT_EQ(project::write_object(windows, windows.object), windows.text) << file;
    }
}

// Cut short at every byte: refused as the reader refuses it, or written back as it is.
TEST(ObjectWrite, EveryPrefixRefusedOrKept)
{
    const std::string text = slurp(fixtures / "tl_moves.timeline.gmx");
    for (std::size_t size = 0; size <= text.size(); ++size) {
        const project::SourceRead read =
            project::read_object_source(text.substr(0, size), "tl", "tl");
        if (read.source)
            EXPECT_EQ(project::write_object(*read.source, read.source->object),
                      text.substr(0, size));
        else
            EXPECT_FALSE(read.error.empty());
    }
}

// A changed value rewrites the one element, a removed action takes its lines with it, a new one
// is written behind the selected one; the rest of the file keeps its bytes, line ends included.
TEST(ObjectWrite, ChangesTouchOnlyTheirElements)
{
    for (const bool windows : {false, true}) {
        std::string text = slurp(fixtures / "obj_everything.object.gmx");
        if (windows)
            text = crlf(text);
        const project::ObjectSource source = from_text(text);
        const std::size_t alarm = event_index(source.object, project::event_type::alarm, 0);
        const project::Place place = source.events[alarm].actions[1]; // Set Alarm, 30 steps
        const std::string element = text.substr(place.begin, place.end - place.begin);
        ASSERT_NE(element.find("<string>30</string>"), std::string::npos);

        project::GameObject edited = source.object;
        edited.events[alarm].actions[1].arguments[0].value = "45";
        std::string changed = element;
        changed.replace(changed.find("<string>30</string>"), 19, "<string>45</string>");
        EXPECT_EQ(project::write_object(source, edited),
                  text.substr(0, place.begin) + changed + text.substr(place.end));

        edited = source.object;
        edited.events[alarm].actions.erase(edited.events[alarm].actions.begin() + 1);
        EXPECT_EQ(project::write_object(source, edited),
                  text.substr(0, place.begin) + text.substr(place.end));

        edited = source.object;
        const project::LibAction copy = edited.events[alarm].actions[1];
        edited.events[alarm].actions.insert(edited.events[alarm].actions.begin() + 2, copy);
        EXPECT_EQ(project::write_object(source, edited),
                  text.substr(0, place.end) + element + text.substr(place.end));

        // An event left without actions is closed in its start tag, as GameMaker writes it.
        edited = source.object;
        edited.events[alarm].actions.clear();
        const project::Place event = source.events[alarm].element;
        EXPECT_EQ(project::write_object(source, edited),
                  text.substr(0, event.begin) + "    <event eventtype=\"2\" enumb=\"0\"/>" +
                      (windows ? "\r\n" : "\n") + text.substr(event.end));

        // Removing an event takes its lines; a property is written in place.
        edited = source.object;
        const project::Place whole = source.events[alarm].element;
        edited.events.erase(edited.events.begin() + std::ptrdiff_t(alarm));
        edited.solid = true;
        std::string expected = text.substr(0, whole.begin) + text.substr(whole.end);
        expected.replace(expected.find("<solid>0</solid>"), 16, "<solid>-1</solid>");
        EXPECT_EQ(project::write_object(source, edited), expected);
    }
}

// Each library action of the table, as the palette inserts it (the catalog's defaults), in a
// new event and in an existing one: read back, the same fields, values and GML.
TEST(ObjectWrite, EveryMappedActionSavedAndReadBack)
{
    const project::ObjectSource source = load("obj_convert.object.gmx");
    for (const project::LibraryRow &row : project::library_rows()) {
        const actions::Action *catalog = actions::find_action(row.catalog);
        ASSERT_TRUE(catalog) << row.id;
        const actions::Values values = actions::default_values(*catalog);
        const auto element = project::library_action(*catalog, values);
        ASSERT_TRUE(element) << row.id;

        project::GameObject edited = source.object;
        edited.events[0].actions.insert(edited.events[0].actions.begin() + 1, *element);
        project::Event fresh;
        fresh.type = project::event_type::alarm;
        fresh.number = 7;
        fresh.actions = {*element};
        edited.events.push_back(fresh);
        const std::string written = project::write_object(source, edited);
        const project::ObjectRead back = project::read_studio_object(written, "obj", "obj");
        ASSERT_TRUE(back.object) << back.error;
        ASSERT_EQ(back.object->events.size(), edited.events.size()) << row.id;
        const project::Event &create = back.object->events[0];
        const project::Event &alarm =
            back.object->events[event_index(*back.object, project::event_type::alarm, 7)];
        for (const project::LibAction *read : {&create.actions.at(1), &alarm.actions.at(0)}) {
            EXPECT_TRUE(project::same_action(*read, *element)) << row.id;
            const auto mapped = project::map_action(*read);
            const auto inserted = project::map_action(*element);
            ASSERT_TRUE(mapped && inserted) << row.id;
            EXPECT_EQ(mapped->action, catalog) << row.id;
            EXPECT_EQ(actions::emit_gml(*mapped->action, mapped->values),
                      actions::emit_gml(*inserted->action, inserted->values))
                << row.id;
            EXPECT_EQ(project::action_gml(*read), project::action_gml(*element)) << row.id;
        }
        // The new event stands behind the file's only alarm event, before the step.
        const std::string text = project::event_element(fresh, false, "    ", "\n");
        EXPECT_EQ(written.find(text) + text.size(), written.find("    <event eventtype=\"3\""))
            << row.id;
    }
}

TEST(ObjectWrite, EventsWhereGameMakerPutsThem)
{
    const std::string empty = "<object>\n  <spriteName>&lt;undefined&gt;</spriteName>\n"
                              "  <events/>\n  <PhysicsObject>0</PhysicsObject>\n</object>\n";
    const project::ObjectSource source = from_text(empty);
    project::GameObject edited = source.object;
    project::Event step;
    step.type = project::event_type::step;
    step.actions = {project::code_action("x += 1;\n")};
    project::Event collision;
    collision.type = project::event_type::collision;
    collision.collision = "obj_a&b";
    edited.events = {step, collision};
    EXPECT_EQ(project::write_object(source, edited),
              "<object>\n  <spriteName>&lt;undefined&gt;</spriteName>\n  <events>\n" +
                  project::event_element(step, false, "    ", "\n") +
                  "    <event eventtype=\"4\" ename=\"obj_a&amp;b\"/>\n  </events>\n"
                  "  <PhysicsObject>0</PhysicsObject>\n</object>\n");

    // Text escaped as the file escapes it: GameMaker's &gt;, or a file's raw '>'.
    for (const bool raw : {false, true}) {
        const std::string old_code = raw ? "a = b > c;" : "a = b &gt; c;";
        const project::ObjectSource file =
            from_text("<object>\n  <events>\n    <event eventtype=\"0\" enumb=\"0\">\n" +
                      project::action_element(project::code_action("x"), "      ", "\n") +
                      "    </event>\n  </events>\n</object>\n");
        std::string text = file.text;
        text.replace(text.find("<string>x</string>"), 18, "<string>" + old_code + "</string>");
        const project::ObjectSource escaped = from_text(text);
        edited = escaped.object;
        edited.events[0].actions.push_back(project::code_action("d = e > f;"));
        const std::string written = project::write_object(escaped, edited);
        EXPECT_NE(written.find(raw ? "d = e > f;" : "d = e &gt; f;"), std::string::npos);
    }

    // A timeline's new moment goes before the first later one (the file holds 30, then 0).
    const project::ObjectSource timeline = load("tl_moves.timeline.gmx");
    edited = timeline.object;
    project::Event moment;
    moment.type = project::event_type::moment;
    moment.number = 10;
    moment.actions = {project::code_action("y += 1;")};
    edited.events.insert(edited.events.begin() + 1, moment);
    const std::string written = project::write_object(timeline, edited);
    const std::size_t at = timeline.text.find("  <entry>\n    <step>30</step>");
    EXPECT_EQ(written, timeline.text.substr(0, at) +
                           project::event_element(moment, true, "  ", "\n") +
                           timeline.text.substr(at));
}

// --- Conversion

// Each event of the converted fixture to code and back: the same actions. The fixture's code
// form is what --to-code writes (tests/cli), so this closes the circle both ways.
TEST(ObjectConvert, ThereAndBack)
{
    const project::ObjectSource actions = load("obj_convert.to-actions.gmx");
    for (const project::Event &event : actions.object.events) {
        const project::CodeConversion code = project::to_code(event, 0, event.actions.size());
        ASSERT_TRUE(code.action) << code.error;
        const project::ActionsPlan plan = project::to_actions(*code.action, gml::Dialect::gms1);
        if (plan.actions.empty()) { // nothing of it is an action: it was one code action
            ASSERT_EQ(event.actions.size(), 1u);
            EXPECT_TRUE(code.unchanged);
            continue;
        }
        ASSERT_EQ(plan.actions.size(), event.actions.size()) << project::event_name(event);
        for (std::size_t i = 0; i < plan.actions.size(); ++i)
            EXPECT_TRUE(project::same_action(plan.actions[i], event.actions[i]))
                << project::event_name(event) << " " << i;
    }
    // The larger fixture: code and back writes the same GML.
    const project::ObjectSource everything = load("obj_everything.object.gmx");
    for (const project::Event &event : everything.object.events) {
        const project::CodeConversion code = project::to_code(event, 0, event.actions.size());
        if (!code.action)
            continue; // refused: tested below
        const project::ActionsPlan plan = project::to_actions(*code.action, gml::Dialect::gms1);
        if (plan.actions.empty())
            continue;
        project::Event back = event;
        back.actions = plan.actions;
        EXPECT_EQ(project::event_gml(back).text, project::event_gml(event).text)
            << project::event_name(event);
    }
}

TEST(ObjectConvert, SplitPlans)
{
    struct Case
    {
        const char *code;
        std::vector<int> actions; // catalog ids of the plan, 0 for code
        std::vector<project::LineRange> code_lines;
    };
    const std::vector<Case> cases = {
        // Pieces of code between actions, each compiling alone.
        {"hp = 3;\nshow_debug_message(\"hi\");\nalarm[0] = 30;\n", {318, 0, 200}, {{2, 2}}},
        // A block around one piece of code under a question is that code, as the GML wraps it.
        {"if hp > 0\n{\nfoo(1);\nbar(2);\n}\n", {319, 0}, {{3, 4}}},
        // One statement under a question is governed as an action too; two are not: the
        // question joins them as code.
        {"if hp > 0\nfoo(1);\nhp = 3;\n", {319, 0, 318}, {{2, 2}}},
        {"if hp > 0\nfoo(1); bar(2);\nhp = 3;\n", {0, 318}, {{1, 2}}},
        // A brace that belongs to the code's own block stays with it.
        {"if (a) {\nhp = 3;\n}\nscore = 1;\n", {0, 318}, {{1, 3}}},
        // A question under a with takes in what it governs: not the action that applies to
        // other and governs for self.
        {"with(other) if hp == 0\nhp = 3;\nscore = 1;\n", {0, 318}, {{1, 2}}},
        // An action of two lines under a question governed only its first line as code.
        {"if hp > 0\nnew_object = instance_create(x, y, obj_spark);\nwith(new_object) "
         "motion_set(random(360), 4);\nhp = 3;\n",
         {0, 318},
         {{1, 3}}},
        {"if hp > 0\n{\nnew_object = instance_create(x, y, obj_spark);\nwith(new_object) "
         "motion_set(random(360), 4);\n}\n",
         {319, 101},
         {}},
        // Nothing is an action.
        {"foo();\n", {}, {}},
        // Locals would not reach the next piece; an exit would end only its piece.
        {"var t;\nt = 1;\nhp = t;\n", {}, {}},
        {"hp = 3;\nif (hp > 2) exit;\nscore = 1;\n", {}, {}},
    };
    for (const Case &c : cases) {
        const project::ActionsPlan plan =
            project::to_actions(project::code_action(c.code), gml::Dialect::gms1);
        std::vector<int> ids;
        for (const project::LibAction &a : plan.actions) {
            const auto mapped = project::map_action(a);
            ids.push_back(project::is_code_action(a) ? 0 : mapped ? mapped->action->id : -1);
        }
        EXPECT_EQ(ids, c.actions) << c.code;
        ASSERT_EQ(plan.code_lines.size(), c.code_lines.size()) << c.code;
        for (std::size_t i = 0; i < c.code_lines.size(); ++i) {
            EXPECT_EQ(plan.code_lines[i].first, c.code_lines[i].first) << c.code;
            EXPECT_EQ(plan.code_lines[i].last, c.code_lines[i].last) << c.code;
        }
        EXPECT_EQ(plan.complete, !c.actions.empty() && c.code_lines.empty()) << c.code;
    }
    // Refused outright, with why.
    project::LibAction other = project::code_action("hp = 3;\n");
    other.who = "other";
    EXPECT_FALSE(project::to_actions(other, gml::Dialect::gms1).error.empty());
    EXPECT_FALSE(
        project::to_actions(project::code_action("hp = ;\n"), gml::Dialect::gms1).error.empty());
    EXPECT_FALSE(
        project::to_actions(project::code_action("hp = 3;\nexit;\n"), gml::Dialect::gms1, true)
            .error.empty());
}

TEST(ObjectConvert, ToCodeRefusals)
{
    const project::ObjectSource source = load("obj_convert.to-actions.gmx");
    const project::Event &step =
        source.object.events[event_index(source.object, project::event_type::step, 0)];
    // Test Variable, Start Block, Set Variable, Create Instance, End Block, Else, code, Repeat,
    // Start Block, Set Variable, End Block.
    struct Case
    {
        std::size_t first, count;
        bool ok;
    };
    const std::vector<Case> cases = {
        {0, 11, true}, {0, 7, true}, {0, 5, false}, // the Else behind would lose its question
        {1, 4, true},                               // the block the question governs, whole
        {1, 3, false},                              // cuts the block
        {2, 2, true},                               // inside a block nothing governs them
        {7, 1, false},                              // the Repeat without what it governs
        {8, 3, true},
    };
    for (const Case &c : cases) {
        const project::CodeConversion code = project::to_code(step, c.first, c.count);
        EXPECT_EQ(code.action.has_value(), c.ok) << c.first << "+" << c.count << " " << code.error;
        EXPECT_EQ(code.error.empty(), c.ok);
    }
    // Under a question without a block, two actions would both be governed.
    project::Event governed;
    governed.actions = {step.actions[0], step.actions[2], step.actions[3]};
    EXPECT_FALSE(project::to_code(governed, 1, 2).action);
    EXPECT_TRUE(project::to_code(governed, 1, 1).action);
    // A local or an exit of one code action would reach the next.
    project::Event locals;
    locals.actions = {project::code_action("var t;\nt = 1;\n"), project::code_action("t = 2;\n")};
    EXPECT_FALSE(project::to_code(locals, 0, 2).action);
    locals.actions[0] = project::code_action("exit;\n");
    EXPECT_FALSE(project::to_code(locals, 0, 2).action);
    // A question that applies to other governs for self, which its GML cannot say.
    project::Event elsewhere;
    elsewhere.actions = {step.actions[0], step.actions[2]};
    elsewhere.actions[0].who = "other";
    EXPECT_FALSE(project::to_code(elsewhere, 0, 2).action);
    // Code written with the file's line ends.
    const project::CodeConversion windows = project::to_code(step, 0, step.actions.size(), "\r\n");
    ASSERT_TRUE(windows.action);
    const std::string &text = project::action_code(*windows.action);
    EXPECT_EQ(text, crlf(project::event_gml(step).text));
}

// --- Before a write

TEST(ObjectWrite, BackupsKeepTheLastOnes)
{
    const fs::path dir = scratch("backups");
    const fs::path file = dir / "obj_a.object.gmx";
    const fs::path folder = project::backup_folder(dir / "game.project.gmx");
    EXPECT_EQ(folder, dir / "BACKUPS");
    for (int i = 1; i <= 7; ++i) {
        std::ofstream(file, std::ios::binary) << "version " << i;
        const project::Backup backup = project::back_up(file, folder, 5);
        ASSERT_TRUE(backup.error.empty()) << backup.error;
        EXPECT_EQ(backup.copy, folder / ("obj_a.object.gmx." + std::to_string(i)));
    }
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(fs::exists(folder / ("obj_a.object.gmx." + std::to_string(i))), i > 2) << i;
    EXPECT_EQ(slurp(folder / "obj_a.object.gmx.7"), "version 7");
    fs::remove_all(dir);
}

TEST(ObjectWrite, ChangedOnDisk)
{
    const fs::path dir = scratch("stamp");
    const fs::path file = dir / "obj_a.object.gmx";
    std::ofstream(file, std::ios::binary) << "<object/>";
    const project::FileStamp stamp = project::stamp_of(file, slurp(file));
    EXPECT_FALSE(project::changed_on_disk(stamp, file));
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::hours(1));
    EXPECT_FALSE(project::changed_on_disk(stamp, file)); // touched, same bytes
    std::ofstream(file, std::ios::binary) << "<object>";
    EXPECT_TRUE(project::changed_on_disk(stamp, file));
    std::ofstream(file, std::ios::binary) << "<object/>";
    EXPECT_FALSE(project::changed_on_disk(stamp, file));
    fs::remove(file);
    EXPECT_TRUE(project::changed_on_disk(stamp, file));
    fs::remove_all(dir);
}
