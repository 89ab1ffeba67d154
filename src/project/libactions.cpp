#include "libactions.h"

#include "objectgml.h"

#include "actions/catalog.h"
#include "actions/emit.h"
#include "actions/gmlstring.h"

#include <algorithm>
#include <charconv>

namespace tessavo::project {

namespace {

namespace k = argument_kind;
namespace a = action_kind;

// Each row is known by its id, its function name and its argument kinds as GameMaker: Studio
// projects store them: the first 35 as counted over 470 object and timeline files of eleven
// public projects, the rows marked "seen in" as read in one public project's files. An action
// is mapped only when all three agree with the row. Fields follow the arguments in the order the
// action's dialog shows them, which is the order of the arguments but where a row says
// otherwise.
std::vector<LibraryRow> make_rows()
{
    auto field = [](int kind, int index) { return ArgumentSlot{kind, index}; };
    return {
        // action_move: the 9-character direction mask, then the speed.
        {101,
         0,
         "action_move",
         a::normal,
         false,
         {{k::string, ArgumentSlot::toggles}, field(k::expression, 0)}},
        // action_set_motion: direction, speed.
        {102,
         1,
         "action_set_motion",
         a::normal,
         false,
         {field(k::expression, 0), field(k::expression, 1)}},
        // action_set_gravity: direction, gravity (seen in borolekarishma/Arkanoid,
        // obj_ball: 270, 0.03).
        {107,
         5,
         "action_set_gravity",
         a::normal,
         false,
         {field(k::expression, 0), field(k::expression, 1)}},
        // action_set_friction: one expression (seen in Wajack/Jeff-s-Ball, obj_ball).
        {108, 8, "action_set_friction", a::normal, false, {field(k::expression, 0)}},
        // action_move_to: x, y (seen in unname/GMS-Arkanoid, obj_ball, and Relative in
        // borolekarishma/Arkanoid, obj_paddle).
        {109,
         9,
         "action_move_to",
         a::normal,
         false,
         {field(k::expression, 0), field(k::expression, 1)}},
        // action_wrap: one menu, 2 for both directions (seen in Caboose1911/Asteroids_Clone_GM,
        // obj_player's Outside Room).
        {112, 13, "action_wrap", a::normal, false, {field(k::menu, 0)}},
        // action_bounce: two menus, precise and against.
        {115, 15, "action_bounce", a::normal, false, {field(k::menu, 0), field(k::menu, 1)}},
        // action_move_contact: direction, maximum (-1) and a menu, against (seen in
        // borolekarishma/Arkanoid, obj_paddle).
        {116,
         14,
         "action_move_contact",
         a::normal,
         false,
         {field(k::expression, 0), field(k::expression, 1), field(k::menu, 2)}},
        // action_linear_step: x, y, speed, and a menu (stop at).
        {120,
         20,
         "action_linear_step",
         a::normal,
         false,
         {field(k::expression, 0), field(k::expression, 1), field(k::expression, 2),
          field(k::menu, 3)}},
        // action_potential_step: x, y, speed, and a menu (avoid).
        {121,
         21,
         "action_potential_step",
         a::normal,
         false,
         {field(k::expression, 0), field(k::expression, 1), field(k::expression, 2),
          field(k::menu, 3)}},
        // action_create_object: an object, x, y.
        {201,
         100,
         "action_create_object",
         a::normal,
         false,
         {field(k::object, 0), field(k::expression, 1), field(k::expression, 2)}},
        // action_change_object: an object and a menu, perform events (seen in
        // borolekarishma/Arkanoid, obj_ball and obj_powerup, with 0 and 1).
        {202,
         103,
         "action_change_object",
         a::normal,
         false,
         {field(k::object, 0), field(k::menu, 1)}},
        // action_kill_object: no arguments.
        {203, 104, "action_kill_object", a::normal, false, {}},
        // action_create_object_motion: an object, x, y, speed, direction.
        {206,
         101,
         "action_create_object_motion",
         a::normal,
         false,
         {field(k::object, 0), field(k::expression, 1), field(k::expression, 2),
          field(k::expression, 3), field(k::expression, 4)}},
        // action_sound: a sound and a true-or-false argument (kind 3), loop (seen in
        // borolekarishma/Arkanoid and unname/GMS-Arkanoid, obj_ball).
        {211, 109, "action_sound", a::normal, false, {field(k::sound, 0), field(k::boolean, 1)}},
        // action_next_room, action_current_room: Studio stores no transition; the catalog's
        // stays at its first entry, no effect.
        {222, 113, "action_next_room", a::normal, false, {}},
        {223, 114, "action_current_room", a::normal, false, {}},
        // action_another_room: a room.
        {224, 115, "action_another_room", a::normal, false, {field(k::room, 0)}},
        // action_if_next_room: a question without arguments.
        {226, 117, "action_if_next_room", a::normal, true, {}},
        // action_set_alarm: the steps, then a menu (the alarm).
        {301,
         200,
         "action_set_alarm",
         a::normal,
         false,
         {field(k::expression, 0), field(k::menu, 1)}},
        // action_restart_game, action_end_game: no arguments.
        {331, 215, "action_restart_game", a::normal, false, {}},
        {332, 216, "action_end_game", a::normal, false, {}},
        // action_if_object: a question; the object first, then x and y, where the dialog asks
        // for x, y and then the object (seen in borolekarishma/Arkanoid, obj_paddle, with
        // Relative and Not).
        {403,
         302,
         "action_if_object",
         a::normal,
         true,
         {field(k::object, 2), field(k::expression, 0), field(k::expression, 1)}},
        // action_if_number: a question; an object, the number and a menu, the operation (seen
        // in borolekarishma/Arkanoid, obj_ball).
        {404,
         303,
         "action_if_number",
         a::normal,
         true,
         {field(k::object, 0), field(k::expression, 1), field(k::menu, 2)}},
        // action_if_dice: a question with one expression, the sides (seen in
        // borolekarishma/Arkanoid, obj_ball).
        {405, 304, "action_if_dice", a::normal, true, {field(k::expression, 0)}},
        // action_if_question: a question with one string-or-expression argument.
        {407, 305, "action_if_question", a::normal, true, {field(k::both, 0)}},
        // action_if: a question with one expression (seen in unname/GMS-Arkanoid, obj_ball, with
        // Not).
        {408, 306, "action_if", a::normal, true, {field(k::expression, 0)}},
        // Else, Start Block, Repeat (its count), End Block, Exit: kinds 3, 1, 5, 2, 4, no
        // function.
        {421, 310, "", a::else_, false, {}},
        {422, 309, "", a::begin_block, false, {}},
        {423, 313, "", a::repeat, false, {field(k::expression, 0)}},
        {424, 312, "", a::end_block, false, {}},
        {425, 311, "", a::exit, false, {}},
        // action_draw_line: x1, y1, x2, y2.
        {513,
         609,
         "action_draw_line",
         a::normal,
         false,
         {field(k::expression, 0), field(k::expression, 1), field(k::expression, 2),
          field(k::expression, 3)}},
        // action_draw_ellipse_gradient: x1, y1, x2, y2 and two colours.
        {518,
         608,
         "action_draw_ellipse_gradient",
         a::normal,
         false,
         {field(k::expression, 0), field(k::expression, 1), field(k::expression, 2),
          field(k::expression, 3), field(k::color, 4), field(k::color, 5)}},
        // action_draw_text_transformed: a string-or-expression text, x, y, xscale, yscale,
        // angle.
        {519,
         603,
         "action_draw_text_transformed",
         a::normal,
         false,
         {field(k::both, 0), field(k::expression, 1), field(k::expression, 2),
          field(k::expression, 3), field(k::expression, 4), field(k::expression, 5)}},
        // action_color: a colour.
        {524, 611, "action_color", a::normal, false, {field(k::color, 0)}},
        // action_font: a font and a menu (the alignment).
        {526, 612, "action_font", a::normal, false, {field(k::font, 0), field(k::menu, 1)}},
        // action_sprite_set: a sprite, subimage, speed.
        {541,
         106,
         "action_sprite_set",
         a::normal,
         false,
         {field(k::sprite, 0), field(k::expression, 1), field(k::expression, 2)}},
        // action_sprite_transform: xscale, yscale, angle and a menu (mirror).
        {542,
         107,
         "action_sprite_transform",
         a::normal,
         false,
         {field(k::expression, 0), field(k::expression, 1), field(k::expression, 2),
          field(k::menu, 3)}},
        // action_sprite_color: a colour and the alpha.
        {543,
         108,
         "action_sprite_color",
         a::normal,
         false,
         {field(k::color, 0), field(k::expression, 1)}},
        // action_execute_script: a script and five expressions.
        {601,
         316,
         "action_execute_script",
         a::normal,
         false,
         {field(k::script, 0), field(k::expression, 1), field(k::expression, 2),
          field(k::expression, 3), field(k::expression, 4), field(k::expression, 5)}},
        // Comment: kind 0 without a function, one string.
        {605, 317, "", a::normal, false, {field(k::string, 0)}},
        // Set Variable: kind 6, a name (string) and a value.
        {611, 318, "", a::variable, false, {field(k::string, 0), field(k::expression, 1)}},
        // action_if_variable: a question; variable, value and a menu (the operation).
        {612,
         319,
         "action_if_variable",
         a::normal,
         true,
         {field(k::expression, 0), field(k::expression, 1), field(k::menu, 2)}},
        // action_draw_variable: variable, x, y.
        {613,
         320,
         "action_draw_variable",
         a::normal,
         false,
         {field(k::expression, 0), field(k::expression, 1), field(k::expression, 2)}},
        // action_set_score: one expression, Relative used (seen in borolekarishma/Arkanoid,
        // obj_ball: 100, relative).
        {701, 400, "action_set_score", a::normal, false, {field(k::expression, 0)}},
        // action_draw_score: x, y and a string, the caption (seen in borolekarishma/Arkanoid,
        // obj_score).
        {703,
         402,
         "action_draw_score",
         a::normal,
         false,
         {field(k::expression, 0), field(k::expression, 1), field(k::string, 2)}},
        // action_set_life: one expression (seen in borolekarishma/Arkanoid, obj_ball: -1,
        // relative).
        {711, 405, "action_set_life", a::normal, false, {field(k::expression, 0)}},
        // action_if_life: a question; the value and a menu, the operation (seen in
        // borolekarishma/Arkanoid, obj_ball).
        {712, 406, "action_if_life", a::normal, true, {field(k::expression, 0), field(k::menu, 1)}},
        // action_draw_life_images: x, y and a sprite (seen in borolekarishma/Arkanoid,
        // obj_lifecounter).
        {714,
         408,
         "action_draw_life_images",
         a::normal,
         false,
         {field(k::expression, 0), field(k::expression, 1), field(k::sprite, 2)}},
    };
    // Known and left as library actions: 500 (kind 0, exe type 2, the code string
    // "draw_self();"), which has no tile in the catalog; 603 (Execute Code) is its code.
}

const LibraryRow *row_of(const LibAction &action)
{
    if (action.library != 1)
        return nullptr;
    const auto &rows = library_rows();
    const auto it = std::lower_bound(rows.begin(), rows.end(), action.id,
                                     [](const LibraryRow &r, int id) { return r.id < id; });
    return it != rows.end() && it->id == action.id ? &*it : nullptr;
}

bool is_resource(int kind)
{
    return (kind >= k::sprite && kind <= k::room) || kind == k::font || kind == k::timeline;
}

// GameMaker evaluates an expression argument left empty as 0; the dialogs show 0 there too.
std::string expression(const std::string &value)
{
    for (char c : value)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return value;
    return "0";
}

bool parse_int(const std::string &text, long long &value)
{
    const char *end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && ptr == end;
}

// A text as a GML string, whatever it starts with: a kind 1 argument is never an expression.
std::string string_literal(const std::string &text)
{
    if (text.find('"') == std::string::npos)
        return '"' + text + '"';
    if (text.find('\'') == std::string::npos)
        return '\'' + text + '\'';
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t quote = text.find('"', start);
        const std::size_t end = quote == std::string::npos ? text.size() : quote;
        if (end > start)
            out += (out.empty() ? "" : " + ") + ('"' + text.substr(start, end - start) + '"');
        if (quote != std::string::npos)
            out += std::string(out.empty() ? "" : " + ") + "'\"'";
        start = end + 1;
    }
    return out;
}

bool fill(const actions::Action &action, const ArgumentSlot &slot, const Argument &argument,
          actions::Values &values)
{
    if (slot.field == ArgumentSlot::toggles) {
        if (!action.direction_toggles || argument.value.size() != 9)
            return false;
        for (std::size_t i = 0; i < 9; ++i) {
            const char c = argument.value[i];
            if (c != '0' && c != '1')
                return false;
            values.toggles[i] = c == '1';
        }
        return true;
    }
    if (slot.field < 0 || std::size_t(slot.field) >= action.fields.size())
        return false;
    const actions::Field &field = action.fields[std::size_t(slot.field)];
    actions::Values::FieldValue &value = values.fields[std::size_t(slot.field)];
    switch (field.kind) {
    case actions::FieldKind::Choice: {
        // A menu's entry by its index; a true-or-false argument as the entries false, true.
        long long index = 0;
        if ((argument.kind != k::menu && argument.kind != k::boolean) ||
            !parse_int(argument.value, index) || index < 0 ||
            index >= static_cast<long long>(field.entries.size()))
            return false;
        actions::choose(action, values, slot.field, static_cast<int>(index));
        return true;
    }
    case actions::FieldKind::Color: {
        long long color = 0;
        if (!parse_int(argument.value, color) || color < 0 || color > 0xFFFFFF)
            return false;
        value.color = static_cast<std::uint32_t>(color);
        return true;
    }
    case actions::FieldKind::Font:
        return false;
    case actions::FieldKind::Text:
        break;
    }
    if (argument.kind == k::expression) {
        value.text = expression(argument.value);
    } else if (is_resource(argument.kind)) {
        // No script to run is no call to write; any other unset resource is -1, as GameMaker
        // passes it.
        if (argument.value.empty() && argument.kind == k::script)
            return false;
        value.text = argument.value.empty() ? "-1" : argument.value;
    } else {
        value.text = argument.value;
    }
    return true;
}

std::string one_line(std::string text)
{
    for (char &c : text)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    return text;
}

// An argument as GameMaker passes it to the action's function.
std::string argument_gml(const Argument &argument)
{
    switch (argument.kind) {
    case k::expression:
        return expression(argument.value);
    case k::string:
    case k::font_string:
        return string_literal(argument.value);
    case k::both:
        return actions::gml_string(argument.value);
    default:
        if (is_resource(argument.kind))
            return argument.value.empty() ? "-1" : argument.value;
        return expression(argument.value);
    }
}

std::string call_text(const LibAction &action)
{
    std::string call = action.function + "(";
    for (std::size_t i = 0; i < action.arguments.size(); ++i)
        call += (i ? ", " : "") + argument_gml(action.arguments[i]);
    return call + ")";
}

std::string with_prefix(const LibAction &action)
{
    if (!action.use_apply_to || action.who == "self" || action.who.empty())
        return {};
    return "with (" + action.who + ") ";
}

std::string ended(std::string text)
{
    if (text.empty() || text.back() != '\n')
        text += '\n';
    return text;
}

// What GameMaker runs for an action the table does not map.
std::string unknown_gml(const LibAction &action)
{
    std::string out = "// Library action " + std::to_string(action.library) + "/" +
                      std::to_string(action.id) + (action.relative ? ", Relative" : "") +
                      (action.negated ? ", Not" : "") + "\n";
    // argument_relative is read-only in GML: GameMaker sets it itself before the call.
    if (action.use_relative && action.relative)
        out += "// (GameMaker runs it with argument_relative true)\n";
    const std::string with = with_prefix(action);
    switch (action.kind) {
    case a::begin_block:
        return out + "{\n";
    case a::end_block:
        return out + "}\n";
    case a::else_:
        return out + "else\n";
    case a::exit:
        return out + "exit;\n";
    case a::repeat:
        return out + "repeat (" +
               (action.arguments.empty() ? "1" : expression(action.arguments[0].value)) + ")\n";
    default:
        break;
    }
    std::string body;
    if (action.exe_type == 2) {
        body = action.code;
    } else if (action.exe_type == 1 && !action.function.empty()) {
        body = call_text(action);
        if (action.question)
            return out + with + (action.negated ? "if !" : "if ") + body + "\n";
        body += ";";
    } else {
        return out;
    }
    if (with.empty())
        return out + ended(body);
    return out + with + "{\n" + ended(body) + "}\n";
}

} // namespace

