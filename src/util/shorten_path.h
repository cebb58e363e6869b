// Shortening a path for a display field: the drive, the first directory and the file name are
// kept as long as possible, directories in between give way to the marker "···".
#pragma once

#include <string>
#include <string_view>

namespace vk::util {

// C:\ANWENDUNG\TEXTE\BRIEFE\ALT\KUNDE.TXT gives C:\ANWENDUNG\···\ALT\KUNDE.TXT in 35 columns,
// C:\···\KUNDE.TXT in 25 and C:\···DE.TXT in 12. The result is never longer than maxLength.
std::string ShortenPath(std::string_view path, int maxLength);

}  // namespace vk::util
