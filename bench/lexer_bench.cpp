// Throughput of the GML line lexer over whole documents of 1, 10 and 50 MiB, against a plain
// tokenizer over the same bytes in the same run, and of the syntax check (the parser) and the
// --actions report (reading the text back as actions) beside it. Prints Google Benchmark's
// table, then a summary with MiB/s, the ratio lexer / plain tokenizer and the ratios parser /
// lexer and actions / lexer.

#include "corpus.h"
#include "plain_tokenizer.h"

#include "actions/catalog.h"
#include "actions/recognize.h"
#include "cli/readback.h"
#include "gml/format.h"
#include "gml/lexer.h"
#include "gml/parser.h"
#include "text/textcodec.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace tessavo;

constexpr std::size_t mebibyte = 1u << 20;

struct Corpus
{
    std::string text;
    std::size_t lines = 0;
    std::size_t longest_line = 0;
};

// Each size is generated once and kept, so the benchmarks of one size read the same bytes, and
// they fetch it before their timed loops. References into the `std::map` stay valid when other
// sizes are added.
const Corpus &corpus(std::size_t mebibytes)
{
    static std::map<std::size_t, Corpus> made;
    auto [it, inserted] = made.try_emplace(mebibytes);
    if (inserted) {
        Corpus &c = it->second;
        c.text = bench::make_gml_corpus(mebibytes * mebibyte);
        std::size_t begin = 0;
        // Lengths leave out the newline, and a final newline starts no further line: "a\nbb\n"
        // gives 2 lines and a longest line of 2.
        while (begin < c.text.size()) {
            std::size_t end = c.text.find('\n', begin);
            if (end == std::string::npos)
                end = c.text.size();
            c.longest_line = std::max(c.longest_line, end - begin);
            ++c.lines;
            begin = end + 1;
        }
    }
    return it->second;
}

// Styles every line in order with carried state, as the editor does on first display.
void lexer(benchmark::State &state)
{
    const Corpus &c = corpus(static_cast<std::size_t>(state.range(0)));
    // One buffer long enough for the longest line serves them all, so the timed loop does not
    // allocate it; the extra element keeps it non-empty even when the longest line is 0.
    std::vector<gml::Style> styles(c.longest_line + 1);
    const char *const text = c.text.data();
    const std::size_t size = c.text.size();
    for (auto _ : state) {
        // Reset for each pass, which would otherwise start with the state left at the end of the
        // text.
        gml::LineState line_state = gml::DOCUMENT_START;
        std::size_t begin = 0;
        while (begin < size) {
            const void *newline = std::memchr(text + begin, '\n', size - begin);
            const std::size_t end = newline ? static_cast<const char *>(newline) - text : size;
            // The end state of one line is the start state of the next, which lets a block comment
            // reach over a newline. The styles of the line before are overwritten.
            line_state = gml::lex_line(std::string_view(text + begin, end - begin), line_state,
                                       styles.data())
                             .end_state;
            begin = end + 1;
        }
        // Keeps the optimiser from dropping the final state and the style writes, which nothing
        // else here reads.
        benchmark::DoNotOptimize(line_state);
        benchmark::DoNotOptimize(styles.data());
        benchmark::ClobberMemory();
    }
    // Google Benchmark turns this total into `bytes_per_second`, the counter the summary looks up.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.counters["lines"] = static_cast<double>(c.lines);
}

void plain_tokenizer(benchmark::State &state)
{
    const Corpus &c = corpus(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        bench::TokenTally tally = bench::tokenize_plain(c.text);
        benchmark::DoNotOptimize(tally);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.text.size()));
}

// The whole syntax check, as the editor runs it after typing stops and as --check runs it.
void parser(benchmark::State &state)
{
    const Corpus &c = corpus(static_cast<std::size_t>(state.range(0)));
    std::size_t errors = 0;
    for (auto _ : state) {
        errors = gml::check_gml(c.text).size();
        benchmark::DoNotOptimize(errors);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.text.size()));
    state.counters["errors"] = static_cast<double>(errors);
}

// An output that only counts what it is given, so the report is made but not written anywhere.
class CountingOutput : public cli::Output
{
public:
    bool write(std::string_view text) override
    {
        bytes += text.size();
        return true;
    }
    std::size_t bytes = 0;
};

