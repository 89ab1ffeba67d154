// The documents' figures in the real main window: switching tabs with many large documents open,
// the memory an empty tab costs, the recovery copy of a large document, and keystrokes with the
// recovery copies on against off. Prints min / median / max in ms.
//
//   documents_bench --tabs [--count 20] [--mb 1]    switch through COUNT documents of MB each
//   documents_bench --empty-tabs [--count 50]       resident memory per extra empty tab
//   documents_bench --recovery [--mb 50]            the copy of one document: GUI thread, worker
//   documents_bench --keys [--mb 50] [--key-count 400]   keystrokes at MB, copies on / off
//
// Run it through bench/editor/run-documents.sh, under Xvfb (or QT_QPA_PLATFORM=offscreen).

#include "corpus.h"
#include "largeblocks.h"
#include "ui/app/documentrecovery.h"
#include "ui/app/documents.h"
#include "ui/app/mainwindow.h"
#include "ui/common/prompts.h"
#include "ui/editor/codeeditor.h"
#include "ui/files/filecommands.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace tessavo;
using Sci = QsciScintillaBase;
using Clock = std::chrono::steady_clock;

namespace {

double ms_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Figures
{
    std::vector<double> values;
    void add(double ms) { values.push_back(ms); }
    double median() const
    {
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
    void print(const char *what) const
    {
        if (values.empty())
            return;
        const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
        const long over_16 =
            std::count_if(values.begin(), values.end(), [](double v) { return v > 16.0; });
        std::printf("%-52s n=%4zu  min %8.3f  median %8.3f  max %8.3f ms  (>16 ms: %ld)\n", what,
                    values.size(), *lo, median(), *hi, over_16);
        std::fflush(stdout);
    }
};

long status_kb(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, n, field) == 0)
            return std::strtol(line.c_str() + n + 1, nullptr, 10);
    return -1;
}

struct Window
{
    ui::MainWindow window;
    // Paints of any editor: a tab switch paints the editor it shows.
    int paints = 0;
    Window()
    {
        follow(window.code_editor());
        QObject::connect(window.documents(), &ui::Documents::added,
                         [this](ui::Document *document) { follow(document->editor()); });
        window.show();
        while (!window.windowHandle() || !window.windowHandle()->isExposed())
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        paint();
    }
    void follow(ui::CodeEditor *editor)
    {
        QObject::connect(editor, &Sci::SCN_PAINTED, [this] { ++paints; });
    }
    ui::Documents &documents() { return *window.documents(); }
    ui::CodeEditor *editor() { return window.code_editor(); }
    // Lets Qt paint what changed, as the event loop would; returns once an editor has painted.
    void paint()
    {
        paints = 0;
        for (int i = 0; i < 50 && paints == 0; ++i)
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (paints == 0)
            editor()->viewport()->repaint();
    }
    void open(const QString &path)
    {
        if (!documents().open_file(path)) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
            std::exit(1);
        }
        paint();
    }
    double type(long position, int key, const char *text)
    {
        editor()->SendScintilla(Sci::SCI_GOTOPOS, position);
        paint();
        const auto start = Clock::now();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(editor(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(editor(), &release);
        paint();
        return ms_since(start);
    }
    // The event loop runs for `ms`, as it does between a typist's keys.
    static void idle(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
};

QString write_corpus(const QTemporaryDir &dir, const QString &name, int mb)
{
    const QString path = dir.filePath(name);
    std::ofstream(path.toStdString(), std::ios::binary)
        << bench::make_gml_corpus(std::size_t(mb) << 20);
    return path;
}

int tabs(int count, int mb)
{
    QTemporaryDir dir;
    Window w;
    // Different files of the same size: a file open already would only show its tab.
    const std::string text = bench::make_gml_corpus(std::size_t(mb) << 20);
    for (int i = 0; i < count; ++i) {
        const QString path = dir.filePath(QStringLiteral("doc%1.gml").arg(i));
        std::ofstream(path.toStdString(), std::ios::binary) << text << "// " << i << "\n";
        w.open(path);
    }
    // Every tab once, as a user who looked at each, then round them five times.
    for (int i = 0; i < count; ++i) {
        w.documents().switch_by(+1);
        w.paint();
    }
    Figures next, previous;
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < count; ++i) {
            const bool forward = round % 2 == 0;
            const auto start = Clock::now();
            w.documents().switch_by(forward ? +1 : -1);
            w.paint();
            (forward ? next : previous).add(ms_since(start));
        }
    }
    const std::string what = "tab switch with " + std::to_string(count) + " x " +
                             std::to_string(mb) + " MB documents, painted";
    next.print((what + ", next").c_str());
    previous.print((what + ", previous").c_str());
    return 0;
}

int empty_tabs(int count)
{
    QTemporaryDir dir;
    Window w;
    // One document with a file first, so that every later one is a new tab like it.
    const QString first = dir.filePath(QStringLiteral("empty0.gml"));
    std::ofstream(first.toStdString());
    w.open(first);
    const long before = status_kb("VmRSS:");
    for (int i = 1; i <= count; ++i) {
        const QString path = dir.filePath(QStringLiteral("empty%1.gml").arg(i));
        std::ofstream(path.toStdString());
        w.open(path);
    }
    const long after = status_kb("VmRSS:");
    std::printf("empty tabs: %d more, each shown once: %.0f KB resident per tab (goal < 2048)\n",
                count, double(after - before) / count);
    std::fflush(stdout);
    return 0;
}

