#include "viewer/browser_keys.h"

#include <utility>

namespace vk::viewer {

tk::KeyTable BrowserKeyTable() {
  using namespace pc::key;
  using namespace browse_cmd;
  tk::KeyTable t;
  for (auto [key, command] : {
           std::pair{kUp, kLineUp},
           {kCtrlE, kLineUp},
           {kCtrlW, kLineUp},
           {kDown, kLineDown},
           {kCtrlX, kLineDown},
           {kCtrlZ, kLineDown},
           {kPgUp, kPageUp},
           {kCtrlR, kPageUp},
           {kPgDn, kPageDown},
           {kCtrlC, kPageDown},
           {kLeft, kColumnLeft},
           {kCtrlS, kColumnLeft},
           {kRight, kColumnRight},
           {kCtrlD, kColumnRight},
           {kCtrlLeft, kTenLeft},
           {kCtrlA, kTenLeft},
           {kCtrlRight, kTenRight},
           {kCtrlF, kTenRight},
           {kHome, kLeftEdge},
           {kEnd, kRightEdge},
           {kCtrlPgUp, kFileStart},
           {kCtrlPgDn, kFileEnd},
           {kF7, kBlockBegin},
           {kF8, kBlockEnd},
           {kF3, kNewFile},
           {kCtrlH, kToggleHex},
           {kBackspace, kToggleHex},
           {kCtrlL, kSearchAgain},
           {kF1, kHelp},
           {kEsc, kClose},
       }) {
    t.Set(key, command);
  }
  for (auto [second, command] : {std::pair{'S', kLeftEdge},
                                 {'D', kRightEdge},
                                 {'R', kFileStart},
                                 {'C', kFileEnd},
                                 {'B', kGoBlockBegin},
                                 {'K', kGoBlockEnd},
                                 {'H', kToggleSevenBit},
                                 {'T', kToggleTabs},
                                 {'F', kSearch}}) {
    t.SetSequence(kCtrlQ, second, command);
  }
  for (auto [second, command] : {std::pair{'B', kBlockBegin},
                                 {'K', kBlockEnd},
                                 {'H', kBlockShow},
                                 {'P', kPrintBlock},
                                 {'W', kWriteBlock},
                                 {'N', kNewFile}}) {
    t.SetSequence(kCtrlK, second, command);
  }
  for (int m = 0; m < kMarkers; ++m) {
    const char digit = static_cast<char>('0' + m);
    t.SetSequence(kCtrlK, digit, static_cast<tk::Command>(kSetMarker0 + m));
    t.SetSequence(kCtrlQ, digit, static_cast<tk::Command>(kGoMarker0 + m));
  }
  t.SetSequence(kCtrlB, 'K', kBlockEndBottom);
  t.SetSequence(kCtrlJ, 'L', kGoToLine);
  t.Set(tk::mouse_key::kLeftClick, tk::cmd::kClick);
  t.Set(tk::mouse_key::kLeftHeld, tk::cmd::kClickHeld);
  t.Set(tk::mouse_key::kRightClick, kClose);
  return t;
}

}  // namespace vk::viewer
