#include "viewer/printing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "codepage/cp437.h"
#include "dialogs/notice_window.h"
#include "screen/colors.h"
#include "toolkit/screen.h"
#include "util/dos_files.h"

namespace vk::viewer {

namespace {

constexpr int64_t kCopyBufferMax = 65535;
constexpr int64_t kCopyBufferMin = 512;  // what is always there, however little memory is free
constexpr std::string_view kPrinter = "LPT1";

// Copies the file to the printer through a buffer; the message of what went wrong, or empty.
std::string CopyToPrinter(pc::Pc& pc, std::string_view path) {
  dos::Dos& dos = pc.dos();
  util::ResetDisks(dos);
  const int64_t bufferSize = std::clamp(pc.MaxAvail(), kCopyBufferMin, kCopyBufferMax);
  const int in = dos.Open(path, dos::Access::kRead);
  if (dos.TakeError() != dos::kOk || in < 0) return "Datei kann nicht geöffnet werden"_cp;
  const int out = dos.Open(kPrinter, dos::Access::kWrite);
  if (dos.TakeError() != dos::kOk || out < 0) {
    dos.Close(in);
    dos.ClearError();
    return "Datei kann nicht geöffnet werden"_cp;
  }
  std::string failure;
  std::vector<uint8_t> buffer(static_cast<std::size_t>(bufferSize));
  while (failure.empty()) {
    const int64_t got = dos.Read(in, buffer.data(), buffer.size());
    if (dos.TakeError() != dos::kOk || got < 0) {
      failure = "Fehler beim Lesen der Datei";
      break;
    }
    if (got == 0) break;
    const int64_t put = dos.Write(out, buffer.data(), static_cast<std::size_t>(got));
    if (dos.TakeError() != dos::kOk || put != got) failure = "Fehler beim Schreiben der Datei";
  }
  dos.Close(in);
  dos.ClearError();
  dos.Close(out);
  dos.ClearError();
  return failure;
}

}  // namespace

void PrintWholeFile(screen::WindowKit& kit, std::string_view path, std::string_view shownName,
                    const std::function<void(std::string_view)>& error) {
  dialogs::NoticeWindow notice(kit);
  notice.Init("...drucke Datei »"_cp + std::string(shownName) + "«"_cp, "auf LPT1!", " ",
              "Einen kleinen Moment...", screen::kSchemeError);
  notice.Show();
  const std::string failure = CopyToPrinter(kit.screen().pc(), path);
  kit.screen().Delay(kPrintNoticeMs);
  notice.Close();
  if (!failure.empty() && error) error(failure);
}

}  // namespace vk::viewer
