// The DOS error codes of host errors.
#pragma once

namespace vk::dos {

// The DOS error code for a host errno; `fallback` for errors without a closer DOS meaning.
int DosErrorOf(int hostErrno, int fallback);

}  // namespace vk::dos
