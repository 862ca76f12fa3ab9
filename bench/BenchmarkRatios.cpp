/*
 * Runs the Google Benchmark programs through a reporter that prints the usual console table and
 * also records each kept run's throughput and each of its counters, the counters under
 * "name#counter". Once every benchmark has run, each ratio whose figures were recorded gets one
 * line showing the value, the target and a "!" when the value falls short.
 */
#include "BenchmarkRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

class RatioCollector : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> throughput;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            // With repetitions the median stands for the benchmark.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median)
                continue;
            throughput[run.run_name.str()] = throughputOf(run);
            for (const auto& [counter, value] : run.counters)
                throughput[run.run_name.str() + "#" + counter] = value.value;
        }
    }

private:
    static double throughputOf(const Run& run)
    {
        for (const char* counter : {"bytes_per_second", "items_per_second"}) {
            const auto found = run.counters.find(counter);
            if (found != run.counters.end())
                return found->second.value;
        }
        // Example: 1000 iterations in 0.5 s of real time gives 0.0005 s each, so 2000 per second.
        const double seconds = run.real_accumulated_time / double(run.iterations);
        return seconds > 0 ? 1.0 / seconds : 0.0;
    }
};

} // namespace

int runBenchmarksWithRatios(int argc, char** argv, const std::vector<BenchmarkRatio>& ratios, std::ostream& out)
{
    benchmark::Initialize(&argc, argv);
    // Unknown flags end the program with 1 before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioCollector collector;
    collector.SetOutputStream(&out);
    collector.SetErrorStream(&out);
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    bool heading = false;
    for (const BenchmarkRatio& ratio : ratios) {
        const auto candidate = collector.throughput.find(ratio.candidate);
        const auto baseline = collector.throughput.find(ratio.baseline);
        // An empty baseline takes the candidate's figure as the ratio itself.
        const bool selfMeasured = ratio.baseline.empty();
        // A missing figure or a baseline of zero or less drops the line, which keeps the division
        // below finite.
        if (candidate == collector.throughput.end()
            || (!selfMeasured && (baseline == collector.throughput.end() || baseline->second <= 0)))
            continue;
        if (!heading) {
            out << "\nratio   target  what (candidate / baseline)\n";
            heading = true;
        }
        const double value = selfMeasured ? candidate->second : candidate->second / baseline->second;
        char figures[64];
        // Value 12.34 against target 10 prints "12.34  10.00   ", and 0.4 against 0.5 prints "
        // 0.40   0.50!  ".
        std::snprintf(figures, sizeof figures, "%6.2f  %5.2f%s  ", value, ratio.target, value >= ratio.target ? " " : "!");
        out << figures << ratio.what << " (" << ratio.candidate;
        if (!selfMeasured)
            out << " / " << ratio.baseline;
        out << ")\n";
    }
    out.flush();
    return 0;
}
