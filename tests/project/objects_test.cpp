// Objects and timelines: the GameMaker 8 reader on files written for the test, damage at every
// byte, and every library action of the table there and back.

#include "project/libactions.h"
#include "project/object.h"
#include "project/objectgml.h"

#include "actions/catalog.h"
#include "actions/emit.h"
#include "gm8_writer.h"

#include <gtest/gtest.h>

using namespace tessavo;

namespace {

std::string ended(std::string text)
{
    if (text.empty() || text.back() != '\n')
        text += '\n';
    return text;
}

gm8_writer::File game(std::uint32_t version)
{
    using namespace gm8_writer;
    File f;
    f.version = version;
    f.kinds[sprites] = {{"spr_ship"}, {"spr_gone", {}, false}, {"spr_rock"}};
    f.kinds[scripts] = {{"scr_hit"}};
    f.kinds[rooms] = {Resource("rm_one", {}, true, room_block("rm_one", "score = 0;"))};
    Action code{1, 603, 7, false, false, true, 2, {}, {}, {{1, "hp -= 1;\r\nif (hp < 0) exit;"}}};
    Action test{
        1, 612, 0, false, true, true, 1, "action_if_variable", {}, {{0, "hp"}, {0, "0"}, {4, "1"}}};
    test.negated = true;
    Action create{1,     201,
                  0,     true,
                  false, true,
                  1,     "action_create_object",
                  {},    {{10, "1"}, {0, "x"}, {0, "y"}}};
    create.relative = true;
    Action sprite{
        1, 541, 0, false, false, true, 1, "action_sprite_set", {}, {{5, "2"}, {0, "0"}, {0, "1"}}};
    sprite.who = -2;
    Action unknown{1, 777, 0, false, false, true, 1, "action_mystery", {}, {{0, ""}, {9, "0"}}};
    std::array<std::vector<Event>, 12> events;
    events[0] = {{0, {code}}};
    events[3] = {{0, {test, create}}};
    events[4] = {{1, {sprite}}};
    events[9] = {{32, {unknown}}};
    f.kinds[objects] = {Resource("obj_ship", {}, true, object_block("obj_ship", 0, 1, events)),
                        Resource("obj_rock", {}, true, object_block("obj_rock", 2, -1, {}))};
    f.kinds[timelines] = {
        Resource("tl_wave", {}, true, timeline_block("tl_wave", {{20, {code}}, {5, {create}}}))};
    return f;
}

TEST(Objects, GameMaker8)
{
    for (const std::uint32_t version : {800u, 810u}) {
        const project::Opened opened =
            project::read_gm8_bytes(gm8_writer::write(game(version)).bytes, "game.gm81");
        ASSERT_TRUE(opened.project) << opened.error;
        const project::Project &p = *opened.project;
        const auto ship = project::find_resource(p, project::Kind::object, "obj_ship");
        ASSERT_TRUE(ship);
        const project::ObjectRead read = project::read_object(p, *ship);
        ASSERT_TRUE(read.object) << read.error;
        const project::GameObject &o = *read.object;
        EXPECT_EQ(o.sprite, "spr_ship");
        EXPECT_EQ(o.parent, "obj_rock");
        EXPECT_EQ(o.mask, "");
        EXPECT_EQ(o.depth, "-5");
        EXPECT_TRUE(o.solid);
        EXPECT_FALSE(o.visible);
        EXPECT_TRUE(o.persistent);
        ASSERT_EQ(o.events.size(), 4u);
        EXPECT_EQ(o.events[1].actions[1].arguments[0].value, "obj_rock");
        EXPECT_EQ(project::object_gml(o),
                  "// Create\n"
                  "hp -= 1;\r\nif (hp < 0) exit;\n"
                  "\n"
                  "// Step\n"
                  "if not (hp < 0)\n"
                  "instance_create(x+x, y+y, obj_rock);\n"
                  "\n"
                  "// Collision with obj_rock\n"
                  "with(other) {\nsprite_index = spr_rock;\nimage_index = 0;\nimage_speed = 1;\n}\n"
                  "\n"
                  "// Key Press: Space\n"
                  "// Library action 1/777\n"
                  "action_mystery(0, scr_hit);\n");

        const auto wave = project::find_resource(p, project::Kind::timeline, "tl_wave");
        ASSERT_TRUE(wave);
        const project::ObjectRead timeline = project::read_object(p, *wave);
        ASSERT_TRUE(timeline.object) << timeline.error;
        ASSERT_EQ(timeline.object->events.size(), 2u);
        EXPECT_EQ(project::event_name(timeline.object->events[0]), "Step 20");

        const auto room = project::find_resource(p, project::Kind::room, "rm_one");
        ASSERT_TRUE(room);
        const project::RoomRead code = project::read_room_code(p, *room);
        ASSERT_EQ(code.pieces.size(), 1u) << code.error;
        EXPECT_EQ(code.pieces[0].code, "score = 0;");
    }
}

// Any cut of a block is a message naming the object, never a crash or a model made up.
TEST(Objects, DamagedBlocks)
{
    const project::Opened opened =
        project::read_gm8_bytes(gm8_writer::write(game(810)).bytes, "game.gm81");
    ASSERT_TRUE(opened.project);
    const project::Project &p = *opened.project;
    const std::size_t ship = *project::find_resource(p, project::Kind::object, "obj_ship");
    const std::string &body = p.bodies[ship];
    for (std::size_t size = 0; size < body.size(); ++size) {
        const project::ObjectRead read =
            project::read_gm8_object_body(body.substr(0, size), false, "obj_ship", p, "game.gm81");
        ASSERT_FALSE(read.object) << size;
        EXPECT_NE(read.error.find("game.gm81: object obj_ship: damaged in "), std::string::npos)
            << read.error;
    }
    // A count beyond the bytes left is refused at once.
    EXPECT_FALSE(project::read_gm8_object_body(gm8_writer::plain_u32(500) +
                                                   gm8_writer::plain_u32(0xFFFFFFFF),
                                               true, "tl", p, "game.gm81")
                     .object);
}

TEST(Objects, StudioRefusals)
{
    const struct
    {
        const char *xml;
        const char *error;
    } cases[] = {
        {"<object><events>", "obj.object.gmx: not well-formed XML at byte 15"},
        {"<room/>", "obj.object.gmx: not a GameMaker object or timeline (its root is <room>)"},
        {"<object><events><event eventtype=\"x\"/></events></object>",
         "obj.object.gmx: an event's eventtype is not a number at byte 17"},
        {"<timeline><entry><step>a</step></entry></timeline>",
         "obj.object.gmx: a timeline's <step> is not a number at byte 18"},
    };
    for (const auto &c : cases) {
        const project::ObjectRead read =
            project::read_studio_object(c.xml, "obj", "obj.object.gmx");
        EXPECT_FALSE(read.object) << c.xml;
        EXPECT_EQ(read.error.substr(0, std::string(c.error).size()), c.error) << read.error;
    }
}

// Values to try on an action: its defaults with every text filled, then each entry of each
// choice the library action stores, Applies to, Relative and Not where the action offers them.
std::vector<actions::Values> variants(const actions::Action &action, const project::LibraryRow &row)
{
    actions::Values base = actions::default_values(action);
    for (std::size_t i = 0; i < action.fields.size(); ++i) {
        if (action.fields[i].kind == actions::FieldKind::Text && base.fields[i].text.empty())
            base.fields[i].text = "value_" + std::to_string(i);
        if (action.fields[i].kind == actions::FieldKind::Color)
            base.fields[i].color = 0x123456;
    }
    if (action.direction_toggles)
        base.toggles = {true, false, false, false, true, false, false, false, true};
    std::vector<actions::Values> all = {base};
    for (const project::ArgumentSlot &slot : row.arguments)
        for (std::size_t e = 0; slot.field >= 0 && e < action.fields[slot.field].entries.size();
             ++e) {
            const auto i = std::size_t(slot.field);
            actions::Values v = base;
            actions::choose(action, v, int(i), int(e));
            all.push_back(v);
        }
    if (action.kind == actions::Kind::Dialog) {
        if (action.applies) {
            actions::Values other = base, object = base;
            other.applies_to = actions::AppliesTo::Other;
            object.applies_to = actions::AppliesTo::Object;
            object.object_name = "obj_enemy";
            all.push_back(other);
            all.push_back(object);
        }
        if (action.relative) {
            all.push_back(base);
            all.back().relative = true;
        }
        if (action.negatable) {
            all.push_back(base);
            all.back().negated = true;
        }
    }
    return all;
}

TEST(Objects, EveryMappedActionThereAndBack)
{
    for (const project::LibraryRow &row : project::library_rows()) {
        const actions::Action *action = actions::find_action(row.catalog);
        ASSERT_TRUE(action) << row.id;
        for (const actions::Values &values : variants(*action, row)) {
            const auto element = project::library_action(*action, values);
            ASSERT_TRUE(element) << row.id;
            const auto mapped = project::map_action(*element);
            ASSERT_TRUE(mapped) << row.id;
            EXPECT_EQ(mapped->action, action) << row.id;
            EXPECT_EQ(project::action_gml(*element), ended(actions::emit_gml(*action, values)))
                << row.id << " " << action->name;
        }
    }
}

// Arguments that do not fit the row leave the action a library action, written as its call.
TEST(Objects, NeverGuessed)
{
    project::LibAction bounce;
    bounce.id = 115;
    bounce.function = "action_bounce";
    bounce.exe_type = 1;
    bounce.use_apply_to = true;
    bounce.arguments = {{4, "0"}, {4, "7"}};
    EXPECT_FALSE(project::map_action(bounce));
    EXPECT_EQ(project::action_column(bounce), "1/115");
    EXPECT_EQ(project::action_gml(bounce), "// Library action 1/115\naction_bounce(0, 7);\n");
    bounce.arguments[1].value = "1";
    bounce.function = "action_bounce_other";
    EXPECT_FALSE(project::map_action(bounce));
    bounce.function = "action_bounce";
    bounce.library = 2;
    EXPECT_FALSE(project::map_action(bounce));
    bounce.library = 1;
    EXPECT_TRUE(project::map_action(bounce));
    bounce.who = "obj_wall";
    EXPECT_EQ(project::action_gml(bounce), "with(obj_wall) move_bounce_all(false);\n");
}

TEST(Objects, ClosedCode)
{
    const struct
    {
        const char *code;
        const char *closed;
    } cases[] = {
        {"x = 1;", "x = 1;\n"},
        {"x = 1; // done", "x = 1; // done\n"},
        {"/* a /* b */ x = '/*';\n", "/* a /* b */ x = '/*';\n"},
        {"/* open", "/* open*/ // closed here: the code action ends inside a /* comment, and "
                    "GameMaker compiles each action alone\n"},
        {"s = \"it's", "s = \"it's\" // closed here: the code action ends inside a string, and "
                       "GameMaker compiles each action alone\n"},
        {"s = 'say \"", "s = 'say \"' // closed here: the code action ends inside a string, and "
                        "GameMaker compiles each action alone\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(project::closed_code(c.code), c.closed) << c.code;
}

} // namespace
