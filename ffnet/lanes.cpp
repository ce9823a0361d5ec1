#include "lanes.hpp"

bool ffnet_detail::cpu_has_avx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}

// Chosen once, before main: the AVX2 builds wherever the processor runs them.
bool ffnet_detail::avx2_loops = ffnet_detail::cpu_has_avx2();
