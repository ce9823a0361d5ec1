// Record files made elsewhere: their bytes from fields at offsets, and what reading them must leave.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace test_support {

// One field of a record file made elsewhere: what the file holds and what
// reading it must leave, a signed 16-bit number or a single float.
struct ForeignField {
    const char* name;
    std::size_t offset;
    bool is_float;
    double stored;
    double expected;
};

// The file's bytes: size bytes of fill with the fields at their offsets.
inline std::string foreign_image(std::size_t size, const std::vector<ForeignField>& fields, char fill = '\0')
{
    std::string bytes(size, fill);
    for (const ForeignField& f : fields) {
        if (f.is_float) {
            const auto v = static_cast<float>(f.stored);
            std::memcpy(&bytes[f.offset], &v, sizeof v);
        } else {
            const auto v = static_cast<int16_t>(f.stored);
            std::memcpy(&bytes[f.offset], &v, sizeof v);
        }
    }
    return bytes;
}

inline void expect_fields(const void* record, const std::vector<ForeignField>& fields)
{
    const auto* bytes = static_cast<const unsigned char*>(record);
    for (const ForeignField& f : fields) {
        if (f.is_float) {
            float v;
            std::memcpy(&v, bytes + f.offset, sizeof v);
            EXPECT_EQ(v, static_cast<float>(f.expected)) << f.name;
        } else {
            int16_t v;
            std::memcpy(&v, bytes + f.offset, sizeof v);
            EXPECT_EQ(v, static_cast<int16_t>(f.expected)) << f.name;
        }
    }
}

}  // namespace test_support