int recovery(int mb)
{
    QTemporaryDir dir;
    const QString path = write_corpus(dir, QStringLiteral("big.gml"), mb);
    Window w;
    w.open(path);
    w.type(0, Qt::Key_X, "x");
    ui::RecoveryStore store(dir.filePath(QStringLiteral("recovery")));
    if (!store.start(nullptr))
        return 1;
    Figures prepare, first_snapshot, snapshot, written, total;
    QByteArray buffer;
    Clock::time_point start;
    bool done = false;
    QObject::connect(&store, &ui::RecoveryStore::written, [&](ui::DocumentId, const QString &e) {
        if (!e.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(e));
        written.add(ms_since(start));
        done = true;
    });
    for (int i = 0; i < 6; ++i) {
        // What DocumentRecovery takes on the GUI thread: one plain copy of the bytes, into the
        // buffer of the copy before once that one is written.
        w.type(i, Qt::Key_X, "x");
        if (i == 0) {
            // A large document's first copy: its memory made ready on a worker thread.
            const auto made = Clock::now();
            buffer = ui::DocumentRecovery::prepared_buffer(w.editor()->length_bytes());
            prepare.add(ms_since(made));
        }
        const auto taken = Clock::now();
        ui::RecoverySnapshot copy;
        copy.text = ui::DocumentRecovery::copy_text(*w.editor(), buffer);
        copy.path = path;
        copy.title = QStringLiteral("big.gml");
        copy.format = w.documents().current()->files()->format();
        (i == 0 ? first_snapshot : snapshot).add(ms_since(taken));
        start = Clock::now();
        done = false;
        store.save(1, std::move(copy));
        while (!done)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        total.add(ms_since(taken));
        copy = {};
    }
    const std::string size = std::to_string(mb) + " MB";
    prepare.print(("recovery copy " + size + ": worker, memory made ready").c_str());
    first_snapshot.print(("recovery copy " + size + ": GUI thread, first copy").c_str());
    snapshot.print(("recovery copy " + size + ": GUI thread, later copies").c_str());
    written.print(("recovery copy " + size + ": worker, written, synced, renamed").c_str());
    total.print(("recovery copy " + size + ": change to copy on disk").c_str());
    return 0;
}

// Keys typed as a quick typist types them (one in 40 ms, the event loop running in between),
// ten at a place and then somewhere else, in rounds with the copies on and off in turn.
int keys(int mb, int count)
{
    QTemporaryDir dir;
    const QString path = write_corpus(dir, QStringLiteral("big.gml"), mb);
    Window w;
    w.open(path);
    Figures on, off;
    ui::Prompts prompts;
    std::mt19937 random{unsigned(mb)};
    constexpr int rounds = 4, burst = 10;
    const int per_round = std::max(burst, count / rounds);
    for (int round = 0; round < rounds * 2; ++round) {
        const bool copies = round % 2 == 1;
        std::unique_ptr<ui::DocumentRecovery> recovery;
        if (copies) {
            recovery = std::make_unique<ui::DocumentRecovery>(
                &w.window, w.documents(), prompts, dir.filePath(QStringLiteral("recovery")));
            recovery->start(nullptr);
        }
        for (int i = 0; i < per_round / burst; ++i) {
            const long position = long(random() % std::uint64_t(w.editor()->length_bytes()));
            for (int k = 0; k < burst; ++k) {
                (copies ? on : off).add(w.type(position + k, Qt::Key_A, "a"));
                Window::idle(40);
            }
        }
        if (recovery)
            recovery->store().finish_writes();
    }
    const std::string size = std::to_string(mb) + " MB";
    off.print(("keystroke anywhere, copies off, " + size).c_str());
    on.print(("keystroke anywhere, copies on, " + size).c_str());
    std::printf("median on / off: %.2f\n", on.median() / off.median());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    tessavo::use_huge_pages_for_large_blocks();
    QApplication app(argc, argv);
    std::string mode;
    int count = -1, mb = -1, key_count = 400;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&] { return i + 1 < argc ? std::atoi(argv[++i]) : 0; };
        if (arg == "--count")
            count = next();
        else if (arg == "--mb")
            mb = next();
        else if (arg == "--keys" && mode.empty())
            mode = arg;
        else if (arg == "--key-count")
            key_count = next();
        else
            mode = arg;
    }
    if (mode == "--tabs")
        return tabs(count > 0 ? count : 20, mb > 0 ? mb : 1);
    if (mode == "--empty-tabs")
        return empty_tabs(count > 0 ? count : 50);
    if (mode == "--recovery")
        return recovery(mb > 0 ? mb : 50);
    if (mode == "--keys")
        return keys(mb > 0 ? mb : 50, key_count);
    std::fprintf(stderr, "usage: documents_bench --tabs [--count N] [--mb N] | --empty-tabs "
                         "[--count N] | --recovery [--mb N] | --keys [--mb N] [--key-count N]\n");
    return 2;
}
