#include "help/help_keys.h"

#include <utility>

namespace vk::help {

tk::KeyTable HelpKeyTable() {
  using namespace pc::key;
  using namespace help_cmd;
  tk::KeyTable t;
  for (auto [key, command] : {std::pair{kUp, kLineUp},
                              {kCtrlE, kLineUp},
                              {kDown, kLineDown},
                              {kCtrlX, kLineDown},
                              {kLeft, kColumnLeft},
                              {kCtrlS, kColumnLeft},
                              {kRight, kColumnRight},
                              {kCtrlD, kColumnRight},
                              {kCtrlLeft, kWordLeft},
                              {kCtrlA, kWordLeft},
                              {kCtrlRight, kWordRight},
                              {kCtrlF, kWordRight},
                              {kHome, kLineStart},
                              {kEnd, kLineEnd},
                              {kPgUp, kPageUp},
                              {kCtrlR, kPageUp},
                              {kPgDn, kPageDown},
                              {kCtrlC, kPageDown},
                              {kCtrlW, kScrollUp},
                              {kCtrlZ, kScrollDown},
                              {kCtrlHome, kWindowTop},
                              {kCtrlEnd, kWindowBottom},
                              {kCtrlPgUp, kTopicStart},
                              {kCtrlPgDn, kTopicEnd},
                              {kTab, kNextCrossRef},
                              {kShiftTab, kPreviousCrossRef},
                              {kEnter, kFollow},
                              {kF1, kIndex},
                              {kAltF1, kLastPage},
                              {kF7, kBlockBegin},
                              {kF8, kBlockEnd},
                              {kF4, kExport},
                              {kEsc, kClose}}) {
    t.Set(key, command);
  }
  for (auto [second, command] : {std::pair{'S', kLineStart},
                                 {'D', kLineEnd},
                                 {'E', kWindowTop},
                                 {'X', kWindowBottom},
                                 {'R', kTopicStart},
                                 {'C', kTopicEnd}}) {
    t.SetSequence(kCtrlQ, second, command);
  }
  for (auto [second, command] :
       {std::pair{'B', kBlockBegin}, {'K', kBlockEnd}, {'H', kToggleBlock}, {'C', kExport}}) {
    t.SetSequence(kCtrlK, second, command);
  }
  t.Set(tk::mouse_key::kLeftClick, tk::cmd::kClick);
  t.Set(tk::mouse_key::kLeftHeld, tk::cmd::kClickHeld);
  t.Set(tk::mouse_key::kRightClick, kClose);
  return t;
}

}  // namespace vk::help
