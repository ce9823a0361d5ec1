// The benchmarks' console report, keeping items per second by run for the ratio lines printed after it.
#pragma once
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// With repetitions a run's rate is its median's, else the run's own.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colour only on a terminal: a reporter of one's own is not told of
    // --benchmark_color, so a log would fill with escape codes.
    RatioReporter();
    void ReportRuns(const std::vector<Run>& runs) override;
    // Items per second of the run named as registered; false when it did not run.
    bool rate(const std::string& name, double* value, bool* median) const;

private:
    std::map<std::string, double> plain_;
    std::map<std::string, double> medians_;
};

// "what: a / b" from the rates of runs a and b, nothing when either is missing.
void print_ratio(const RatioReporter& r, const std::string& what, const std::string& a, const std::string& b);
