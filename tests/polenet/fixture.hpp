// polenet's test helpers: the shared console and file helpers, its first-start setup, max-min files.
#pragma once
#include <string>
#include <vector>

#include "console/console.hpp"
#include "setup_records/ff_setup.hpp"
#include "support/files.hpp"
#include "support/recording_console.hpp"
#include "support/scratch_dir.hpp"

namespace polenet_test {

using test_support::ScratchDir;
using test_support::RecordingBackend;
using test_support::Session;
using test_support::set_name;
using test_support::text_lines;

// polenet's first-start network setup.
inline ff_setup_rec broom_setup()
{
    ff_setup_rec s;
    // Has to come before the assignments, which replace some of its defaults.
    initialize_ff_setup(&s);
    s.shuffle = 0;
    s.no_of_inputs = 5;
    s.no_of_hidden = 20;
    s.no_of_outputs = 1;
    s.sigmoid_output = 1;
    return s;
}

// A max-min data file of the given counts line and six value pairs.
inline std::string max_min_file(const std::string& counts, const std::vector<std::string>& mins,
                                const std::vector<std::string>& maxs)
{
    // Six pairs give 16 lines: counts, three headings and twelve values. The number of values is
    // not checked against the counts, so tests can build files that disagree.
    std::string s = counts + "\r\nminimum\r\n";
    for (const std::string& v : mins)
        s += v + "\r\n";
    s += "maximum\r\n";
    for (const std::string& v : maxs)
        s += v + "\r\n";
    return s + "training data\r\n";
}

}  // namespace polenet_test
