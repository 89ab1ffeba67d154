// The Move page's jump group and contact and bounce.

#include "../builders.h"
#include "../groups.h"

namespace tessavo::actions {

std::vector<Action> move_jump_actions()
{
    std::vector<Action> list;

    Action position = dialog_action(9, "Jump to Position", 4, 128);
    position.block_under_with = true;
    position.fields = {text("x:", "0").at(120).focus(), text("y:", "0").at(144)};
    position.generate = [](const Values &v, std::string &out) {
        out += "x " + v.rel("+") + "= " + v.text(0) + ";\n";
        out += "y " + v.rel("+") + "= " + v.text(1) + ";\n";
    };
    list.push_back(position);

    Action start = dialog_action(10, "Jump to Start", 36, 128);
    start.block_under_with = true;
    start.generate = [](const Values &, std::string &out) { out += "x = xstart;\ny = ystart;\n"; };
    list.push_back(start);

    // Both calls take the horizontal snap first, which is the lower field ("snap hor:").
    auto snapping = [](int id, const char *name, int x, int y, const char *function) {
        Action a = dialog_action(id, name, x, y);
        a.fields = {text("snap vert:", "0").at(120), text("snap hor:", "0").at(144)};
        a.generate = [function](const Values &v, std::string &out) {
            out += std::string(function) + "(" + v.text(1) + ", " + v.text(0) + ");\n";
        };
        return a;
    };
    list.push_back(snapping(11, "Jump to Random", 68, 128, "move_random"));
    Action align = snapping(12, "Aling to Grid", 4, 160, "move_snap");
    align.relative = false;
    list.push_back(align);

    Action wrap = dialog_action(13, "Wrap Screen", 36, 160);
    wrap.relative = false;
    wrap.fields = {choice("direction:", {"horizontal", "vertical", "in both directions"}).at(120)};
    wrap.generate = [](const Values &v, std::string &out) {
        // move_wrap(hor, vert, margin)
        static const char *const arguments[] = {"1, 0", "0, 1", "1, 1"};
        out += std::string("move_wrap(") + arguments[v.index(0)] + ", 0);\n";
    };
    list.push_back(wrap);

    Action contact = dialog_action(14, "Move to Contact", 4, 192);
    contact.relative = false;
    contact.fields = {text("direction:", "0").at(120, 116).focus(),
                      text("maximum:", "-1").at(144, 116),
                      choice("against:", {"solid objects", "all objects"}).at(168, 116)};
    contact.generate = [](const Values &v, std::string &out) {
        out += v.index(2) == 1 ? "move_contact_all(" : "move_contact_solid(";
        out += v.text(0) + ", " + v.text(1) + ");\n";
    };
    list.push_back(contact);

    Action bounce = dialog_action(15, "Bounce", 36, 192);
    bounce.relative = false;
    // The first "against" entry is singular although the field first shows the plural.
    bounce.fields = {
        choice("precise:", {"not precisely", "precisely"}).at(120, 116),
        choice("against:", {"solid object", "all objects"}).shows("solid objects").at(144, 116)};
    bounce.generate = [](const Values &v, std::string &out) {
        out += v.index(1) == 1 ? "move_bounce_all(" : "move_bounce_solid(";
        out += std::string(truth(v.index(0))) + ");\n";
    };
    list.push_back(bounce);
    return list;
}

} // namespace tessavo::actions
