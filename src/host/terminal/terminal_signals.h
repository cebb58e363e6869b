// Keeps the terminal usable whatever ends the process. While armed, a terminating signal
// (SIGTERM, SIGHUP, SIGINT, SIGQUIT) or a fatal one (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT —
// also an uncaught exception) first writes the restore bytes and puts back the saved terminal
// modes, then takes its default course. A window-size change only writes a byte to the wake
// descriptor; the console handles it in its own time, never inside the handler.
//
// A signal handler reaches no object, so what it needs is kept in one process-wide record;
// only one terminal console can be armed at a time.
#pragma once

#include <termios.h>

#include <string_view>

namespace vk::host {

// False when another console is armed or the restore bytes do not fit.
bool ArmTerminalSignals(int terminalFd, const termios& saved, std::string_view restoreBytes,
                        int wakeFd);

// Puts back the handlers that were there before.
void DisarmTerminalSignals();

// For a fatal end that is no signal: writes the restore bytes and puts back the saved terminal
// modes now, once, if a console is armed. Safe wherever the program stands, as it needs no
// memory.
void RestoreArmedTerminal();

}  // namespace vk::host
