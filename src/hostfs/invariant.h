// What the code relies on, stated where it is relied on and asserted in builds that check: those
// without NDEBUG and those under AddressSanitizer or ThreadSanitizer (where the tests look for
// faults; a build with -DNDEBUG -DVK_CHECK_INVARIANTS checks too). A broken
// invariant there ends the program with what was broken and where; release builds leave the
// checks out, and the code they guard compiles all the same.
#pragma once

#include <string_view>

#if !defined(NDEBUG) || defined(VK_CHECK_INVARIANTS) || defined(__SANITIZE_ADDRESS__) || \
    defined(__SANITIZE_THREAD__)
#define VK_CHECKS_INVARIANTS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VK_CHECKS_INVARIANTS 1
#endif
#endif

namespace vk::hostfs {

#ifdef VK_CHECKS_INVARIANTS
inline constexpr bool kChecksInvariants = true;
#else
inline constexpr bool kChecksInvariants = false;
#endif

// Tells what was broken and where, and ends the program.
[[noreturn]] void InvariantBroken(const char* file, int line, std::string_view what);

}  // namespace vk::hostfs

// Asserts `condition` in builds that check.
#define VK_INVARIANT(condition)                                                        \
  do {                                                                                 \
    if constexpr (::vk::hostfs::kChecksInvariants) {                                   \
      if (!(condition)) ::vk::hostfs::InvariantBroken(__FILE__, __LINE__, #condition); \
    }                                                                                  \
  } while (false)
