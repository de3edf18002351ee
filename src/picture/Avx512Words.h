#pragma once

namespace dorimo {

// Whether the processor can work on 64 pixels' bytes at once: AVX-512 byte operations and masks,
// with pdep and pext (fast on every processor that has AVX-512; only earlier AMD ones, without
// it, microcode them). Asked once.
inline bool HasAvx512Words() {
#if defined(__x86_64__)
    static const bool avx512 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512bw") != 0 && __builtin_cpu_supports("bmi2") != 0;
    }();
    return avx512;
#else
    return false;
#endif
}

}  // namespace dorimo
