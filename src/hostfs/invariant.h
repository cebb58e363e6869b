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

// Around each operation of an object that keeps invariants: in builds that check, they are
// asserted (`owner.AssertInvariants()`) once the outermost operation under way ends, so that an
// operation may call others. The owner counts the operations under way in `operationDepth_` and
// befriends this class.
template <typename Owner>
class CheckedOperation {
 public:
  explicit CheckedOperation(Owner& owner) : owner_(owner) {
    if constexpr (kChecksInvariants) ++owner_.operationDepth_;
  }
  ~CheckedOperation() {
    if constexpr (kChecksInvariants) {
      if (--owner_.operationDepth_ == 0) owner_.AssertInvariants();
    }
  }
  CheckedOperation(const CheckedOperation&) = delete;
  CheckedOperation& operator=(const CheckedOperation&) = delete;

 private:
  Owner& owner_;
};

}  // namespace vk::hostfs

// Asserts `condition` in builds that check.
#define VK_INVARIANT(condition)                                                        \
  do {                                                                                 \
    if constexpr (::vk::hostfs::kChecksInvariants) {                                   \
      if (!(condition)) ::vk::hostfs::InvariantBroken(__FILE__, __LINE__, #condition); \
    }                                                                                  \
  } while (false)
