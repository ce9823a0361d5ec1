#include "setupapp/limits.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "setupapp/dataitems.hpp"
#include "field_bytes.hpp"

namespace {

using field_bytes::load;
using field_bytes::store;

// The whole numbers within the item's limits that the field can hold.
template <typename T>
void clamp_whole(const ttyped_data_obj& item)
{
    const double lo = std::max(std::ceil(double{item.min_value}), double{std::numeric_limits<T>::min()});
    const double hi = std::min(std::floor(double{item.max_value}), double{std::numeric_limits<T>::max()});
    if (!(lo <= hi))
        return;
    const double v = std::clamp(static_cast<double>(load<T>(item.data)), lo, hi);
    store(item.data, static_cast<T>(v));
}

void clamp_item(const ttyped_data_obj& item)
{
    switch (item.type) {
    case float_type:
        if (item.has_limits)
            store(item.data, clamp_float(load<float>(item.data), item.min_value, item.max_value));
        else if (const float v = load<float>(item.data); !std::isfinite(v))
            store(item.data, std::isnan(v) ? 0.0f : std::copysign(FLT_MAX, v));
        break;
    case int_type:
    case color_type:
        if (item.has_limits)
            clamp_whole<int16_t>(item);
        break;
    case unsigned_type:
    case word_type:
        if (item.has_limits)
            clamp_whole<uint16_t>(item);
        break;
    default: break;
    }
}

}  // namespace

float clamp_float(float v, float lo, float hi)
{
    if (std::isnan(v))
        return lo;
    return v < lo ? lo : v > hi ? hi : v;
}

void clamp_to_limits(TDataCollection* list)
{
    for (int i = 0; i < list->getCount(); ++i)
        if (const ttyped_data_obj* item = list->item(i))
            clamp_item(*item);
}