// What `tessavo --actions FILE` does once the file is read: every span an action writes, with
// the options that write it again. The recognisers are built before the clock starts; their
// building is timed on its own below.
void actions(benchmark::State &state)
{
    const Corpus &c = corpus(static_cast<std::size_t>(state.range(0)));
    actions::Recognizer::catalog();
    CountingOutput out;
    for (auto _ : state) {
        out.bytes = 0;
        cli::report_actions(c.text, out);
        benchmark::DoNotOptimize(out.bytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.text.size()));
    state.counters["report_bytes"] = static_cast<double>(out.bytes);
}

// What `tessavo --format FILE` does once the file is read: decode it, lay it out (own-line
// braces, the default: every "{" of this corpus moves), encode it again for the output.
void format(benchmark::State &state)
{
    const Corpus &c = corpus(static_cast<std::size_t>(state.range(0)));
    std::size_t written = 0;
    for (auto _ : state) {
        // UTF-8 that needs no change is decoded in place, as --format decodes it.
        text::TextDecoder decoder(text::TextEncoding::Utf8);
        std::string scratch;
        std::string_view decoded, rest;
        decoder.feed(c.text, scratch, decoded);
        decoder.finish(scratch, rest);
        const std::string formatted = gml::format_gml(decoded).text;
        written = 0;
        text::encode_text(formatted, decoder.format(), [&](std::string_view out) {
            written += out.size();
            return true;
        });
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.text.size()));
    state.counters["output_bytes"] = static_cast<double>(written);
}

void build_recognizer(benchmark::State &state)
{
    for (auto _ : state) {
        actions::Recognizer recognizer(actions::all_actions());
        benchmark::DoNotOptimize(recognizer.max_lines());
    }
}

BENCHMARK(lexer)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(plain_tokenizer)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(parser)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(actions)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(format)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(build_recognizer)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's throughput (the median when repetitions are asked for) for the summary.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // Passes over the other aggregates, such as the mean and the standard deviation.
            if (run.run_type != Run::RT_Iteration && !median)
                continue;
            auto rate = run.counters.find("bytes_per_second");
            if (rate == run.counters.end())
                continue;
            Entry &entry = throughput[run.run_name.function_name][run.run_name.args];
            // A median always replaces the entry, a single run only while no median is stored.
            // Runs of 100, 110 and 130 MiB/s leave 130 after the last one, then 110 once their
            // median arrives.
            if (median || !entry.from_median)
                entry = {rate->second.value / mebibyte, median};
        }
    }

    struct Entry
    {
        double mib_per_second = 0;
        bool from_median = false;
    };
    std::map<std::string, std::map<std::string, Entry>> throughput;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-8s %12s %16s %8s %13s %14s %14s %15s\n", "corpus", "lexer MiB/s",
                "plain tok. MiB/s", "ratio", "parser MiB/s", "parser / lexer", "actions MiB/s",
                "actions / lexer");
    for (const char *size : {"1", "10", "50"}) {
        const double lexed = reporter.throughput["lexer"][size].mib_per_second;
        const double plain = reporter.throughput["plain_tokenizer"][size].mib_per_second;
        const double parsed = reporter.throughput["parser"][size].mib_per_second;
        const double read_back = reporter.throughput["actions"][size].mib_per_second;
        if (lexed == 0 || plain == 0)
            continue;
        std::printf("%-8s %12.0f %16.0f %8.2f %13.0f %14.2f %14.0f %15.2f\n",
                    (std::string(size) + " MiB").c_str(), lexed, plain, lexed / plain, parsed,
                    parsed / lexed, read_back, read_back / lexed);
    }
    std::printf("\n%-8s %13s %13s %15s\n", "corpus", "parser MiB/s", "format MiB/s",
                "format / parser");
    for (const char *size : {"1", "10", "50"}) {
        const double parsed = reporter.throughput["parser"][size].mib_per_second;
        const double formatted = reporter.throughput["format"][size].mib_per_second;
        if (parsed == 0 || formatted == 0)
            continue;
        std::printf("%-8s %13.0f %13.0f %15.2f\n", (std::string(size) + " MiB").c_str(), parsed,
                    formatted, formatted / parsed);
    }
    return 0;
}
