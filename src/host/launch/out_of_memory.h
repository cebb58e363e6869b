// Running out of memory ends the program the way its other fatal errors do: the terminal given
// back as it was found (alternate screen left, modes reset), then a German message on standard
// error, exit code 1. Whatever the program was doing stops between two steps: every deletion is
// one call to the file system, done or not done, and nothing is deleted afterwards.
//
// The message is a fixed text written straight to the descriptor, so it needs no memory when
// there is none left.
#pragma once

namespace vk::host {

constexpr int kExitOutOfMemory = 1;

// Gives the terminal back (if a terminal console still holds it), prints the message and ends
// the process with kExitOutOfMemory.
[[noreturn]] void EndOutOfMemory();

// An exception that nobody catches — an allocation that fails in a destructor or a function
// that may not throw — ends the program through std::terminate. From now on that gives the
// terminal back first, and ends as EndOutOfMemory does when memory ran out; any other exception
// is named on standard error and ends the program as before (abort).
void InstallOutOfMemoryEnd();

}  // namespace vk::host
