// How DOS sees host names: 8.3 names in upper case in code page 437, and the aliases of the
// long-name FAT file systems for every host name that is not one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pc/dos/name_key.h"

namespace vk::dos {

// The host name (raw bytes, normally UTF-8) in code page 437, upper case. A character the code
// page lacks, and a byte that is not valid UTF-8, becomes 0 (which no host name contains).
void HostNameToCp437(std::string_view hostName, std::string& out);

// True for a character DOS does not allow in a name (blank, control characters, the code page
// lacking it, " * + , . / : ; < = > ? [ \ ] |).
bool IsForbiddenInName(uint8_t c);

// True when a code page 437 text is a valid 8.3 name as DOS shows it: a name part of 1 to 8
// characters, optionally a dot and an extension of 1 to 3, no forbidden characters, upper case
// already applied by the caller. "." and ".." are not names.
bool IsShortName(std::string_view name);

// True when a host name, in code page 437 and upper case, is shown as it is: a valid 8.3 name
// whose name part is no device name (as on a DOS disk, no file can be called NUL or LPT1.BAK;
// such a name would lead to the device).
bool ShowsAsItself(std::string_view name);

// The basis of an alias: the name part (at most 8 characters) and the extension (at most 3).
struct AliasBasis {
  std::string name;
  std::string extension;
};

// The basis-name rule: upper case, code page 437 with `_` for characters that are lacking or
// forbidden, blanks and leading dots dropped, the part before the first dot as name, the first
// three characters after the last dot as extension.
AliasBasis BasisOf(std::string_view cp437Name);

// The alias with numeric tail n: the end of the name part gives way to "~n".
NameKey AliasWithTail(const AliasBasis& basis, uint32_t n);

// Aliases of different bases become equal once their tails have cut them to the same start:
// the key under which the free tails of one width (1 to 7 digits) are counted.
NameKey TailStem(const AliasBasis& basis, int digits);

// The number of digits of a tail number.
int TailDigits(uint32_t n);

// The number of a "~n" tail in a name part, 0 when there is none.
uint32_t TailNumber(NameKey name);

}  // namespace vk::dos
