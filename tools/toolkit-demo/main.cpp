// toolkit-demo: shows the program's boxes one after the other in the terminal — the per-file
// question, a message box of 300 lines, an error box, a timed notice, a notice window (closed
// by a key) and a dialog with a text field, check boxes and a radio group — and prints what
// each returned when it ends.
//
//   toolkit-demo [--adapter mono|cga|ega|vga]
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codepage/cp437.h"
#include "demo_dialog.h"
#include "dialogs/error_box.h"
#include "dialogs/message_box.h"
#include "dialogs/notice_window.h"
#include "dialogs/timed_notice.h"
#include "host/consoles/consoles.h"
#include "pc/pc.h"
#include "screen/colors.h"
#include "screen/font_loader.h"
#include "screen/pointer_glyph.h"
#include "screen/window_kit.h"
#include "toolkit/screen.h"
#include "util/program_path.h"

namespace {

using namespace vk;

constexpr uint8_t kBackdropChar = 0xB0;  // ░
constexpr uint8_t kBackdropAttr = 0x17;
constexpr int kProgramFont = 5;

std::optional<pc::Adapter> ParseAdapter(const char* name) {
  for (pc::Adapter a : {pc::Adapter::kMda, pc::Adapter::kCga, pc::Adapter::kEga, pc::Adapter::kVga})
    if (std::strcmp(name, pc::AdapterName(a)) == 0) return a;
  return std::nullopt;
}

void DrawBackdrop(tk::Screen& screen) {
  screen.HideMouse();
  for (int row = 1; row <= screen.Rows(); ++row)
    screen.WriteRepeated(kBackdropChar, screen.Columns(), row, 1, kBackdropAttr);
  screen.WriteAt(" toolkit-demo ", 1, 34, 0x70);
  screen.ShowMouse();
}

tk::Command AskAboutFile(screen::WindowKit& kit) {
  dialogs::MessageBox box(kit);
  box.Init(0, 0, 0, "", 0);
  box.SetButtonPlacement(2, 0, 0);
  box.SetColorScheme(screen::kSchemeError);
  box.AddButton("  &Ja  ", 1, dialogs::box_cmd::kYes);
  box.AddButton("  &Nein  ", 0, dialogs::box_cmd::kNo);
  box.AddButton(" &Abbruch ", 0, dialogs::box_cmd::kAbort);
  box.AddButton(" &Zeige ", 0, dialogs::box_cmd::kView);
  box.AddLine(" ");
  box.AddLine("    Datei : C:\\TEXTE\\BRIEFE\\BERICHT.BAK");
  box.AddLine("    Datum : 23.12.2026");
  box.AddLine("    Größe : 12.345 Byte       "_cp);
  box.AddLine(" ");
  box.AddCenteredLine("             Datei löschen?             "_cp);
  const tk::Command answer = box.Run();
  box.Done();
  return answer;
}

tk::Command ShowLongList(screen::WindowKit& kit) {
  dialogs::MessageBox box(kit);
  box.Init(0, 0, 0, " Löschreport "_cp, 0);
  box.EnableHelpKey();
  for (int i = 1; i <= 300; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "  DATEI%03d.BAK  ·············gelöscht", i);
    box.AddLine(codepage::Cp437(line));
  }
  const tk::Command answer = box.Run();
  box.Done();
  return answer;
}

void ShowNoticeUntilAKey(screen::WindowKit& kit) {
  dialogs::NoticeWindow notice(kit);
  notice.Init("  Erstelle Report für "_cp, " 300 Dateien...  ", " (eine Taste schließt) "_cp, "",
              0);
  notice.Show();
  kit.DiscardKeys();
  kit.screen().ReadKey();
  notice.Close();
}

std::string Line(const char* what, tk::Command command) {
  char line[64];
  std::snprintf(line, sizeof line, "%-14s command %u\r\n", what, static_cast<unsigned>(command));
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  host::ConsoleOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--adapter") == 0 && i + 1 < argc) {
      options.adapter = ParseAdapter(argv[++i]);
      if (!options.adapter) {
        std::fprintf(stderr, "toolkit-demo: unknown adapter '%s' (mono, cga, ega or vga)\n",
                     argv[i]);
        return 2;
      }
    } else {
      std::fprintf(stderr, "usage: toolkit-demo [--adapter mono|cga|ega|vga]\n");
      return 2;
    }
  }
  std::unique_ptr<pc::Host> console = host::MakeTerminalConsole(options);
  if (console == nullptr) {
    std::fprintf(stderr, "toolkit-demo: standard input and output must be a terminal\n");
    return 1;
  }

  pc::Pc pc(*console, dos::Config{}, {});
  tk::Screen screen(pc);
  screen::ScreenFont font(screen);
  screen::WindowKit kit(screen, font);
  font.LoadScreenFont(kProgramFont, util::ProgramDirectory(pc.dos()) + "\\VESKARO.DRV");
  screen.SetBlink(false);
  screen.ConfineMouseToScreen();
  screen::InstallTextPointer(screen, font.pointerChar());
  screen.ShowMouse();
  DrawBackdrop(screen);

  std::vector<std::string> results;
  results.push_back(Line("question", AskAboutFile(kit)));
  results.push_back(Line("list", ShowLongList(kit)));
  dialogs::ErrorBox(kit, "Extension [.] kann nicht akzeptiert werden!", "Extension wird entfernt!",
                    "", "", screen::kSchemeError);
  dialogs::TimedNotice(kit, " ", "Setupdatei wurde geladen", " ", "", 1000, true,
                       screen::kSchemeGrey);
  ShowNoticeUntilAKey(kit);
  const DemoValues values = RunDemoDialog(kit);

  // The final screen stays in the shell: the results on a plain text screen.
  screen.HideMouse();
  screen.SetMode(pc::Video::kModeColor80);
  screen.SetTextAttr(0x07);
  screen.WriteStdout("toolkit-demo results\r\n");
  for (const std::string& line : results) screen.WriteStdout(line);
  screen.WriteStdout(Line("dialog", values.command));
  screen.WriteStdout("  name     \"" + values.name + "\"\r\n");
  screen.WriteStdout(std::string("  backup   ") + (values.backup ? "yes" : "no") + "\r\n");
  screen.WriteStdout(std::string("  hidden   ") + (values.hidden ? "yes" : "no") + "\r\n");
  screen.WriteStdout("  mode     " + std::to_string(values.mode) + "\r\n");
  pc.Terminate(0);
}