const std::vector<LibraryRow> &library_rows()
{
    static const std::vector<LibraryRow> rows = [] {
        std::vector<LibraryRow> made = make_rows();
        std::sort(made.begin(), made.end(),
                  [](const LibraryRow &x, const LibraryRow &y) { return x.id < y.id; });
        return made;
    }();
    return rows;
}

bool is_code_action(const LibAction &action)
{
    return action.kind == a::code;
}

const std::string &action_code(const LibAction &action)
{
    static const std::string none;
    for (const Argument &argument : action.arguments)
        if (argument.kind == k::string)
            return argument.value;
    return action.arguments.empty() ? none : action.arguments[0].value;
}

std::optional<MappedAction> map_action(const LibAction &action)
{
    const LibraryRow *row = row_of(action);
    if (!row || action.kind != row->kind || action.question != row->question ||
        action.function != row->function || action.arguments.size() != row->arguments.size())
        return std::nullopt;
    const actions::Action *catalog = actions::find_action(row->catalog);
    if (!catalog)
        return std::nullopt;
    MappedAction mapped{catalog, actions::default_values(*catalog)};
    for (std::size_t i = 0; i < row->arguments.size(); ++i) {
        if (action.arguments[i].kind != row->arguments[i].kind ||
            !fill(*catalog, row->arguments[i], action.arguments[i], mapped.values))
            return std::nullopt;
    }
    const bool direct = catalog->kind == actions::Kind::Direct;
    if (action.use_apply_to && !action.who.empty() && action.who != "self") {
        if (direct || !catalog->applies)
            return std::nullopt;
        mapped.values.applies_to =
            action.who == "other" ? actions::AppliesTo::Other : actions::AppliesTo::Object;
        if (action.who != "other")
            mapped.values.object_name = action.who;
    }
    if (action.use_relative && action.relative) {
        if (direct || !catalog->relative)
            return std::nullopt;
        mapped.values.relative = true;
    }
    if (action.negated) {
        if (direct || !catalog->negatable)
            return std::nullopt;
        mapped.values.negated = true;
    }
    return mapped;
}

