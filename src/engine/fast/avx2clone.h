#pragma once

// Marks a function to be compiled twice, for processors with AVX2 and for any x86-64 processor;
// the loader picks the version the processor runs. Elsewhere the function is compiled once.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VELORA_WITH_AVX2_CLONE __attribute__((target_clones("avx2", "default")))
#else
#define VELORA_WITH_AVX2_CLONE
#endif
