// The Control page's "Other" group: the braces, else and exits that shape the generated code, and
// Repeat. Only Repeat asks anything; the others insert their line at once.

#include "../builders.h"
#include "../groups.h"

namespace tessavo::actions {

std::vector<Action> control_flow_actions()
{
    std::vector<Action> list;

    list.push_back(direct_action(309, "Start Block", 4, 120, "{\n"));
    list.push_back(direct_action(310, "Else", 36, 120, "else\n"));
    list.push_back(direct_action(311, "Exit Event", 68, 120, "exit;\n"));
    list.push_back(direct_action(312, "End Block", 4, 152, "}\n"));

    // Like a question, the head line governs whatever is inserted next. A relative count means
    // nothing here, so the option is not offered.
    Action repeat = dialog_action(313, "Repeat", 36, 152);
    repeat.relative = false;
    repeat.fields = {text("times:", "1")};
    repeat.generate = [](const Values &v, std::string &out) {
        out += "repeat(" + v.text(0) + ")\n";
    };
    list.push_back(repeat);

    list.push_back(direct_action(314, "Call Parent Event", 68, 152, "event_inherited();\n"));
    return list;
}

} // namespace tessavo::actions
