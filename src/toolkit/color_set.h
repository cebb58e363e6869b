// Colour sets: the (colour, monochrome) attribute pairs a window, a dialog or a menu draws with,
// by role. The program's default values and colour schemes live in src/screen; the toolkit only
// knows the roles and how a pair is resolved for the screen in use.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vk::tk {

class Screen;

// One attribute for colour screens and one for monochrome screens.
struct ColorPair {
  uint8_t color = 0x07;
  uint8_t mono = 0x07;
  friend bool operator==(const ColorPair&, const ColorPair&) = default;
};

// The attribute of a pair on the given kind of screen.
inline uint8_t Resolve(ColorPair pair, bool colorScreen) {
  return colorScreen ? pair.color : pair.mono;
}
uint8_t Resolve(ColorPair pair, const Screen& screen);

// 31 pairs (62 bytes), colour value first, for windows and everything drawn in them.
struct ColorSet {
  enum Role : uint8_t {
    kWindowText = 0,
    kControlChars = 1,
    kFrame = 2,
    kTitle = 3,  // the header in the frame, the close-box square, the resize handle
    kShadow = 4,
    kHighlight = 5,
    kPrompt = 6,
    kSelectedPrompt = 7,
    kProtectedPrompt = 8,
    kEntryField = 9,
    kSelectedEntryField = 10,
    kProtectedEntryField = 11,
    kScrollBar = 12,
    kScrollSlider = 13,
    kFrameHotSpot = 14,
    kMarkedBlock = 15,
    kMarker = 16,
    kFieldDelimiter = 17,
    kSelectedFieldDelimiter = 18,
    kProtectedFieldDelimiter = 19,
    kSelectedListItem = 20,
    kProtectedListItem = 21,
    kHighlightedListItem = 22,
    kAlternateListItem = 23,
    kAlternateSelectedListItem = 24,
    kHelpTextA = 25,
    kHelpTextB = 26,
    kHelpTextC = 27,
    kHelpCrossReference = 28,
    kSelectedHelpCrossReference = 29,
    kMousePointer = 30,
  };
  static constexpr std::size_t kPairs = 31;

  std::array<ColorPair, kPairs> pairs{};

  ColorPair& operator[](Role role) { return pairs[role]; }
  const ColorPair& operator[](Role role) const { return pairs[role]; }
  uint8_t Attr(Role role, bool colorScreen) const { return Resolve(pairs[role], colorScreen); }
  uint8_t Attr(Role role, const Screen& screen) const;
  friend bool operator==(const ColorSet&, const ColorSet&) = default;
};

// 11 pairs (22 bytes) for the controls of dialogs.
struct DialogColorSet {
  enum Role : uint8_t {
    kHotPrompt = 0,  // the hot-key letter of a prompt
    kButton = 1,
    kDefaultButton = 2,
    kButtonHotKey = 3,
    kSelectedButton = 4,
    kProtectedButton = 5,
    kButtonShadow = 6,
    kButtonGroup = 7,  // check boxes and radio buttons
    kProtectedGroup = 8,
    kGroupHotKey = 9,
    kSelectedGroupItem = 10,
  };
  static constexpr std::size_t kPairs = 11;

  std::array<ColorPair, kPairs> pairs{};

  ColorPair& operator[](Role role) { return pairs[role]; }
  const ColorPair& operator[](Role role) const { return pairs[role]; }
  uint8_t Attr(Role role, bool colorScreen) const { return Resolve(pairs[role], colorScreen); }
  uint8_t Attr(Role role, const Screen& screen) const;
  friend bool operator==(const DialogColorSet&, const DialogColorSet&) = default;
};

static_assert(sizeof(ColorSet) == 62, "a colour set is 62 bytes");
static_assert(sizeof(DialogColorSet) == 22, "a dialog colour set is 22 bytes");

}  // namespace vk::tk
