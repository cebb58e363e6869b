#include "help/topic_layout.h"

#include <algorithm>

#include "help/help_format.h"

namespace vk::help {

namespace {

struct StackEntry {
  uint8_t byte = 0;
  int crossRef = -1;  // the cross reference a 5 opened
};

TextStyle StyleOf(uint8_t byte) {
  switch (byte) {
    case format::kAttribute1:
      return TextStyle::kAttribute1;
    case format::kAttribute2:
      return TextStyle::kAttribute2;
    case format::kAttribute3:
      return TextStyle::kAttribute3;
    default:
      return TextStyle::kCrossReference;
  }
}

// Follows the switches: a byte equal to the top entry removes it, any other is pushed while
// there is room.
class AttributeStack {
 public:
  void Switch(uint8_t byte, int openedRef) {
    if (!entries_.empty() && entries_.back().byte == byte) {
      entries_.pop_back();
    } else if (static_cast<int>(entries_.size()) < format::kAttributeStack) {
      entries_.push_back(StackEntry{byte, byte == format::kCrossText ? openedRef : -1});
    }
  }
  TextStyle style() const {
    return entries_.empty() ? TextStyle::kNormal : StyleOf(entries_.back().byte);
  }
  int crossRef() const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
      if (it->crossRef >= 0) return it->crossRef;
    return -1;
  }

 private:
  std::vector<StackEntry> entries_;
};

}  // namespace

int TopicLayout::CrossRefAt(int line, int col) const {
  if (line < 0 || line >= LineCount() || col < 0 || col >= LineLength(line)) return -1;
  return lines[static_cast<size_t>(line)][static_cast<size_t>(col)].crossRef;
}

uint32_t TopicLayout::OffsetAt(int line, int col) const {
  line = std::clamp(line, 0, LineCount() - 1);
  const std::vector<HelpCell>& cells = lines[static_cast<size_t>(line)];
  if (col <= 0 || cells.empty()) return lineStarts[static_cast<size_t>(line)];
  const std::size_t left = std::min(static_cast<std::size_t>(col), cells.size()) - 1;
  return cells[left].offset + 1;
}

TopicLayout LayOutTopic(std::string_view text) {
  TopicLayout layout;
  layout.lines.emplace_back();
  layout.lineStarts.push_back(0);
  AttributeStack stack;
  // A cross reference's target, read from its 4, waiting for the 5 that opens its text.
  int pendingTarget = -1;
  // Cross references as they were opened, with or without visible text.
  std::vector<CrossRef> opened;
  std::vector<int> shownAs;  // each opened reference's number among those with text, or -1

  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    if (byte == format::kTextEnd) break;
    if (format::IsLineEnd(byte)) {
      layout.lines.emplace_back();
      layout.lineStarts.push_back(static_cast<uint32_t>(i + 1));
      continue;
    }
    if (byte == format::kCrossReference) {
      const auto lo = i + 1 < text.size() ? static_cast<uint8_t>(text[i + 1]) : 0;
      const auto hi = i + 2 < text.size() ? static_cast<uint8_t>(text[i + 2]) : 0;
      pendingTarget = lo | hi << 8;
      i += 2;
      continue;
    }
    if (format::IsSwitch(byte)) {
      int ref = -1;
      if (byte == format::kCrossText && pendingTarget >= 0) {
        ref = static_cast<int>(opened.size());
        opened.push_back(CrossRef{pendingTarget, 0, 0});
        shownAs.push_back(-1);
        pendingTarget = -1;
      }
      stack.Switch(byte, ref);
      continue;
    }
    std::vector<HelpCell>& line = layout.lines.back();
    HelpCell cell{byte, stack.style(), static_cast<uint32_t>(i), -1};
    if (const int ref = stack.crossRef(); ref >= 0) {
      if (shownAs[static_cast<size_t>(ref)] < 0) {
        CrossRef shown = opened[static_cast<size_t>(ref)];
        shown.line = layout.LineCount() - 1;
        shown.col = static_cast<int>(line.size());
        shownAs[static_cast<size_t>(ref)] = static_cast<int>(layout.crossRefs.size());
        layout.crossRefs.push_back(shown);
      }
      cell.crossRef = shownAs[static_cast<size_t>(ref)];
    }
    line.push_back(cell);
  }
  for (const auto& line : layout.lines)
    layout.longestLine = std::max(layout.longestLine, static_cast<int>(line.size()));
  return layout;
}

std::string IndexText(const std::vector<uint16_t>& topics, const std::vector<std::string>& names,
                      int entryWidth) {
  // One blank on each side of the name.
  const auto nameWidth = static_cast<std::size_t>(std::max(entryWidth - 2, 0));
  std::string text;
  for (std::size_t i = 0; i < topics.size(); ++i) {
    if (i > 0) text += static_cast<char>(format::kLineEnd);
    text += static_cast<char>(format::kCrossReference);
    text += static_cast<char>(topics[i] & 0xFF);
    text += static_cast<char>(topics[i] >> 8);
    text += static_cast<char>(format::kCrossText);
    std::string name = i < names.size() ? names[i] : std::string();
    name.resize(nameWidth, ' ');
    text += ' ' + name + ' ';
    text += static_cast<char>(format::kCrossText);
  }
  return text;
}

std::string ExportedText(std::string_view block) {
  std::string out;
  for (std::size_t i = 0; i < block.size(); ++i) {
    const auto byte = static_cast<uint8_t>(block[i]);
    if (format::IsSwitch(byte)) continue;
    if (byte == format::kCrossReference) {
      i += 2;
      continue;
    }
    if (format::IsLineEnd(byte)) {
      out += "\r\n";
      continue;
    }
    out += static_cast<char>(byte);
  }
  out += "\r\n";
  return out;
}

}  // namespace vk::help
