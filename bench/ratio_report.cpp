// Items per second by run, medians first, and the ratio lines made from them.
#include "ratio_report.hpp"

#include <unistd.h>

#include <cstdio>

RatioReporter::RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& r : runs) {
        auto it = r.counters.find("items_per_second");
        if (r.error_occurred || it == r.counters.end())
            continue;
        // Aggregates carry "_median" and the like in benchmark_name(); the
        // run name without it is the one the ratios ask for.
        if (r.run_type == Run::RT_Iteration)
            plain_[r.run_name.str()] = it->second;
        else if (r.aggregate_name == "median")
            medians_[r.run_name.str()] = it->second;
    }
    ConsoleReporter::ReportRuns(runs);
}

bool RatioReporter::rate(const std::string& name, double* value, bool* median) const
{
    if (auto m = medians_.find(name); m != medians_.end()) {
        *value = m->second;
        *median = true;
        return true;
    }
    if (auto p = plain_.find(name); p != plain_.end()) {
        *value = p->second;
        *median = false;
        return true;
    }
    return false;
}

void print_ratio(const RatioReporter& r, const std::string& what, const std::string& a, const std::string& b)
{
    double x = 0;
    double y = 0;
    bool x_median = false;
    bool y_median = false;
    if (r.rate(a, &x, &x_median) && r.rate(b, &y, &y_median) && y > 0)
        std::printf("%s%s: %.2f\n", what.c_str(), x_median && y_median ? " (medians)" : "", x / y);
}
