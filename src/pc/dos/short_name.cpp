#include "pc/dos/short_name.h"

#include <algorithm>

#include "codepage/cp437.h"
#include "pc/dos/device.h"

namespace vk::dos {

namespace {

// Decodes one UTF-8 sequence at `i`; returns its length, or 0 when the bytes are not one.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& cp) {
  const auto lead = static_cast<uint8_t>(text[i]);
  std::size_t length = 0;
  char32_t min = 0;
  if ((lead & 0xE0) == 0xC0) {
    cp = lead & 0x1F;
    length = 2;
    min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    cp = lead & 0x0F;
    length = 3;
    min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    cp = lead & 0x07;
    length = 4;
    min = 0x10000;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<uint8_t>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (next & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

void HostNameToCp437(std::string_view hostName, std::string& out) {
  // ASCII, the common case, is upper-cased without the rest of the code page; the whole name at
  // once while it lasts.
  const auto upperAscii = [](uint8_t byte) {
    return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - ('a' - 'A'))
           : byte == 0x7F             ? '\0'
                                      : static_cast<char>(byte);
  };
  out.resize(hostName.size());
  std::size_t i = 0;
  for (; i < hostName.size() && static_cast<uint8_t>(hostName[i]) < 0x80; ++i) {
    out[i] = upperAscii(static_cast<uint8_t>(hostName[i]));
  }
  out.resize(i);
  while (i < hostName.size()) {
    const auto byte = static_cast<uint8_t>(hostName[i]);
    if (byte < 0x80) {
      out.push_back(upperAscii(byte));
      ++i;
      continue;
    }
    char32_t cp = 0;
    const std::size_t length = DecodeUtf8(hostName, i, cp);
    if (length == 0) {
      out.push_back('\0');
      ++i;
      continue;
    }
    const uint8_t code = codepage::UnicodeToCp437(cp, 0);
    out.push_back(static_cast<char>(code == 0 ? 0 : codepage::UpperCp437(code)));
    i += length;
  }
}

bool IsForbiddenInName(uint8_t c) {
  if (c <= 0x20) return true;  // 0 marks a character the code page lacks
  switch (c) {
    case '"':
    case '*':
    case '+':
    case ',':
    case '.':
    case '/':
    case ':':
    case ';':
    case '<':
    case '=':
    case '>':
    case '?':
    case '[':
    case '\\':
    case ']':
    case '|':
      return true;
    default:
      return false;
  }
}

bool IsShortName(std::string_view name) {
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8) return false;
  if (dot != std::string_view::npos && (extension.empty() || extension.size() > 3)) return false;
  const auto allowed = [](std::string_view part) {
    return std::none_of(part.begin(), part.end(),
                        [](char c) { return IsForbiddenInName(static_cast<uint8_t>(c)); });
  };
  return allowed(base) && allowed(extension);
}

bool ShowsAsItself(std::string_view name) {
  return IsShortName(name) && DeviceOf(name) == Device::kNone;
}

AliasBasis BasisOf(std::string_view cp437Name) {
  // The name part is what comes before the first dot, the extension what follows the last, of
  // the name without blanks and leading dots: both are taken in one pass.
  AliasBasis basis;
  bool started = false;  // a character other than a blank or a leading dot came
  bool dotted = false;
  for (char c : cp437Name) {
    const auto code = static_cast<uint8_t>(c);
    if (code == ' ') continue;
    if (code == '.') {
      if (started) {
        dotted = true;
        basis.extension.clear();
      }
      continue;
    }
    started = true;
    const uint8_t upper = code >= 'a' && code <= 'z' ? static_cast<uint8_t>(code - ('a' - 'A'))
                          : code < 0x80              ? code
                                                     : codepage::UpperCp437(code);
    const char kept = IsForbiddenInName(upper) ? '_' : static_cast<char>(upper);
    if (!dotted) {
      if (basis.name.size() < 8) basis.name.push_back(kept);
    } else if (basis.extension.size() < 3) {
      basis.extension.push_back(kept);
    }
  }
  // A name of nothing but dots and blanks still needs a name part.
  if (basis.name.empty()) basis.name.push_back('_');
  return basis;
}

NameKey AliasWithTail(const AliasBasis& basis, uint32_t n) {
  // Written into a fixed buffer: a numeric tail is at most ten digits.
  char digits[10];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  const std::size_t tail = count + 1;
  const std::size_t keep = tail >= 8 ? 0 : std::min(basis.name.size(), 8 - tail);
  char alias[8 + 10 + 1 + 3];
  std::size_t length = 0;
  for (std::size_t i = 0; i < keep; ++i) alias[length++] = basis.name[i];
  alias[length++] = '~';
  while (count > 0) alias[length++] = digits[--count];
  if (!basis.extension.empty()) {
    alias[length++] = '.';
    for (std::size_t i = 0; i < basis.extension.size() && i < 3; ++i) {
      alias[length++] = basis.extension[i];
    }
  }
  return NameKey::From(std::string_view(alias, length));
}

NameKey TailStem(const AliasBasis& basis, int digits) {
  const std::size_t tail = static_cast<std::size_t>(digits) + 1;
  const std::size_t keep = tail >= 8 ? 0 : std::min(basis.name.size(), 8 - tail);
  std::string stem = basis.name.substr(0, keep);
  stem += static_cast<char>('0' + digits);
  stem += '.';
  stem += basis.extension;
  return NameKey::From(stem);
}

int TailDigits(uint32_t n) {
  int digits = 1;
  while (n >= 10) {
    n /= 10;
    ++digits;
  }
  return digits;
}

uint32_t TailNumber(NameKey name) {
  const std::string text = name.Text();
  const std::size_t dot = text.find('.');
  const std::string_view base = std::string_view(text).substr(0, dot);
  const std::size_t tilde = base.rfind('~');
  if (tilde == std::string_view::npos || tilde + 1 >= base.size()) return 0;
  uint32_t n = 0;
  for (char c : base.substr(tilde + 1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + static_cast<uint32_t>(c - '0');
  }
  return n;
}

}  // namespace vk::dos
