#pragma once
// The least of many runs is the figure least disturbed by whatever else the machine is doing:
// given to Google Benchmark as a statistic of a benchmark's repetitions, which bench/report.py
// reads in place of the runs themselves.

#include <algorithm>
#include <vector>

namespace chimera {

inline double LeastOfRuns(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

}  // namespace chimera
