// The object tab of an object with 100 events of 20 actions each (2,000 actions: questions,
// blocks, Execute Code and library actions): from constructing the tab to its first paint, the
// first event's actions and GML shown, and then switching to each other event. Median of 11
// runs, wall time; the goal is under 100 ms to open. Run under Xvfb or with
// QT_QPA_PLATFORM=offscreen.

#include "ui/object/objecttab.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tessavo;

namespace {

project::LibAction library(int id, int kind, const char *function,
                           std::vector<project::Argument> arguments, bool question = false)
{
    project::LibAction a;
    a.id = id;
    a.kind = kind;
    a.function = function;
    a.exe_type = *function ? 1 : 0;
    a.question = question;
    a.use_apply_to = true;
    a.arguments = std::move(arguments);
    return a;
}

project::GameObject big_object()
{
    project::GameObject object;
    object.name = "obj_big";
    for (int e = 0; e < 100; ++e) {
        project::Event event;
        event.type = e < 12 ? project::event_type::alarm : project::event_type::other;
        event.number = e < 12 ? e : e - 2;
        for (int a = 0; a < 4; ++a) {
            event.actions.push_back(library(612, 0, "action_if_variable",
                                            {{0, "hp"}, {0, std::to_string(a)}, {4, "1"}}, true));
            event.actions.push_back(library(422, 1, "", {}));
            project::LibAction code = library(603, 7, "",
                                              {{1, "x += lengthdir_x(4, direction);\n"
                                                   "if (x > room_width) x = 0;\n"}});
            code.exe_type = 2;
            event.actions.push_back(code);
            event.actions.push_back(
                library(301, 0, "action_set_alarm", {{0, "30"}, {4, std::to_string(a)}}));
            event.actions.push_back(library(424, 2, "", {}));
        }
        object.events.push_back(std::move(event));
    }
    return object;
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const project::GameObject object = big_object();
    std::vector<double> open, switches;
    for (int run = 0; run < 11; ++run) {
        QElapsedTimer timer;
        timer.start();
        ui::ObjectTab tab(object);
        tab.resize(1200, 700);
        tab.show();
        tab.repaint();
        app.processEvents();
        open.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        for (int e = 1; e < 100; ++e) {
            tab.select_event(e);
            tab.repaint();
        }
        switches.push_back(double(timer.nsecsElapsed()) / 1e6 / 99);
    }
    std::printf("object tab, 100 events, 2000 actions: open to first paint %.1f ms (goal < 100), "
                "switching events %.2f ms each (median of 11)\n",
                median(open), median(switches));
    return 0;
}