std::optional<LibAction> library_action(const actions::Action &catalog,
                                        const actions::Values &values)
{
    const auto &rows = library_rows();
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&](const LibraryRow &r) { return r.catalog == catalog.id; });
    if (row == rows.end())
        return std::nullopt;
    LibAction action;
    action.id = row->id;
    action.kind = row->kind;
    action.question = row->question;
    action.function = row->function;
    // Set Variable is run by GameMaker as code (exe type 2), though it stores no code string.
    action.exe_type = row->kind == a::variable ? 2 : action.function.empty() ? 0 : 1;
    action.use_apply_to = catalog.kind != actions::Kind::Direct && catalog.applies;
    action.use_relative = catalog.kind != actions::Kind::Direct && catalog.relative;
    action.who = values.applies_to == actions::AppliesTo::Self    ? "self"
                 : values.applies_to == actions::AppliesTo::Other ? "other"
                                                                  : values.object_name;
    action.relative = values.relative;
    action.negated = values.negated;
    for (const ArgumentSlot &slot : row->arguments) {
        Argument argument;
        argument.kind = slot.kind;
        if (slot.field == ArgumentSlot::toggles) {
            for (bool on : values.toggles)
                argument.value += on ? '1' : '0';
        } else {
            const actions::Field &field = catalog.fields.at(std::size_t(slot.field));
            const auto &value = values.fields.at(std::size_t(slot.field));
            if (field.kind == actions::FieldKind::Choice)
                argument.value = std::to_string(value.index);
            else if (field.kind == actions::FieldKind::Color)
                argument.value = std::to_string(value.color);
            else
                argument.value = value.text;
        }
        action.arguments.push_back(std::move(argument));
    }
    return action;
}

std::string action_column(const LibAction &action)
{
    if (is_code_action(action))
        return "code";
    if (const auto mapped = map_action(action))
        return std::to_string(mapped->action->id);
    return std::to_string(action.library) + "/" + std::to_string(action.id);
}

std::string action_title(const LibAction &action)
{
    if (is_code_action(action))
        return "Execute Code";
    if (const auto mapped = map_action(action))
        return mapped->action->name;
    std::string title =
        "Library action " + std::to_string(action.library) + "/" + std::to_string(action.id);
    if (action.exe_type == 1 && !action.function.empty())
        title += ": " + one_line(call_text(action));
    else if (action.exe_type == 2)
        title += ": " + one_line(action.code);
    return title;
}

std::string action_gml(const LibAction &action)
{
    if (is_code_action(action)) {
        const std::string with = with_prefix(action);
        if (with.empty())
            return closed_code(action_code(action));
        return with + "{\n" + closed_code(action_code(action)) + "}\n";
    }
    if (const auto mapped = map_action(action))
        return ended(actions::emit_gml(*mapped->action, mapped->values));
    return unknown_gml(action);
}

} // namespace tessavo::project
