// The Control page and its question group. A question writes one condition line ending in a line
// break, so whatever is inserted next (one action, or a block) is what it governs.

#include "../builders.h"
#include "../groups.h"

namespace tessavo::actions {

Page control_page()
{
    // Captions are added bottom to top.
    return {"Control",
            "control",
            300,
            "c",
            {{"Variables", 220}, {"Code", 176}, {"Other", 100}, {"Question", 0}}};
}

namespace {

// "x+" and "y+" go together: both follow the one "Relative" option.
std::string position(const Values &v)
{
    return v.point(0, 1);
}

// "if ", then "not " where the negated form is wanted.
std::string if_not(bool negated)
{
    return negated ? "if not " : "if ";
}

// Check Empty and Check Collision: the same fields, the same call; Collision is the negation of
// Empty, so its plain form is the one with "not ".
Action place_question(int id, const char *name, int x, bool not_when_plain)
{
    Action a = dialog_action(id, name, x, 20);
    a.negatable = true;
    a.fields = {text("x:", "0"), text("y:", "0"), choice("object:", {"Only solid", "All"})};
    a.generate = [not_when_plain](const Values &v, std::string &out) {
        out += if_not(v.negated != not_when_plain);
        out += v.index(2) == 1 ? "place_empty(" : "place_free(";
        out += position(v) + ")\n";
    };
    return a;
}

// A condition compared with true: " == true" plainly, " == false" negated. The field's text goes
// between `open` and `close`, or between `negated_open` and `negated_close` in the negated form;
// a quoted field goes there as a GML string.
Action truth_question(int id, const char *name, int x, int y, const Field &field, const char *open,
                      const char *close, const char *negated_open, const char *negated_close)
{
    Action a = global_action(id, name, x, y);
    a.negatable = true;
    a.fields = {field};
    a.generate = [=, quoted = field.as_string](const Values &v, std::string &out) {
        out += std::string("if ") + (v.negated ? negated_open : open) +
               (quoted ? v.string_arg(0) : v.text(0)) + (v.negated ? negated_close : close) +
               " == " + (v.negated ? "false" : "true") + "\n";
    };
    return a;
}

} // namespace

std::vector<Action> control_question_actions()
{
    std::vector<Action> list;

    list.push_back(place_question(300, "Check Empty", 4, false));
    list.push_back(place_question(301, "Check Collision", 36, true));

    // position_meeting needs the object to look for; the object is named here as in every other
    // resource field, since a solid/all choice means nothing to this call. The question asks
    // whether there is an object there, so only Not puts "not " before the call (GameMaker's own
    // action is true when the object is met).
    Action object = dialog_action(302, "Check Object", 68, 20);
    object.negatable = true;
    object.fields = {text("x:", "0"), text("y:", "0"),
                     text("object:", "No object").names(Resource::Object)};
    object.generate = [](const Values &v, std::string &out) {
        out += std::string("if ") + (v.negated ? "not " : "") + "position_meeting(" + position(v) +
               ", " + v.text(2) + ")\n";
    };
    list.push_back(object);

    // The comparison has no blanks around it, unlike the other tests.
    Action count = global_action(303, "Test Instance Count", 4, 48);
    count.negatable = true;
    count.fields = {text("object:", "No object").names(Resource::Object), text("number:", "0"),
                    choice("operation:", {"Equal to", "Smaller than", "Larger than"})};
    count.generate = [](const Values &v, std::string &out) {
        static const char *const operators[] = {"==", "<", ">"};
        out += if_not(v.negated) + "(instance_number(" + v.text(0) + ")" + operators[v.index(2)] +
               v.text(1) + ")\n";
    };
    list.push_back(count);

    // One chance in SIDES: ceil(random(SIDES)) is 1, GML's true, that often. Its negation has to
    // be "!= true": "== false" would hold only when random() gives exactly 0.
    Action chance = dialog_action(304, "Test Chance", 36, 48);
    chance.relative = false;
    chance.negatable = true;
    chance.fields = {text("sider:", "2")};
    chance.generate = [](const Values &v, std::string &out) {
        out += "if ceil(random(" + v.text(0) + "))" + (v.negated ? " != " : " == ") + "true\n";
    };
    list.push_back(chance);

    // The question is a message like Display Message's: a string, or an expression when it
    // starts with a quote.
    list.push_back(truth_question(305, "Check Question", 68, 48, text("question:", "").quoted(),
                                  "show_question(", ")", "show_question(", ")"));
    // Comparisons bind tighter than "&&" and "||": "a && b == false" would test a && !b, so the
    // negated form brackets the expression.
    list.push_back(
        truth_question(306, "Test Expression", 4, 76, text("expression:", ""), "", "", "(", ")"));

    Action mouse = global_action(307, "Check Mouse", 36, 76);
    mouse.negatable = true;
    mouse.fields = {choice("button:", {"no", "left", "right", "middle"}, 1)};
    mouse.generate = [](const Values &v, std::string &out) {
        static const char *const buttons[] = {"mb_no", "mb_left", "mb_right", "mb_middle"};
        out += if_not(v.negated) + "mouse_check_button(" + buttons[v.index(0)] + ")\n";
    };
    list.push_back(mouse);

    Action grid = dialog_action(308, "Check Grid", 68, 76);
    grid.relative = false;
    grid.negatable = true;
    grid.fields = {text("swap hor:", "16"), text("swap vert:", "16")};
    grid.generate = [](const Values &v, std::string &out) {
        out += "if place_snapped(" + v.text(0) + ", " + v.text(1) +
               ") == " + (v.negated ? "false" : "true") + "\n";
    };
    list.push_back(grid);
    return list;
}

} // namespace tessavo::actions
