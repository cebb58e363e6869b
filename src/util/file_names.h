// File-name helpers: the name of a path's last component, the 12-column aligned form of a
// directory entry's name, the DOS validity check of a name, and replacing an extension.
#pragma once

#include <string>
#include <string_view>

namespace vk::util {

// Name and extension of the path's last component: layout 0 "KUNDE.TXT"; layout 1 the name
// filled to 8 columns and the extension to 4 ("KUNDE   .TXT").
std::string FileNamePart(std::string_view path, int layout);

// Letter case for AlignedFileName.
constexpr int kLowerCase = 0;
constexpr int kUpperCase = 1;

// A directory entry's name in 12 columns: name filled to 8, extension (with its dot) filled to
// 4; "." and ".." filled with blanks; a 12-character name stays. Then case kLowerCase or
// kUpperCase converts it (national letters included); any other value leaves it.
std::string AlignedFileName(std::string_view name, int letterCase);

// Whether the path's last component is a name DOS accepts: a name part that is neither empty
// nor a single blank, no control characters and none of " * + , . / : ; < = > ? [ \ ] | in
// name and extension. Inner blanks are allowed.
bool ValidFileName(std::string_view path);

// Replaces the path's extension (a "." among its last five characters and up to three
// characters after it) by `extension`, or appends it: C:\TOOLS\VESKARO.EXE with "DRV" gives
// C:\TOOLS\VESKARO.DRV. The path is stored back and returned; it is never cut, since it names
// a file to open.
std::string ForceExtension(std::string& path, std::string_view extension);

}  // namespace vk::util
