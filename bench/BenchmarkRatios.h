#pragma once

#include <ostream>
#include <string>
#include <vector>

// A figure that only means something next to its baseline: both run in the same program, one
// after the other, and the report gives the candidate's throughput as a multiple of the baseline's.
struct BenchmarkRatio {
    std::string what;       // the line of the report
    // Benchmark names as Google Benchmark prints them, for their throughput; or a name, '#' and
    // one of its counters, for that counter's value. Without a baseline the candidate is a ratio
    // that its benchmark measured itself.
    std::string candidate;
    std::string baseline;
    double target;          // the multiple the candidate must reach
};

// Runs the benchmarks chosen on the command line (all by default) with Google Benchmark's console
// table on `out`, then the table of ratios whose two benchmarks both ran. Throughput is the
// bytes_per_second counter, else items_per_second, else iterations per second of real time.
int runBenchmarksWithRatios(int argc, char** argv, const std::vector<BenchmarkRatio>& ratios, std::ostream& out);
