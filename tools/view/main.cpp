// view: the file viewer on one file, without a clean-up run around it.
//
//   view [--drive X=DIR]... [--lpt1 T] [--adapter KIND] [--window L,T,R,B] [--keys LIST] DOSPATH
//
// In the terminal the viewer opens full size (columns 1..80, rows 2 to the last) or at the
// given corners; `--window 5,4,75,22` is the place a delete run's " &Zeige " gives it. With
// --keys it runs on the headless console instead: each key of the list is typed when the viewer
// waits for one, and when the list is used up (or the viewer closed) the screen is printed as
// text. The tests and the benchmark use that.
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codepage/cp437.h"
#include "host/consoles/consoles.h"
#include "host/consoles/headless_console.h"
#include "host/consoles/screen_text.h"
#include "host/launch/launcher.h"
#include "key_script.h"
#include "pc/pc.h"
#include "screen/font_loader.h"
#include "screen/pointer_glyph.h"
#include "screen/window_kit.h"
#include "toolkit/screen.h"
#include "util/bottom_line.h"
#include "util/program_path.h"
#include "viewer/viewer.h"

namespace {

using namespace vk;

constexpr int kExitUsage = 2;
constexpr int kExitNoTerminal = 1;
constexpr uint8_t kBackdropChar = 0xB0;  // ░
constexpr uint8_t kBackdropAttr = 0x17;
constexpr int kProgramFont = 5;

const char kUsage[] =
    "Usage: view [OPTION]... [--] DOSPATH\n"
    "Shows one file in VESKARO's file viewer, as text or hexadecimal dump.\n"
    "\n"
    "  --drive X=DIR      map drive X: to the directory DIR (repeatable)\n"
    "  --lpt1 TARGET      LPT1 to a file or device (appended), or to a command after '|'\n"
    "  --adapter KIND     the video adapter: mono, cga, ega or vga\n"
    "  --window L,T,R,B   the viewer's outer corners (default: full size, 1,2,80,rows)\n"
    "  --keys LIST        no terminal: type the keys of LIST (kEsc, kCtrlPgDn, =TEXT, ...,\n"
    "                     separated by commas), then print the screen\n"
    "  --help             show this help and exit\n";

// The headless console that keeps the screen as it stood when the script ran out: the viewer's
// windows are gone once the wait that found nothing has unwound them.
class ScriptConsole : public host::HeadlessConsole {
 public:
  using HeadlessConsole::HeadlessConsole;
  void Present(const pc::Video& video, const pc::Mouse& mouse, bool force) override {
    video_ = &video;
    HeadlessConsole::Present(video, mouse, force);
  }
  void PumpInput(pc::Keyboard& keyboard, pc::Mouse& mouse, int waitMs) override {
    if (waitMs < 0 && pending() == 0 && video_ != nullptr) lastWait_ = *video_;
    HeadlessConsole::PumpInput(keyboard, mouse, waitMs);
  }
  const std::optional<pc::Video>& lastWait() const { return lastWait_; }

 private:
  const pc::Video* video_ = nullptr;
  std::optional<pc::Video> lastWait_;
};

struct ViewOptions {
  std::optional<std::vector<pc::KeyCode>> keys;
  std::optional<std::array<int, 4>> window;
  std::vector<std::string> rest;  // for the launcher
};

bool ParseWindow(const std::string& value, std::array<int, 4>& corners) {
  return std::sscanf(value.c_str(), "%d,%d,%d,%d", &corners[0], &corners[1], &corners[2],
                     &corners[3]) == 4;
}

// Takes --keys and --window out; the launcher reads the rest.
bool TakeViewOptions(const std::vector<std::string>& args, ViewOptions& options,
                     std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool keys = arg == "--keys";
    if ((keys || arg == "--window") && i + 1 >= args.size()) {
      error = "option '" + arg + "' needs a value";
      return false;
    }
    if (keys) {
      options.keys = tools::ParseKeyScript(args[++i], error);
      if (!options.keys) return false;
    } else if (arg == "--window") {
      std::array<int, 4> corners{};
      if (!ParseWindow(args[++i], corners)) {
        error = "--window wants LEFT,TOP,RIGHT,BOTTOM, not '" + args[i] + "'";
        return false;
      }
      options.window = corners;
    } else {
      options.rest.push_back(arg);
    }
  }
  return true;
}

