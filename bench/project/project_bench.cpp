// The Project panel on a generated project of 2,000 resources and 10 MB of scripts: from "open
// project" (what File > Open Project... does once a file is chosen) to the tree painted on the
// screen, and the parts of it: reading the project, and building the tree. Prints min / median /
// max in ms over the repetitions, wall time and the process's processor time.
//
//   project_bench [--repeat N] [--resources N] [--script-mb N]
//
// Run it through bench/project/run.sh, under Xvfb (or QT_QPA_PLATFORM=offscreen).

#include "generate_project.h"
#include "project/project.h"
#include "ui/app/mainwindow.h"
#include "ui/app/projectpanel.h"
#include "ui/project/projecttree.h"
#include "ui/project/projectview.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

using namespace tessavo;
using Clock = std::chrono::steady_clock;

namespace {

double cpu_ms()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double ms_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Figures
{
    std::vector<double> values;
    void print(const char *what) const
    {
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        if (v.empty())
            return;
        std::printf("%-44s min %8.2f  median %8.2f  max %8.2f ms\n", what, v.front(),
                    v[v.size() / 2], v.back());
    }
};

// Quits the wait when the watched widget has been painted and the paint has reached the screen
// (the next turn of the event loop after the paint event).
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *widget) : widget_(widget) { widget->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted)
            QTimer::singleShot(0, this, [this] { painted = true; });
        return false;
    }

private:
    QWidget *widget_;
};

// Runs the event loop for `ms` milliseconds.
void wait(int ms)
{
    const auto start = Clock::now();
    while (ms_since(start) < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char **argv)
{
    int repeat = 15;
    std::size_t resources = 2000, script_mb = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--repeat"))
            repeat = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--resources"))
            resources = std::size_t(std::atol(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--script-mb"))
            script_mb = std::size_t(std::atol(argv[i + 1]));
    }
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const bench::GeneratedProject made =
        bench::generate_project(folder.path().toStdString(), resources, script_mb << 20);
    std::printf("project: %zu resources, %zu scripts, %.1f MB of scripts\n", made.resources,
                made.scripts, double(made.script_bytes) / double(1 << 20));
    const QString path = QString::fromStdString(made.file.string());

    ui::MainWindow window;
    window.resize(900, 600);
    window.show();
    for (const auto start = Clock::now(); !window.windowHandle()->isExposed();)
        if (ms_since(start) > 5000)
            return 1;
        else
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ui::ProjectPanel *panel = window.project_panel();
    QWidget *viewport = panel->view()->tree()->viewport();

    Figures shown, shown_cpu, read, filled;
    for (int run = 0; run < repeat; ++run) {
        // As the program is before File > Open Project...: no project, the panel hidden.
        panel->close_project();
        panel->hide();
        window.resize(900, 600);
        wait(50);

        PaintWatch watch(viewport);
        const double cpu_start = cpu_ms();
        const auto start = Clock::now();
        if (!panel->open_project(path))
            return 1;
        while (!watch.painted)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        shown.values.push_back(ms_since(start));
        shown_cpu.values.push_back(cpu_ms() - cpu_start);

        // The parts, apart: the reader alone, and the tree built from what it read.
        const auto read_start = Clock::now();
        const project::Opened opened = project::open_project(made.file);
        read.values.push_back(ms_since(read_start));
        QStandardItemModel model;
        const auto fill_start = Clock::now();
        ui::fill_project_model(model, *opened.project);
        filled.values.push_back(ms_since(fill_start));
    }
    // The first open also loads what the panel needs once (the kinds' pictures, the tree's style).
    std::printf("first open of the run, wall / processor: %.2f / %.2f ms\n", shown.values.front(),
                shown_cpu.values.front());
    shown.print("open project to tree painted (wall)");
    shown_cpu.print("open project to tree painted (processor)");
    read.print("  of which: reading the project");
    filled.print("  of which: building the tree's model");
    return 0;
}
