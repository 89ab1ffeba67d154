// Timings of the GML editor in the real main window on generated GML files of 1, 10 and 50 MB:
// open until the first coloured screen is painted, keystrokes anywhere (painted), the jump to the
// end after an edit at the top, peak memory, start-up. Prints min / median / max in ms.
//
//   editor_bench --write-corpus DIR [--sizes 1,10,50]   writes DIR/corpus-<N>mb.gml
//   editor_bench --timings DIR [--sizes ...] [--repeat N] [--keys N]
//   editor_bench --memory FILE        peak memory of opening FILE in a fresh program
//   editor_bench --startup            the empty program until its window is painted
//   editor_bench --write-long-lines DIR   one-line files: "a" of 1, 4 and 16 MB, 16 MB of 0x80
//   editor_bench --long-line FILE [--keys N] [--cache none|caret|page|document]
//                [--wrap none|word|char] [--phases one|two|multiple] [--position-cache N]
//                [--no-width-tracking]
//       opens FILE whatever its cost (the open guard answered "open anyway") and prints open to
//       first paint, keys and caret moves on the long line, and peak memory; the options try
//       Scintilla's layout settings instead of the editor's own
//
// Run it through bench/editor/run.sh, under Xvfb (or QT_QPA_PLATFORM=offscreen).

#include "corpus.h"
#include "largeblocks.h"
#include "ui/app/editorshell.h"
#include "ui/app/mainwindow.h"
#include "ui/common/prompts.h"
#include "ui/editor/codeeditor.h"
#include "ui/files/filecommands.h"
#include "ui/highlight/gmllexer.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace tessavo;
using Sci = QsciScintillaBase;
using Clock = std::chrono::steady_clock;

