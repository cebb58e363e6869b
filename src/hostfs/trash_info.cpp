/*
 * Writes and reads the text of .trashinfo files and picks names for trashed entries, without
 * touching the file system. TrashInfoText encodes the path and InfoPathOf decodes it again, so a
 * name with a newline or a non-ASCII byte comes back unchanged and cannot break the line format.
 */
#include "hostfs/trash_info.h"

#include <time.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace vk::hostfs {

namespace {

// The bytes a path keeps as they are, by byte: every line of a run's journal encodes one path.
constexpr auto kKept = [] {
  std::array<bool, 256> kept{};
  for (int c = 0; c < 256; ++c) {
    kept[static_cast<std::size_t>(c)] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                        (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                                        c == '.' || c == '~' || c == '/';
  }
  return kept;
}();

// The parameter must be unsigned: a plain char may be negative for bytes from 0x80 up and would
// index outside the table.
bool KeptAsItIs(unsigned char c) {
  return kKept[c];
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A UTF-8 continuation byte: no character starts there.
bool Continues(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The first `max` bytes of `text` or fewer, ending before a character rather than inside one.
std::string_view CutAtCharacter(std::string_view text, std::size_t max) {
  if (text.size() <= max) return text;
  // text[end] is the first byte left out. If it continues a character, the cut moves back to that
  // character's start: "ab" and a two-byte character cut at 3 give "ab".
  std::size_t end = max;
  while (end > 0 && Continues(text[end])) --end;
  return text.substr(0, end);
}

}  // namespace

void AppendPercentEncoded(std::string& out, std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Each escaped byte takes three places instead of one, so "a b" needs 5 for "a%20b". Counting
  // first lets `out` grow once.
  std::size_t size = path.size();
  for (const char c : path) {
    if (!KeptAsItIs(static_cast<unsigned char>(c))) size += 2;
  }
  std::size_t at = out.size();
  out.resize(at + size);
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (KeptAsItIs(byte)) {
      out[at++] = c;
    } else {
      out[at++] = '%';
      out[at++] = kHex[byte >> 4];
      out[at++] = kHex[byte & 0x0F];
    }
  }
}

std::string PercentEncode(std::string_view path) {
  std::string out;
  AppendPercentEncoded(out, path);
  return out;
}

bool PercentDecode(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    // A digit past the end counts as -1, so "%4" at the end fails. On failure `out` keeps what was
    // decoded so far.
    const int high = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
    const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
    if (high < 0 || low < 0) return false;
    out.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return true;
}

std::string TrashDate(std::time_t when) {
  struct tm local {};
  localtime_r(&when, &local);
  // Six ints of at most 11 characters, five separators and the NUL need 72 bytes.
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

std::string InfoPath(const std::string& top, const std::string& hostPath) {
  if (top.empty()) return hostPath;
  if (top == "/") return hostPath.substr(1);
  // The slash test keeps "/mnt/usb2/a" from counting as below "/mnt/usb"; such a path stays
  // absolute.
  if (hostPath.size() > top.size() && hostPath.compare(0, top.size(), top) == 0 &&
      hostPath[top.size()] == '/') {
    return hostPath.substr(top.size() + 1);
  }
  return hostPath;
}

bool InfoPathOf(std::string_view text, std::string& path) {
  bool inGroup = false;
  while (!text.empty()) {
    // The minimum turns "not found" into the end of the text, so a last line without a newline is
    // read too.
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!line.empty() && line.front() == '[') {
      inGroup = line == "[Trash Info]";
    } else if (inGroup && line.starts_with("Path=")) {
      // The first Path= in the group decides, even when it is empty or fails to decode.
      return PercentDecode(line.substr(5), path) && !path.empty();
    }
  }
  return false;
}

std::string TrashInfoText(std::string_view originalPath, std::string_view deletionDate) {
  std::string text = "[Trash Info]\nPath=";
  text += PercentEncode(originalPath);
  text += "\nDeletionDate=";
  text += deletionDate;
  text += "\n";
  return text;
}

std::string TrashName(std::string_view name, uint32_t n) {
  std::string_view stem = name;
  std::string_view extension;
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot > 0) {
    stem = name.substr(0, dot);
    extension = name.substr(dot);
  }
  std::string tail;
  if (n > 1) tail = "." + std::to_string(n);
  tail += extension;
  // Keeps the subtraction below from wrapping and leaves room for at least one byte of the stem.
  // With ".txt" and n = 2 the tail is 6 bytes, so the stem may have 239.
  if (tail.size() >= kMaxTrashName) {
    // An extension that long is no extension: the name is cut as a whole.
    stem = name;
    tail = n > 1 ? "." + std::to_string(n) : std::string();
  }
  std::string result(CutAtCharacter(stem, kMaxTrashName - tail.size()));
  result += tail;
  return result;
}

}  // namespace vk::hostfs