void DrawBackdrop(tk::Screen& screen) {
  screen.HideMouse();
  for (int row = 1; row <= screen.Rows(); ++row)
    screen.WriteRepeated(kBackdropChar, screen.Columns(), row, 1, kBackdropAttr);
  screen.WriteAt(" view ", 1, 38, 0x70);
  screen.ShowMouse();
}

void ShowFile(pc::Pc& pc, const std::string& path, const std::optional<std::array<int, 4>>& at) {
  tk::Screen screen(pc);
  screen::ScreenFont font(screen);
  screen::WindowKit kit(screen, font);
  util::BottomLine bottomLine;
  viewer::Viewer viewer(kit, bottomLine);
  font.LoadScreenFont(kProgramFont, util::ProgramDirectory(pc.dos()) + "\\VESKARO.DRV");
  screen.SetBlink(false);
  screen.ConfineMouseToScreen();
  screen::InstallTextPointer(screen, font.pointerChar());
  screen.ShowMouse();
  DrawBackdrop(screen);
  const std::array<int, 4> corners = at.value_or(std::array<int, 4>{1, 2, 80, screen.Rows()});
  viewer.ViewFile(path, corners[0], corners[1], corners[2], corners[3]);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  ViewOptions options;
  std::string error;
  if (!TakeViewOptions(args, options, error)) {
    std::fprintf(stderr, "view: %s (see view --help)\n", error.c_str());
    return kExitUsage;
  }
  const host::LaunchOptions launch = host::ParseLaunchArguments(options.rest);
  if (launch.action == host::LaunchOptions::Action::kHelp) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (launch.action != host::LaunchOptions::Action::kRun || launch.dosArgs.size() != 1) {
    std::fprintf(stderr, "view: %s (see view --help)\n",
                 launch.action == host::LaunchOptions::Action::kError
                     ? launch.error.c_str()
                     : "give exactly one DOS path");
    return kExitUsage;
  }
  const std::string& path = launch.dosArgs.front();

  if (options.keys) {
    host::HeadlessConsole::Options headless;
    if (launch.adapter) headless.adapter = *launch.adapter;
    ScriptConsole console(headless);
    // Each key after a small mouse move, so that it comes when the viewer waits for it.
    for (const pc::KeyCode key : *options.keys) {
      console.Move(1, 1);
      console.Key(key);
    }
    pc::Pc pc(console, launch.DosConfig(), {});
    try {
      ShowFile(pc, path, options.window);
    } catch (const host::ScriptExhausted&) {
      // The list is used up while the viewer waits: the screen of that wait is what we show.
      if (console.lastWait()) {
        std::fputs(host::PlainScreenText(*console.lastWait()).c_str(), stdout);
        return 0;
      }
    }
    std::fputs(host::PlainScreenText(pc.video()).c_str(), stdout);
    return 0;
  }

  host::ConsoleOptions consoleOptions;
  consoleOptions.adapter = launch.adapter;
  std::unique_ptr<pc::Host> console = host::MakeTerminalConsole(consoleOptions);
  if (console == nullptr) {
    std::fprintf(stderr, "view: standard input and output must be a terminal (or give --keys)\n");
    return kExitNoTerminal;
  }
  pc::Pc pc(*console, launch.DosConfig(), {});
  ShowFile(pc, path, options.window);
  pc.video().SetMode(pc::Video::kModeColor80);
  pc.Terminate(0);
}
