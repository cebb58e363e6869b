// The screen-reading calls the PC fixtures share: `Row`, `Text`, `Attr`, `Char`, `Shows` and
// `Dump` over the screen of the fixture's member `pc`, rows and columns 1-based.
//
//   struct MyPc : vk::test::ScreenReading<MyPc> { vk::pc::Pc pc; … };
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/consoles/screen_text.h"
#include "pc/video.h"

namespace vk::test {

template <typename Fixture>
struct ScreenReading {
  std::string Row(int row) const { return host::RowText(Video(), row); }
  std::string Text(int row, int col, int count) const {
    return host::TextAt(Video(), row, col, count);
  }
  uint8_t Attr(int row, int col) const { return host::AttrAt(Video(), row, col); }
  uint8_t Char(int row, int col) const { return host::CharAt(Video(), row, col); }
  bool Shows(std::string_view utf8) const { return host::ScreenContains(Video(), utf8); }
  std::string Dump() const { return host::ScreenDump(Video()); }

 private:
  const vk::pc::Video& Video() const { return static_cast<const Fixture&>(*this).pc.video(); }
};

}  // namespace vk::test
