#include "pc/dos/fcb_pattern.h"

#include <string>

#include "pc/cp437.h"

namespace vk::dos {

namespace {

// Fills one field from `part`; returns whether it holds a wildcard.
bool FillField(std::string_view part, uint8_t* field, std::size_t width) {
  bool wild = false;
  std::size_t k = 0;
  for (char c : part) {
    if (k == width) break;
    if (c == '*') {
      while (k < width) field[k++] = '?';
      return true;
    }
    if (c == '?') wild = true;
    field[k++] = pc::UpperCp437(static_cast<uint8_t>(c));
  }
  while (k < width) field[k++] = ' ';
  return wild;
}

}  // namespace

std::array<uint8_t, 11> FcbFields(NameKey name) {
  std::array<uint8_t, 11> fields;
  fields.fill(' ');
  if (name.At(0) == '.') {  // "." and "..": no other name begins with a dot
    fields[0] = '.';
    if (name.At(1) == '.') fields[1] = '.';
    return fields;
  }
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
  return fields;
}

FcbPattern::FcbPattern(std::string_view pattern) {
  fields_.fill(' ');
  if (pattern == "." || pattern == "..") {
    for (std::size_t i = 0; i < pattern.size(); ++i) fields_[i] = '.';
    return;
  }
  const std::size_t dot = pattern.find('.');
  wild_ = FillField(pattern.substr(0, dot), fields_.data(), 8);
  if (dot != std::string_view::npos) {
    std::string_view extension = pattern.substr(dot + 1);
    extension = extension.substr(0, extension.find('.'));
    wild_ = FillField(extension, fields_.data() + 8, 3) || wild_;
  }
}

bool FcbPattern::Matches(NameKey name) const {
  const std::array<uint8_t, 11> fields = FcbFields(name);
  for (std::size_t i = 0; i < 11; ++i) {
    if (fields_[i] != '?' && fields_[i] != fields[i]) return false;
  }
  return true;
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
