// The marked block and the place markers: writing the block to the printer or a file, byte for
// byte through the display mask, and viewing another file in the same window.
#include <algorithm>
#include <array>

#include "codepage/cp437.h"
#include "viewer/browser.h"

namespace vk::viewer {

namespace {

constexpr std::size_t kWriteBufferSize = 1024;
constexpr std::string_view kPrinter = "LPT1";

}  // namespace

void Browser::SetMarker(int marker) {
  std::optional<uint64_t>& place = markers_[static_cast<std::size_t>(marker)];
  if (place == top_.start) {
    place.reset();
  } else {
    place = top_.start;
  }
}

void Browser::GoMarker(int marker) {
  const std::optional<uint64_t>& place = markers_[static_cast<std::size_t>(marker)];
  if (place) JumpTo(*place);
}

void Browser::PrintBlock() {
  WriteBlockTo(kPrinter, false);
}

void Browser::WriteBlock() {
  if (!blockShown_ || blockEnd_ <= blockBegin_) return;
  std::string name;
  if (!hooks_.prompt ||
      !hooks_.prompt(prompt_code::kBlockFile, "Blockdatei: ", kFileNameField, name))
    return;
  if (!name.empty()) WriteBlockTo(codepage::UpperCp437(name), true);
}

void Browser::WriteBlockTo(std::string_view target, bool createFile) {
  if (!blockShown_ || blockEnd_ <= blockBegin_) return;
  dos::Dos& dos = screen_.pc().dos();
  const int out = createFile ? dos.Create(target) : dos.Open(target, dos::Access::kWrite);
  if (dos.TakeError() != dos::kOk || out < 0) {
    Error("Datei kann nicht geöffnet werden"_cp);
    return;
  }
  std::array<uint8_t, kWriteBufferSize> buffer{};
  const uint8_t mask = display_.sevenBit ? 0x7F : 0xFF;
  for (uint64_t at = blockBegin_; at < blockEnd_;) {
    const auto want = static_cast<std::size_t>(std::min<uint64_t>(buffer.size(), blockEnd_ - at));
    std::size_t got = 0;
    while (got < want) {
      const std::span<const uint8_t> page = pages_.At(at + got);
      if (page.empty()) break;
      const std::size_t take = std::min(page.size(), want - got);
      std::transform(page.begin(), page.begin() + static_cast<std::ptrdiff_t>(take),
                     buffer.begin() + static_cast<std::ptrdiff_t>(got),
                     [mask](uint8_t b) { return static_cast<uint8_t>(b & mask); });
      got += take;
    }
    if (got < want) break;  // a page that cannot be read: the read failure is reported
    const int64_t put = dos.Write(out, buffer.data(), want);
    if (dos.TakeError() != dos::kOk || put != static_cast<int64_t>(want)) {
      Error("Fehler beim Schreiben der Datei");
      break;
    }
    at += want;
  }
  dos.Close(out);
  dos.ClearError();  // a printer's closing error is not the user's business
}

void Browser::ViewAnotherFile() {
  std::string name;
  if (!hooks_.prompt || !hooks_.prompt(prompt_code::kViewFile, "Dateiname: ", kFileNameField, name))
    return;
  if (name.empty()) return;
  // The file shown so far is given up; when the other one cannot be shown, Run ends with an
  // error.
  if (!Load(codepage::UpperCp437(name))) file_.Close();
}

}  // namespace vk::viewer