namespace {

const auto program_start = Clock::now();

// Processor time of the process: on a loaded machine it says what the work costs when wall time
// mostly says how long the process waited for a core.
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
    void add(double ms) { values.push_back(ms); }
    double median() const
    {
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
    void print(const char *what, const std::string &size) const
    {
        if (values.empty())
            return;
        const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
        const long over_16 =
            std::count_if(values.begin(), values.end(), [](double v) { return v > 16.0; });
        std::printf("%-44s %6s  n=%4zu  min %9.3f  median %9.3f  max %9.3f ms  (>16 ms: %ld)\n",
                    what, size.c_str(), values.size(), *lo, median(), *hi, over_16);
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

std::vector<int> parse_sizes(const char *text)
{
    std::vector<int> sizes;
    for (const char *p = text; *p;) {
        sizes.push_back(std::atoi(p));
        while (*p && *p != ',')
            ++p;
        if (*p == ',')
            ++p;
    }
    return sizes;
}

std::string corpus_path(const std::string &dir, int mb)
{
    return dir + "/corpus-" + std::to_string(mb) + "mb.gml";
}

struct Window
{
    ui::MainWindow window;
    ui::CodeEditor *editor = window.code_editor();
    int paints = 0;
    explicit Window(ui::Seams seams = {}) : window(std::move(seams))
    {
        QObject::connect(editor, &Sci::SCN_PAINTED, [this] { ++paints; });
        window.show();
        while (!window.windowHandle() || !window.windowHandle()->isExposed())
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        paint();
    }
    // Lets Qt paint what the editor asked to repaint, as the event loop would: only the parts
    // that changed. Returns once the editor has painted.
    void paint()
    {
        paints = 0;
        for (int i = 0; i < 20 && paints == 0; ++i)
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (paints == 0)
            editor->viewport()->repaint();
    }
    // Loads `path` as File > Open does, into an emptied editor (so nothing asks), and paints.
    void open(const std::string &path)
    {
        if (!window.editor_shell()->files()->open_file(QString::fromStdString(path))) {
            std::fprintf(stderr, "cannot open %s\n", path.c_str());
            std::exit(1);
        }
        paint();
    }
    void clear()
    {
        editor->clear_document();
        paint();
    }
    // One key typed at `position`, until the editor has painted it.
    double type(long position, int key, const char *text)
    {
        editor->SendScintilla(Sci::SCI_GOTOPOS, position);
        paint();
        const auto start = Clock::now();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(editor, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(editor, &release);
        paint();
        return ms_since(start);
    }
    double jump_to_end()
    {
        const auto start = Clock::now();
        editor->SendScintilla(Sci::SCI_DOCUMENTEND);
        paint();
        return ms_since(start);
    }
    void undo_all()
    {
        while (editor->isUndoAvailable())
            editor->undo();
        editor->SendScintilla(Sci::SCI_DOCUMENTSTART);
        paint();
    }
};

int write_corpus(const std::string &dir, const std::vector<int> &sizes)
{
    for (int mb : sizes) {
        const std::string text = bench::make_gml_corpus(std::size_t(mb) << 20);
        std::ofstream(corpus_path(dir, mb), std::ios::binary) << text;
    }
    return 0;
}

int timings(const std::string &dir, const std::vector<int> &sizes, int repeat, int keys)
{
    Window w;
    for (int mb : sizes) {
        const std::string path = corpus_path(dir, mb);
        const std::string size = std::to_string(mb) + " MB";

        // Baseline: reading the file's bytes, nothing else.
        Figures read_bytes, open_paint;
        for (int i = 0; i < repeat; ++i) {
            auto start = Clock::now();
            QFile file(QString::fromStdString(path));
            file.open(QIODevice::ReadOnly);
            volatile auto n = file.readAll().size();
            (void)n;
            read_bytes.add(ms_since(start));
            w.clear();
            start = Clock::now();
            w.open(path);
            open_paint.add(ms_since(start));
        }
        read_bytes.print("baseline: read the file's bytes", size);
        open_paint.print("open -> first coloured screen painted", size);

        // Keystrokes: the first ones after loading, then anywhere, then at the top.
        Figures first_top, first_end, anywhere, top_comment, top_brace, jump_brace, jump_comment;
        std::mt19937 random{unsigned(mb)};
        for (int i = 0; i < repeat; ++i) {
            w.clear();
            w.open(path);
            first_top.add(w.type(0, Qt::Key_X, "x"));
            first_end.add(w.type(w.editor->length_bytes(), Qt::Key_X, "x"));
            w.undo_all();
        }
        // Typing as people do: a few keys at one place, then somewhere else. The first key at a
        // new place moves Scintilla's gap (a memmove over the text between the places).
        Figures first_at_place, next_at_place;
        constexpr int burst = 10;
        for (int i = 0; i < keys / burst; ++i) {
            long position = long(random() % std::uint64_t(w.editor->length_bytes()));
            for (int k = 0; k < burst; ++k) {
                const double ms = w.type(position + k, Qt::Key_A, "a");
                anywhere.add(ms);
                (k == 0 ? first_at_place : next_at_place).add(ms);
            }
        }
        w.undo_all();
        for (int i = 0; i < repeat; ++i) {
            top_brace.add(w.type(0, Qt::Key_BraceLeft, "{"));
            jump_brace.add(w.jump_to_end());
            w.undo_all();
            top_comment.add(w.type(0, Qt::Key_Slash, "/"));
            top_comment.add(w.type(1, Qt::Key_Asterisk, "*"));
            jump_comment.add(w.jump_to_end());
            w.undo_all();
        }
        // "(" after a built-in's name shows its call tip: at the end, and after a "{" at the top
        // has left the lines below to be styled when shown.
        Figures tip_end, tip_after_brace;
        for (int i = 0; i < repeat; ++i) {
            for (Figures *figures : {&tip_end, &tip_after_brace}) {
                if (figures == &tip_after_brace)
                    w.type(0, Qt::Key_BraceLeft, "{");
                w.editor->SendScintilla(Sci::SCI_DOCUMENTEND);
                w.editor->insert_at_caret("\ndraw_text");
                figures->add(w.type(w.editor->length_bytes(), Qt::Key_ParenLeft, "("));
                if (!w.editor->SendScintilla(Sci::SCI_CALLTIPACTIVE))
                    std::fprintf(stderr, "no call tip after \"draw_text(\"\n");
                w.undo_all();
            }
        }
        // Edit > Format Document on the whole text (every "{" of the corpus moves to a line of
        // its own), until painted; then undone.
        Figures format_document;
        QAction *format = w.window.findChild<QAction *>(QStringLiteral("edit.format_document"));
        for (int i = 0; format && i < repeat; ++i) {
            const auto start = Clock::now();
            format->trigger();
            w.paint();
            format_document.add(ms_since(start));
            w.undo_all();
        }
        first_top.print("first keystroke after loading, at the top", size);
        first_end.print("first keystroke after loading, at the end", size);
        anywhere.print("keystroke anywhere (10 keys at each place)", size);
        first_at_place.print("  the first key at a new place", size);
        next_at_place.print("  the next keys at that place", size);
        top_brace.print("\"{\" at the top", size);
        top_comment.print("\"/\" then \"*\" at the top", size);
        jump_brace.print("jump to the end after \"{\" at the top", size);
        jump_comment.print("jump to the end after \"/*\" at the top", size);
        tip_end.print("\"(\" after draw_text at the end, call tip shown", size);
        tip_after_brace.print("  the same after \"{\" at the top", size);
        format_document.print("Format Document, until painted", size);
        std::fflush(stdout);
    }
    return 0;
}

int memory(const std::string &path)
{
    Window w;
    const long empty_rss = status_kb("VmRSS:");
    const long empty_peak = status_kb("VmHWM:");
    const auto start = Clock::now();
    w.open(path);
    const double ms = ms_since(start);
    const long peak = status_kb("VmHWM:");
    const double file_mb = double(QFileInfo(QString::fromStdString(path)).size()) / (1 << 20);
    std::printf("memory %6.1f MB file: empty program %.1f MB (peak %.1f); peak after open %.1f MB "
                "= empty + %.2f x file (goal < 3); open %.0f ms\n",
                file_mb, empty_rss / 1024.0, empty_peak / 1024.0, peak / 1024.0,
                (peak - empty_rss) / 1024.0 / file_mb, ms);
    return 0;
}

int write_long_lines(const std::string &dir)
{
    const struct
    {
        const char *name;
        std::size_t mb;
        char byte;
    } files[] = {{"long-a-1mb.txt", 1, 'a'},
                 {"long-a-4mb.txt", 4, 'a'},
                 {"long-a-16mb.txt", 16, 'a'},
                 {"long-80-16mb.txt", 16, char(0x80)}};
    for (const auto &f : files)
        std::ofstream(dir + "/" + f.name, std::ios::binary) << std::string(f.mb << 20, f.byte);
    return 0;
}

// Says yes to every question: the long-line figures are what "open anyway" costs.
struct AlwaysYes : ui::Prompts
{
    bool confirm(QWidget *, const QString &, const QString &, const QString &, bool) override
    {
        return true;
    }
};

int long_line(const std::string &path, const std::vector<std::string> &settings, int keys)
{
    Window w({std::make_unique<AlwaysYes>(), {}});
    std::string applied;
    for (std::size_t i = 0; i + 1 < settings.size(); i += 2) {
        const std::string &name = settings[i], &value = settings[i + 1];
        applied += " " + name + " " + value;
        auto pick = [&](std::initializer_list<std::pair<const char *, int>> choices) {
            for (const auto &[text, number] : choices)
                if (value == text)
                    return number;
            return std::atoi(value.c_str());
        };
        if (name == "--cache")
            w.editor->SendScintilla(Sci::SCI_SETLAYOUTCACHE,
                                    pick({{"none", Sci::SC_CACHE_NONE},
                                          {"caret", Sci::SC_CACHE_CARET},
                                          {"page", Sci::SC_CACHE_PAGE},
                                          {"document", Sci::SC_CACHE_DOCUMENT}}));
        else if (name == "--wrap")
            w.editor->SendScintilla(Sci::SCI_SETWRAPMODE, pick({{"none", Sci::SC_WRAP_NONE},
                                                                {"word", Sci::SC_WRAP_WORD},
                                                                {"char", Sci::SC_WRAP_CHAR}}));
        else if (name == "--phases")
            w.editor->SendScintilla(Sci::SCI_SETPHASESDRAW,
                                    pick({{"one", Sci::SC_PHASES_ONE},
                                          {"two", Sci::SC_PHASES_TWO},
                                          {"multiple", Sci::SC_PHASES_MULTIPLE}}));
        else if (name == "--position-cache")
            w.editor->SendScintilla(Sci::SCI_SETPOSITIONCACHE, pick({}));
        else if (name == "--no-width-tracking")
            w.editor->SendScintilla(Sci::SCI_SETSCROLLWIDTHTRACKING, 0L);
    }
    const long empty_rss = status_kb("VmRSS:");
    const double file_mb = double(QFileInfo(QString::fromStdString(path)).size()) / (1 << 20);
    const std::string size = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
    const auto start = Clock::now();
    const double start_cpu = cpu_ms();
    w.open(path);
    const double open_ms = ms_since(start), open_cpu = cpu_ms() - start_cpu;
    const long open_peak = status_kb("VmHWM:");
    Figures top, end, caret, top_cpu;
    for (int i = 0; i < keys; ++i) {
        const double before = cpu_ms();
        top.add(w.type(i, Qt::Key_X, "x"));
        top_cpu.add(cpu_ms() - before);
    }
    for (int i = 0; i < keys; ++i)
        end.add(w.type(w.editor->length_bytes(), Qt::Key_X, "x"));
    w.editor->SendScintilla(Sci::SCI_GOTOPOS, 0L);
    w.paint();
    for (int i = 0; i < keys; ++i) {
        const auto moved = Clock::now();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(w.editor, &press);
        w.paint();
        caret.add(ms_since(moved));
    }
    std::printf("long line %s:%s\n", size.c_str(),
                applied.empty() ? " the editor's settings" : applied.c_str());
    std::printf("%-44s %6s  %9.0f ms (processor %.0f ms)\n", "open -> first screen painted",
                size.c_str(), open_ms, open_cpu);
    top.print("key at the start of the line", size);
    top_cpu.print("  the same, processor time", size);
    end.print("key at the end of the line", size);
    caret.print("caret one to the right", size);
    std::printf("memory: empty program %.0f MB, peak after open %.0f MB = empty + %.1f x file, "
                "peak after keys %.0f MB\n",
                empty_rss / 1024.0, open_peak / 1024.0, (open_peak - empty_rss) / 1024.0 / file_mb,
                status_kb("VmHWM:") / 1024.0);
    return 0;
}

int startup()
{
    Window w;
    std::printf("startup: program start -> first painted window %.1f ms\n",
                ms_since(program_start));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Measured as the program runs.
    tessavo::use_huge_pages_for_large_blocks();
    QApplication app(argc, argv);
    std::vector<int> sizes = {1, 10, 50};
    int repeat = 5, keys = 200;
    std::string mode, target;
    std::vector<std::string> settings;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (arg == "--sizes")
            sizes = parse_sizes(next().c_str());
        else if (arg == "--repeat")
            repeat = std::atoi(next().c_str());
        else if (arg == "--keys")
            keys = std::atoi(next().c_str());
        else if (arg == "--cache" || arg == "--wrap" || arg == "--phases" ||
                 arg == "--position-cache") {
            settings.push_back(arg);
            settings.push_back(next());
        } else if (arg == "--no-width-tracking") {
            settings.push_back(arg);
            settings.push_back("");
        } else if (arg == "--write-corpus" || arg == "--timings" || arg == "--memory" ||
                   arg == "--write-long-lines" || arg == "--long-line") {
            mode = arg;
            target = next();
        } else if (arg == "--startup")
            mode = arg;
    }
    if (mode == "--write-corpus")
        return write_corpus(target, sizes);
    if (mode == "--timings")
        return timings(target, sizes, repeat, keys);
    if (mode == "--memory")
        return memory(target);
    if (mode == "--startup")
        return startup();
    if (mode == "--write-long-lines")
        return write_long_lines(target);
    if (mode == "--long-line")
        return long_line(target, settings, keys == 200 ? 5 : keys);
    std::fprintf(stderr, "usage: editor_bench --write-corpus DIR | --timings DIR | --memory FILE "
                         "| --startup [--sizes 1,10,50] [--repeat N] [--keys N]\n");
    return 2;
}
