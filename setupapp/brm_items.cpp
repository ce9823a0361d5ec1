#include "setupapp/brm_items.hpp"

#include <cstddef>

#include "setupapp/dataitems.hpp"

namespace {

// The items hold plain byte addresses: the record is packed, so its fields
// may be misaligned and are never reached through a float pointer.
void* field(tbrm_setup_rec* rec, std::size_t offset) { return reinterpret_cast<char*>(rec) + offset; }

struct item_spec {
    const char* label;
    std::size_t offset;
    uint16_t width;
    uint16_t decimals;
};

constexpr item_spec items[] = {
    {"Random Force", offsetof(tbrm_setup_rec, random_force), 5, 2},
    {"System Force Incr", offsetof(tbrm_setup_rec, system_force_incr), 5, 2},
    {"User Force Incr", offsetof(tbrm_setup_rec, user_force_incr), 5, 2},
    {"Zero Theta Tolerance", offsetof(tbrm_setup_rec, zero_theta_tolerance), 7, 4},
};

// Limits of all four items (newtons for the forces).
constexpr float item_min = 0.0f;
constexpr float item_max = 10.0f;

}  // namespace

void brm_setup_to_collection(tbrm_setup_rec* rec, TDataCollection* list)
{
    int16_t number = 1;
    for (const item_spec& it : items) {
        auto* item = new tcolor_data_obj(it.label, field(rec, it.offset), float_type, it.width, boolean_true,
                                         it.decimals, item_max, item_min, boolean_true, "", number++);
        if (list->insert(item) == ccNotFound)
            delete item;
    }
}
