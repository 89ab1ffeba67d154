// Throughput of the GML line lexer over whole documents of 1, 10 and 50 MiB, against a plain
// tokenizer over the same bytes in the same run, and of the syntax check (the parser) beside it.
// Prints Google Benchmark's table, then a summary with MiB/s, the ratio lexer / plain tokenizer
// and the ratio parser / lexer.

#include "corpus.h"
#include "plain_tokenizer.h"

#include "gml/lexer.h"
#include "gml/parser.h"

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

// The arguments are sizes in MiB. `main` looks the results up by these function names and by "1",
// "10" and "50", so both places must change together.
BENCHMARK(lexer)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(plain_tokenizer)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(parser)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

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
    // Takes Google Benchmark's own flags out of `argv`, so whatever remains is unknown and ends
    // the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-8s %12s %16s %8s %13s %14s\n", "corpus", "lexer MiB/s", "plain tok. MiB/s",
                "ratio", "parser MiB/s", "parser / lexer");
    for (const char *size : {"1", "10", "50"}) {
        const double lexed = reporter.throughput["lexer"][size].mib_per_second;
        const double plain = reporter.throughput["plain_tokenizer"][size].mib_per_second;
        const double parsed = reporter.throughput["parser"][size].mib_per_second;
        // A benchmark that did not run, for instance because a filter left it out, reads as 0
        // here. Both rates are divisors below, so the row is skipped; a missing parser rate only
        // prints as 0.
        if (lexed == 0 || plain == 0)
            continue;
        std::printf("%-8s %12.0f %16.0f %8.2f %13.0f %14.2f\n",
                    (std::string(size) + " MiB").c_str(), lexed, plain, lexed / plain, parsed,
                    parsed / lexed);
    }
    return 0;
}
