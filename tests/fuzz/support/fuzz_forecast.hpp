// forecastnet's Create Training File, checked against the series it reads.
#pragma once

#include "forecastnet/ffin_training.hpp"
#include "setup_records/ff_setup.hpp"

namespace fuzz {

// Reads the record's series first (read_data) to work out what the command
// must write, runs create_training_file, and fails unless the setup's
// training and test files hold exactly that: the series values of the
// training points (the test file: of the look-ahead points too) and their
// bounds, or neither file exists where the command must refuse (counts the
// record cannot hold, a blank series name, a series that cannot be read, a
// value that does not fit the files' fixed-width lines).
void create_and_check_series_files(const ff_setup_rec& setup, const ffin_training_rec& rec);

}  // namespace fuzz
