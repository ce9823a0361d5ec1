// Reading and writing a field of a packed record by its bytes.
#pragma once
#include <cstring>

namespace field_bytes {

// Fields are packed and may be misaligned: byte copies only.
template <typename T>
T load(const void* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T>
void store(void* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

}  // namespace field_bytes
