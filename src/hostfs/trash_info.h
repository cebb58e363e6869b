// The texts of the freedesktop.org trash: the .trashinfo file of an entry moved into a trash
// folder, the percent-encoding of its original path, and the names an entry may take in the
// folder's files/ when its own is taken there.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace vk::hostfs {

// The host path with every byte but letters, digits, "-", "_", ".", "~" and "/" written as %XX
// (upper-case hex), as a URI path is escaped: blanks, "%", control bytes and every byte of a
// non-ASCII name.
std::string PercentEncode(std::string_view path);
// The same, appended to `out`.
void AppendPercentEncoded(std::string& out, std::string_view path);
// The reverse; false for a "%" not followed by two hex digits.
bool PercentDecode(std::string_view text, std::string& out);

// Local time as the trash writes it: YYYY-MM-DDThh:mm:ss.
std::string TrashDate(std::time_t when);

// The original path as a trash folder's info files write it: absolute in the home trash
// (`topDirectory` empty), relative to the top directory in the trash of a file system.
std::string InfoPath(const std::string& topDirectory, const std::string& hostPath);

// The original path a .trashinfo file's text names (Path=, decoded); false when it names none.
bool InfoPathOf(std::string_view infoText, std::string& path);

// The whole .trashinfo file: the group header, Path= (encoded) and DeletionDate=.
std::string TrashInfoText(std::string_view originalPath, std::string_view deletionDate);

// The longest name an entry may have in files/, so that its info file, NAME.trashinfo, still
// fits the host's limit of 255 bytes for a name.
constexpr std::size_t kMaxTrashName = 255 - 10;

// The name of attempt `n` (1, 2, …) for an entry called `name`: the name itself, then
// "stem.2.ext", "stem.3.ext", … (the extension after the last dot that is not the first
// character: ".profile" becomes ".profile.2", "a.tar.bak" "a.tar.2.bak"); the stem is cut, at a
// character's start, so that the result is at most kMaxTrashName bytes.
std::string TrashName(std::string_view name, uint32_t n);

}  // namespace vk::hostfs
