// forecastnet's test helpers: the shared console and file helpers, quarterly series files.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "setup_records/ff_setup.hpp"
#include "support/files.hpp"
#include "support/recording_console.hpp"
#include "support/scratch_dir.hpp"
#include "support/screen_rows.hpp"

namespace ffin_test {

using test_support::row;
using test_support::ScratchDir;
using test_support::RecordingBackend;
using test_support::Session;
using test_support::set_name;
using test_support::text_lines;

// A quarterly series file: a title, then one "year qtr value" line per
// value from the given quarter on.
inline std::string series_text(int year, int qtr, const std::vector<double>& values)
{
    std::string text = "Test series\r\n";
    char line[64];
    for (double v : values) {
        std::snprintf(line, sizeof line, "%d %d %.2f\r\n", year, qtr, v);
        text += line;
        if (++qtr > 4) {
            qtr = 1;
            ++year;
        }
    }
    return text;
}

inline std::vector<double> ramp(int n, double first, double step)
{
    std::vector<double> v;
    for (int k = 0; k < n; ++k)
        v.push_back(first + step * k);
    return v;
}

}  // namespace ffin_test
