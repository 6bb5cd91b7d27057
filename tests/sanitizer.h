#pragma once

// True in a build under AddressSanitizer, whose checks multiply run times and whose shadow memory
// counts against the process: tests of speed or memory hold their bounds only outside it.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELORA_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(VELORA_ASAN)
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif
