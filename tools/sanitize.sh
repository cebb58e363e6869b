#!/usr/bin/env bash
# The GoogleTest binaries under the sanitizers (`make sanitize`, part of CI):
#
#   asan  every test binary built with AddressSanitizer and UndefinedBehaviorSanitizer, every
#         test run: the first error ends its test (undefined behaviour too), leaks are errors;
#   tsan  the binaries whose tests start threads, every test of theirs run: the host file-system
#         layer closes the descriptors of the files it deleted on threads of its own
#         (BackgroundClose) while the run goes on in its directory tree and place watches, so
#         every test that deletes through it — the layer's own, the DOS layer's, the file
#         helpers', the run's, the host's (with --undo runs at once on threads of the test), the
#         shell's — runs under ThreadSanitizer.
#
# Usage: tools/sanitize.sh [asan] [tsan]     (none: both, asan first)
#
# Each has a build folder of its own beside the normal one ($BUILD-asan, $BUILD-tsan; BUILD is
# build unless given), -O1 with line tables only. The tests run through ctest there, so each
# runs as its own process with a home of its own (tools/fresh-home.sh) and the real home is
# checked afterwards as in `make test`. The end-to-end scripts need the real program and stay
# with `make test`. JOBS is the number of compile jobs and of tests run at once (default: nproc).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
build="${BUILD:-build}"
kinds=("$@")
[[ ${#kinds[@]} -gt 0 ]] || kinds=(asan tsan)

# Line tables (-g1) are all the reports' stacks need (function, file and line) and build faster
# than full debug information; -O1 keeps the stacks close to the source and the tests fast.
flags="-O1 -g1"

# configure DIR SANITIZERS: the build folder configured for the sanitizers. Warnings are shown,
# not errors: with the instrumentation GCC warns falsely where the normal builds (which make test
# and CI build with -Werror) do not — GCC 12 with ASan at -O1 finds a std::function "maybe used
# uninitialized" inside libstdc++'s own std::regex, in tests that use one.
configure() {
  cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="$flags" \
        -DVK_TESTS=ON -DVK_SANITIZE="$2" -DVK_WARNINGS_AS_ERRORS=OFF >/dev/null
}

# run_tests DIR [PREFIX...] -E EXCLUDED: the tests built in DIR through ctest, started under the
# command PREFIX when one is given, all but those EXCLUDED (a regular expression) — always the
# end-to-end scripts and the binaries this build did not build (NAME_NOT_BUILT).
run_tests() {
  local dir="$1"
  shift
  local prefix=()
  while [[ $# -gt 0 && "$1" != -E ]]; do prefix+=("$1"); shift; done
  (cd "$dir" && "${prefix[@]}" ctest --output-on-failure --no-tests=error -j "$jobs" "$@")
}

asan() {
  local dir="$build-asan"
  echo "== AddressSanitizer + UndefinedBehaviorSanitizer: $dir"
  configure "$dir" address,undefined
  cmake --build "$dir" -j "$jobs" --target unit_tests
  # halt_on_error: the first error ends the test (ASan's default, said here for UBSan too).
  # detect_stack_use_after_return: a frame's locals used after it returned are errors too;
  # check_initialization_order, strict_init_order: a static object read before it was made;
  # strict_string_checks: a string handed to the C library without its terminating NUL.
  # A forked child that gave up root (RunAsNobody) writes its report to the same standard error.
  export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:strict_string_checks=1"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
  # Left out: the out-of-memory test needs a failed allocation to throw std::bad_alloc, and under
  # ASan it never does — ASan's operator new reports "allocator is out of memory" and ends the
  # process (allocator_may_return_null does not change that for a throwing new).
  run_tests "$dir" -E '^e2e_|_NOT_BUILT$|^OutOfMemoryDeathTest\.'
  unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
}

tsan() {
  local dir="$build-tsan"
  echo "== ThreadSanitizer: $dir"
  configure "$dir" thread
  # The binaries some of whose tests start a thread (strace -f -e clone shows CLONE_THREAD for
  # test_hostfs, test_dos, test_util, test_run, test_host and test_shell, for no other); the
  # libraries are built for them all the same.
  cmake --build "$dir" -j "$jobs" --target test_hostfs test_dos test_util test_run test_host \
                                            test_shell dosdir fontc helpfile fontfile
  # halt_on_error: the first race ends the test. second_deadlock_stack: a lock-order report
  # shows both stacks. history_size: the earlier access of a race keeps its stack longer.
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:history_size=4"
  # ThreadSanitizer of GCC 12 needs the address space laid out as its shadow expects; a kernel
  # that places mappings at random across more bits than it knows stops it at start
  # ("unexpected memory mapping"). Without randomisation (inherited by every test process
  # ctest starts) it always starts.
  local norandom=()
  if setarch "$(uname -m)" -R true 2>/dev/null; then norandom=(setarch "$(uname -m)" -R); fi
  # Left out as under ASan: ThreadSanitizer's operator new, too, ends the process when memory
  # runs out instead of throwing std::bad_alloc.
  run_tests "$dir" "${norandom[@]}" -E '^e2e_|_NOT_BUILT$|^OutOfMemoryDeathTest\.'
  unset TSAN_OPTIONS
}

for kind in "${kinds[@]}"; do
  case "$kind" in
    asan) asan ;;
    tsan) tsan ;;
    *) echo "usage: tools/sanitize.sh [asan] [tsan]" >&2; exit 2 ;;
  esac
done
