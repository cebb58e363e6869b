// Whether a folder or file is the user's alone: owned by the user and writable by nobody else.
// The trash folders, the journals and their folder, and the log are used only then, so that no
// other user can plant, read back or change what the program moves or writes there.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace vk::hostfs {

enum class EntryKind : uint8_t { kFolder, kFile };

// 0 when the entry open at `fd` is a `kind` of user `uid` that nobody else may write to; else
// the errno and in `why` the reason, naming the entry as `what` ("the trash folder /x").
int CheckUsersAlone(int fd, EntryKind kind, uid_t uid, const std::string& what, std::string& why);

}  // namespace vk::hostfs
