#include "pc/dos/fcb_pattern.h"

#include <algorithm>
#include <string>

#include "codepage/cp437.h"
#include "pc/dos/short_name.h"

namespace vk::dos {

namespace {

uint64_t PackWord(const uint8_t* bytes, std::size_t count) {
  uint64_t word = 0;
  for (std::size_t i = 0; i < count; ++i) word |= static_cast<uint64_t>(bytes[i]) << (8 * i);
  return word;
}

// Fills one field from `part`; returns whether it holds a wildcard, and where a `*` stood.
bool FillField(std::string_view part, uint8_t* field, std::size_t width, uint8_t& star) {
  bool wild = false;
  std::size_t k = 0;
  star = static_cast<uint8_t>(width);
  for (char c : part) {
    if (k == width) break;
    if (c == '*') {
      star = static_cast<uint8_t>(k);
      while (k < width) field[k++] = '?';
      return true;
    }
    if (c == '?') wild = true;
    field[k++] = codepage::UpperCp437(static_cast<uint8_t>(c));
  }
  while (k < width) field[k++] = ' ';
  return wild;
}

}  // namespace

FcbFields::FcbFields(NameKey name) {
  std::array<uint8_t, 11> fields;
  fields.fill(' ');
  if (name.At(0) == '.') {  // "." and "..": no other name begins with a dot
    fields[0] = '.';
    if (name.At(1) == '.') fields[1] = '.';
  } else {
    std::size_t field = 0;
    for (std::size_t i = 0; i < 12; ++i) {
      const auto c = static_cast<uint8_t>(name.At(i));
      if (c == 0) break;
      if (c == '.') {
        field = 8;
        continue;
      }
      if (field < 11) fields[field++] = c;
    }
  }
  words[0] = PackWord(fields.data(), 8);
  words[1] = PackWord(fields.data() + 8, 3);
}

std::array<uint8_t, 11> FcbFields::Bytes() const {
  std::array<uint8_t, 11> bytes{};
  for (std::size_t i = 0; i < 11; ++i) {
    bytes[i] = static_cast<uint8_t>(words[i / 8] >> (8 * (i % 8)));
  }
  return bytes;
}

void FcbPattern::Pack() {
  std::array<uint8_t, 11> care{};
  for (std::size_t i = 0; i < 11; ++i) care[i] = fields_[i] == '?' ? 0 : 0xFF;
  value_[0] = PackWord(fields_.data(), 8) & PackWord(care.data(), 8);
  value_[1] = PackWord(fields_.data() + 8, 3) & PackWord(care.data() + 8, 3);
  care_[0] = PackWord(care.data(), 8);
  care_[1] = PackWord(care.data() + 8, 3);
}

FcbPattern::FcbPattern(std::string_view pattern) {
  fields_.fill(' ');
  if (pattern == "." || pattern == "..") {
    for (std::size_t i = 0; i < pattern.size(); ++i) fields_[i] = '.';
    Pack();
    return;
  }
  const std::size_t dot = pattern.find('.');
  wild_ = FillField(pattern.substr(0, dot), fields_.data(), 8, star_[0]);
  if (dot != std::string_view::npos) {
    const std::string_view extension = pattern.substr(dot + 1);
    // No DOS name has a second dot.
    nothing_ = extension.find('.') != std::string_view::npos;
    wild_ = FillField(extension, fields_.data() + 8, 3, star_[1]) || wild_;
  }
  Pack();
}

// One part of a host name against one field: up to a `*` each character must match, a `?`
// standing for any character or for the blank padding after the end of the part; without a
// `*`, a part longer than the field meets blanks beyond it.
bool FcbPattern::PartMatches(std::size_t field, std::string_view part) const {
  const std::size_t first = field == 0 ? 0 : 8;
  const std::size_t width = field == 0 ? 8 : 3;
  const std::size_t star = star_[field];
  const std::size_t compared = star < width ? star : std::max(width, part.size());
  for (std::size_t i = 0; i < compared; ++i) {
    const uint8_t wanted = i < width ? fields_[first + i] : ' ';
    const uint8_t got = i < part.size() ? static_cast<uint8_t>(part[i]) : ' ';
    if (wanted != '?' && wanted != got) return false;
  }
  return true;
}

bool FcbPattern::MatchesHostName(std::string_view hostName, std::string& scratch) const {
  if (nothing_) return false;
  HostNameToCp437(hostName, scratch);
  const std::string_view name(scratch);
  const std::size_t dot = name.rfind('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  return PartMatches(0, base) && PartMatches(1, extension);
}

NameKey FcbPattern::ExactName() const {
  std::string name;
  for (std::size_t i = 0; i < 8 && fields_[i] != ' '; ++i)
    name.push_back(static_cast<char>(fields_[i]));
  std::string extension;
  for (std::size_t i = 8; i < 11 && fields_[i] != ' '; ++i) {
    extension.push_back(static_cast<char>(fields_[i]));
  }
  if (!extension.empty()) name += "." + extension;
  return NameKey::From(name);
}

}  // namespace vk::dos
