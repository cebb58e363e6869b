#include "toolkit/command_map.h"

#include "toolkit/screen.h"
#include "toolkit/window.h"

namespace vk::tk {

CommandMap CommandMap::Sharing(KeyTable& shared) {
  CommandMap map;
  map.shared_ = &shared;
  return map;
}

void CommandMap::ResetLastCommand() {
  lastCommand_ = cmd::kNone;
  lastKey_ = pc::key::kNone;
  holding_ = false;
}

void CommandMap::DiscardTypeAhead(Screen& screen) {
  screen.FlushKeys();
}

void CommandMap::DiscardMouseEvents(Screen& screen) {
  screen.pc().PollInput();
  screen.FlushMouseEvents();
}

pc::KeyCode CommandMap::NextKey(Screen& screen) {
  pc::Pc& pc = screen.pc();
  pc::Mouse& mouse = pc.mouse();
  if (pointer_.set && mouseEnabled_ && mouse.present())
    mouse.SetTextPointer(pointer_.normal, pointer_.attr);
  for (;;) {
    if (pc.KeyAvailable()) {
      holding_ = false;
      return pc.ReadKey();
    }
    while (mouse.HasEvent()) {
      pc::MouseEvent ev = mouse.PopEvent();
      if (!mouseEnabled_) continue;
      if (ev.kind == pc::MouseEvent::Kind::kPress) {
        clickRow_ = ev.row + 1;
        clickCol_ = ev.col + 1;
        holding_ = ev.button == pc::kLeftButton;
        holdDueMs_ = pc.TickMs() + kHoldDelayMs;
        return ev.button == pc::kLeftButton ? mouse_key::kLeftClick : mouse_key::kRightClick;
      }
      if (ev.button == pc::kLeftButton) holding_ = false;
    }
    if (holding_ && holdRepeat_ && mouseEnabled_ && (mouse.buttons() & pc::kLeftButton) != 0) {
      if (pc.TickMs() >= holdDueMs_) {
        holdDueMs_ = pc.TickMs() + kHoldRepeatMs;
        clickRow_ = mouse.row() + 1;
        clickCol_ = mouse.col() + 1;
        return mouse_key::kLeftHeld;
      }
      screen.Delay(Window::kTrackPollMs);
      continue;
    }
    holding_ = false;
    pc.WaitForInput();
  }
}

Command CommandMap::Read(Screen& screen) {
  pc::KeyCode key = NextKey(screen);
  Command command = cmd::kNone;
  if (table().StartsSequence(key)) {
    pc::KeyCode second = NextKey(screen);
    if (auto found = table().FindSequence(key, second)) {
      command = *found;
    } else if (mouse_key::IsMouseKey(second)) {
      // A click breaks off the sequence and counts on its own.
      key = second;
      command = table().Find(key).value_or(cmd::kNone);
    }
  } else if (auto found = table().Find(key)) {
    command = *found;
  } else if (!mouse_key::IsMouseKey(key)) {
    command = cmd::kKey;
  }
  lastKey_ = key;
  lastCommand_ = command;
  return command;
}

}  // namespace vk::tk
