// A topic's unpacked text laid out for the help window: its lines of visible characters, each
// with the attribute it is drawn in and its place in the text, and its cross references. The
// index is laid out the same way from a text made of one cross reference per entry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vk::help {

// How a character is drawn: the normal text, one of the three attributes, or a cross
// reference's visible text.
enum class TextStyle : uint8_t { kNormal, kAttribute1, kAttribute2, kAttribute3, kCrossReference };

struct HelpCell {
  uint8_t ch = ' ';
  TextStyle style = TextStyle::kNormal;
  uint32_t offset = 0;  // of the character's byte in the text
  int crossRef = -1;    // the cross reference it belongs to, -1 for none
};

struct CrossRef {
  int target = 0;  // the topic it leads to
  int line = 0;    // where its visible text begins, 0-based
  int col = 0;
};

struct TopicLayout {
  std::vector<std::vector<HelpCell>> lines;  // at least one, perhaps empty
  std::vector<uint32_t> lineStarts;          // the offset of each line's first byte
  std::vector<CrossRef> crossRefs;           // those with visible text, in reading order
  int longestLine = 0;

  int LineCount() const { return static_cast<int>(lines.size()); }
  int LineLength(int line) const {
    return static_cast<int>(lines[static_cast<size_t>(line)].size());
  }
  // The cross reference whose visible text holds the cell, -1 for none.
  int CrossRefAt(int line, int col) const;
  // The text position of a cursor cell: the byte just after the character left of it (the
  // line's first byte in column 0), so that the bytes leading up to a character belong to it.
  uint32_t OffsetAt(int line, int col) const;
};

TopicLayout LayOutTopic(std::string_view text);

// The index as a text, one entry to a line: each a cross reference to its topic, `entryWidth`
// characters wide (the help file's longest name + 2), its name after one blank, filled up with
// blanks — and cut, if a name is longer than the file says, so that one blank stays at its end.
std::string IndexText(const std::vector<uint16_t>& topics, const std::vector<std::string>& names,
                      int entryWidth);

// What an export writes of a piece of unpacked text: the attribute switches and the bytes 5 are
// dropped, a cross reference's 4 together with the two bytes of its target, and line ends become
// CR LF; one more CR LF follows at the end.
std::string ExportedText(std::string_view block);

}  // namespace vk::help
