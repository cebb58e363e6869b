// keytest: shows what the terminal console makes of each key and mouse button — the BIOS key
// code and its constant's name, or the mouse event and its cell. Esc twice in a row quits.
//
//   keytest [--adapter mono|cga|ega|vga]
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "host/terminal/terminal_console.h"
#include "pc/keyboard.h"
#include "pc/keys.h"
#include "pc/mouse.h"
#include "pc/video.h"

namespace {

using namespace vk;

std::optional<pc::Adapter> ParseAdapter(const char* name) {
  for (pc::Adapter a : {pc::Adapter::kMda, pc::Adapter::kCga, pc::Adapter::kEga, pc::Adapter::kVga})
    if (std::strcmp(name, pc::AdapterName(a)) == 0) return a;
  return std::nullopt;
}

std::string MouseLine(const pc::MouseEvent& event) {
  const char* kind = event.kind == pc::MouseEvent::Kind::kPress ? "press" : "release";
  const char* button = event.button == pc::kRightButton ? "right" : "left";
  char line[80];
  std::snprintf(line, sizeof line, "mouse %s %s row %d col %d\r\n", kind, button, event.row + 1,
                event.col + 1);
  return line;
}

std::string KeyLine(pc::KeyCode code) {
  char line[80];
  std::snprintf(line, sizeof line, "key 0x%04X %s\r\n", code, pc::KeyName(code));
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<pc::Adapter> adapter;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--adapter") == 0 && i + 1 < argc) {
      adapter = ParseAdapter(argv[++i]);
      if (!adapter) {
        std::fprintf(stderr, "keytest: unknown adapter '%s' (mono, cga, ega or vga)\n", argv[i]);
        return 2;
      }
    } else {
      std::fprintf(stderr, "usage: keytest [--adapter mono|cga|ega|vga]\n");
      return 2;
    }
  }
  std::unique_ptr<host::TerminalConsole> console = host::TerminalConsole::Open(adapter);
  if (!console) {
    std::fprintf(stderr, "keytest: standard input and output must be a terminal\n");
    return 1;
  }

  pc::Video video(console->adapter());
  pc::Keyboard keyboard;
  pc::Mouse mouse;
  mouse.SetPresent(console->mousePresent());
  mouse.Confine(0, 0, video.rows() - 1, video.columns() - 1);
  mouse.Show();
  video.SetTextAttr(0x0F);
  video.Teletype("keytest: press keys or click; Esc twice quits\r\n");
  video.SetTextAttr(0x07);

  pc::KeyCode last = pc::key::kNone;
  for (;;) {
    console->Present(video, mouse, true);
    console->PumpInput(keyboard, mouse, -1);
    while (mouse.HasEvent()) {
      video.Teletype(MouseLine(mouse.PopEvent()));
      last = pc::key::kNone;
    }
    while (!keyboard.Empty()) {
      pc::KeyCode code = keyboard.Pop();
      video.Teletype(KeyLine(code));
      if (code == pc::key::kEsc && last == pc::key::kEsc) {
        console->Present(video, mouse, true);
        console->Finish(video);
        return 0;
      }
      last = code;
    }
  }
}
