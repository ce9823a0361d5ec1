// The setup list's items over the broom setup record.
#pragma once

#include "setup_records/brmsetvr.hpp"

class TDataCollection;

// Appends the four float items (numbered 1 to 4) that edit the record in
// place; they point into it for the life of the list.
void brm_setup_to_collection(tbrm_setup_rec* rec, TDataCollection* list);
