#pragma once

// Promises that no round of the loop below it reads what another writes. Without it a loop that works in place,
// or over many planes, fails the compiler's overlap checks and stays scalar.
#ifdef __clang__
#define CVDMFT_IVDEP
#else
#define CVDMFT_IVDEP _Pragma("GCC ivdep")
#endif

namespace cvdmft {
namespace vectorize_detail {

template <typename Kernel>
[[gnu::target("avx2"), gnu::flatten]] auto RunWithAvx2(Kernel kernel) {
    return kernel();
}

}  // namespace vectorize_detail

// Runs plain loops with the widest vectors that this processor has. `kernel` and everything it can inline is
// compiled twice, for AVX2 and for any x86-64; both give the same result. Capture by value, so that the
// compiler need not fear that a byte store changes a pointer or a bound.
template <typename Kernel>
auto Vectorized(Kernel kernel) {
    return __builtin_cpu_supports("avx2") ? vectorize_detail::RunWithAvx2(kernel) : kernel();
}

}  // namespace cvdmft
