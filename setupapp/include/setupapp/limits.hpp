// Bringing a record read from a file within the limits of its setup items.
#pragma once

class TDataCollection;

// A record read from a file is outside input. Brings the field of every
// limited number item of the list (ints, words, floats, colours) within
// the item's limits, and every float item to a finite value; a NaN takes
// the lower limit (0 where there is none). Booleans and names stay.
void clamp_to_limits(TDataCollection* list);

// v within [lo, hi]; a NaN gives lo.
float clamp_float(float v, float lo, float hi);
