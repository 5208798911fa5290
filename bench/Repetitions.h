#pragma once

// Nine repetitions of a benchmark, reported as their mean, median, deviation and the least and the most
// of them: a busy machine sways single runs, and the spread shows how far.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace bench {

inline void withSpread(benchmark::internal::Benchmark* repeated) {
    repeated->Repetitions(9)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics(
            "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics(
            "max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

} // namespace bench
