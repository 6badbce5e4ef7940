#pragma once
// Whether this test program (and so the programs of the same build it starts) runs under
// AddressSanitizer or ThreadSanitizer: such a build is several times slower and reserves
// terabytes of shadow memory, which a few end-to-end cases have to take into account.

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define MEVRANO_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define MEVRANO_TEST_SANITIZED 1
#endif
#endif

#ifdef MEVRANO_TEST_SANITIZED
inline constexpr bool SanitizedBuild = true;
#else
inline constexpr bool SanitizedBuild = false;
#endif
