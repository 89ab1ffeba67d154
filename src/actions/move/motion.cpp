// The Move page and its motion group: fixed and free motion, speeds, gravity, reversal, friction.

#include "../builders.h"
#include "../groups.h"

namespace tessavo::actions {

Page move_page()
{
    // Captions are added in this order; "Patch" is the strip over the path tiles.
    return {"Move", "move", 0, "s", {{"Patch", 216}, {"Jump", 108}, {"Move", 0}, {"Steps", 292}}};
}

std::vector<Action> move_motion_actions()
{
    std::vector<Action> list;

    Action fixed = dialog_action(0, "Move Fixed", 4, 20);
    fixed.direction_toggles = true;
    fixed.fields = {text("Speed:", "0").at(228).focus()};
    fixed.generate = [](const Values &v, std::string &out) {
        out += "action_move(\"";
        for (bool on : v.toggles)
            out += on ? '1' : '0';
        out += "\", " + v.text(0) + v.rel("+speed") + ");\n";
    };
    list.push_back(fixed);

    Action free = dialog_action(1, "Move Free", 36, 20);
    free.fields = {text("Direction:", "0").at(124, 108).focus(), text("Speed:", "0").at(152, 108)};
    free.generate = [](const Values &v, std::string &out) {
        out += "motion_set(" + v.rel("direction+") + v.text(0) + ", " + v.rel("speed+") +
               v.text(1) + ");\n";
    };
    list.push_back(free);

    Action towards = dialog_action(2, "Move Towards", 64, 20);
    towards.fields = {text("x:", "0").at(120, 108).focus(), text("y:", "0").at(144, 108),
                      text("Speed:", "0").at(168, 108)};
    towards.generate = [](const Values &v, std::string &out) {
        // The speed stays absolute: "relative" moves the target point only.
        out += "move_towards_point(" + v.point(0, 1) + ", " + v.text(2) + ");\n";
    };
    list.push_back(towards);

    // `variable [+]= VALUE;` with the value from field 0: the shape of several motion actions.
    auto assignment = [](int id, const char *name, int x, int y, const char *label,
                         const char *variable, int field_left) {
        Action a = dialog_action(id, name, x, y);
        a.fields = {text(label, "0").at(120, field_left).focus()};
        a.generate = [variable](const Values &v, std::string &out) {
            out += std::string(variable) + " " + v.rel("+") + "= " + v.text(0) + ";\n";
        };
        return a;
    };
    list.push_back(assignment(3, "Speed Horizontal", 4, 52, "hor. speed:", "hspeed", 108));
    list.push_back(assignment(4, "Speed Vertical", 36, 52, "Ver. speed:", "vspeed", 108));

    Action gravity = dialog_action(5, "Set Gravity", 68, 52);
    gravity.block_under_with = true;
    // The dialog asks for the direction first, but the statements set gravity first.
    gravity.fields = {text("direction:", "0").at(120).focus(), text("gravity:", "0").at(144)};
    gravity.generate = [](const Values &v, std::string &out) {
        out += "gravity " + v.rel("+") + "= " + v.text(1) + ";\n";
        out += "gravity_direction " + v.rel("+") + "= " + v.text(0) + ";\n";
    };
    list.push_back(gravity);

    // The reversals keep the dialog's default icon and ignore "Relative".
    Action reverse_h = dialog_action(6, "Reverse Horizontal", 4, 84);
    reverse_h.icon = "s0";
    reverse_h.generate = [](const Values &, std::string &out) { out += "hspeed =- hspeed;\n"; };
    list.push_back(reverse_h);

    Action reverse_v = dialog_action(7, "Reverse Vertical", 36, 84);
    reverse_v.icon = "s0";
    reverse_v.generate = [](const Values &, std::string &out) { out += "vspeed=-vspeed;\n"; };
    list.push_back(reverse_v);

    list.push_back(assignment(8, "Set Friction", 68, 84, "friction:", "friction", 108));
    return list;
}

} // namespace tessavo::actions
