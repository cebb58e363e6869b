#include "viewer/browser.h"

#include "codepage/cp437.h"
#include "toolkit/screen.h"

namespace vk::viewer {

namespace {

constexpr int kMinPages = 2;
constexpr int kMinColumns = 20;  // room for the horizontal bar beside the frame's corner
constexpr int kMinRows = 3;

}  // namespace

std::unique_ptr<Browser> Browser::Create(screen::WindowKit& kit, tk::Rect area,
                                         const tk::ColorSet& colors, int64_t budgetBytes,
                                         tk::KeyTable& keys) {
  const int pages = PagesFor(budgetBytes, kit.screen().pc().MaxAvail());
  if (pages < kMinPages) return nullptr;
  std::unique_ptr<Browser> browser(new Browser(kit, area, colors, pages, keys));
  if (browser->window_.status() != tk::kWindowOk) return nullptr;
  return browser;
}

Browser::Browser(screen::WindowKit& kit, tk::Rect area, const tk::ColorSet& colors, int pages,
                 tk::KeyTable& keys)
    : screen_(kit.screen()),
      window_(kit.screen(), area, colors),
      map_(tk::CommandMap::Sharing(keys)),
      file_(kit.screen().pc().dos()),
      pages_(file_, pages),
      lines_(file_, pages_),
      lineCount_(file_),
      progress_(kit),
      vertical_(tk::ScrollBar::Orientation::kVertical, 1, 1, 1),
      horizontal_(tk::ScrollBar::Orientation::kHorizontal, 1, 1, 1) {
  window_.SetFrameChars(tk::kDoubleFrame);
  window_.SetShadow(true);
  window_.SetStageDelay(kit.stageDelayMs());
  window_.SetResizeLimits(kMinColumns, kMinRows, screen_.Columns(), screen_.Rows());
  vertical_.SetColors(colors);
  horizontal_.SetColors(colors);
  lines_.SetWatch(&progress_);
}

Browser::~Browser() {
  Close();
}

void Browser::SetScrollBars(const tk::ScrollBarChars& vertical,
                            const tk::ScrollBarChars& horizontal, int horizontalFrom) {
  vertical_.SetChars(vertical);
  horizontal_.SetChars(horizontal);
  horizontalFrom_ = horizontalFrom;
}

bool Browser::Load(std::string_view path) {
  pages_.Forget();
  lines_.Reset();
  lineCount_.Reset();
  switch (file_.Open(path)) {
    case ViewedFile::OpenResult::kCannotOpen:
      Error("Datei kann nicht geöffnet werden"_cp);
      return false;
    case ViewedFile::OpenResult::kEmpty:
      Error("Datei ist leer");
      return false;
    case ViewedFile::OpenResult::kOk:
      break;
  }
  hex_ = false;
  top_ = LinePlace{};
  h_ = 0;
  blockShown_ = false;
  blockBegin_ = blockEnd_ = 0;
  markers_ = {};
  highlight_.reset();
  rowsValid_ = false;
  if (!window_.drawn()) {
    screen_.HideMouse();
    window_.Draw();
    screen_.ShowMouse();
  }
  Layout();
  Draw();
  return true;
}

void Browser::Close() {
  file_.Close();
  if (window_.drawn()) {
    screen_.HideMouse();
    window_.Erase();
    screen_.ShowMouse();
  }
}

void Browser::Error(std::string_view message) {
  if (hooks_.error) hooks_.error(message);
}

void Browser::ReportReadFailure() {
  if (lines_.TakeReadFailure()) Error("Fehler beim Lesen der Datei");
}

tk::Command Browser::Run() {
  clickedRegion_ = 0;
  if (!file_.open()) return tk::cmd::kError;
  for (;;) {
    screen_.HideCursor();
    CountWhileIdle();
    const tk::Command command = map_.Read(screen_);
    switch (command) {
      case tk::cmd::kNone:
      case tk::cmd::kKey:
        continue;
      case browse_cmd::kClose:
        return command;
      case tk::cmd::kClick:
      case tk::cmd::kClickHeld:
        if (OnClick(command == tk::cmd::kClickHeld)) return command;
        break;
      default:
        if (command >= tk::cmd::kFirstProgramCommand || !Do(command)) return command;
        break;
    }
    if (!file_.open()) return tk::cmd::kError;
    ReportReadFailure();
  }
}

bool Browser::Do(tk::Command command) {
  using namespace browse_cmd;
  const int height = AreaHeight();
  switch (command) {
    case kLineUp:
      ScrollRows(-1);
      break;
    case kLineDown:
      ScrollRows(1);
      break;
    case kPageUp:
      ScrollRows(-std::max(height - 1, 1));
      break;
    case kPageDown:
      ScrollRows(std::max(height - 1, 1));
      break;
    case kColumnLeft:
      SetColumnOffset(h_ - 1);
      break;
    case kColumnRight:
      SetColumnOffset(h_ + 1);
      break;
    case kTenLeft:
      SetColumnOffset(h_ - 10);
      break;
    case kTenRight:
      SetColumnOffset(h_ + 10);
      break;
    case kLeftEdge:
      SetColumnOffset(0);
      break;
    case kRightEdge:
      ShowLongestLineEnd();
      break;
    case kFileStart:
      SetTop(LinePlace{});
      break;
    case kFileEnd:
      GoToEnd();
      break;
    case kBlockBegin:
      blockBegin_ = top_.start;
      blockShown_ = true;
      break;
    case kBlockEnd:
      blockEnd_ = RowAfter(top_.start);
      blockShown_ = true;
      break;
    case kBlockEndBottom:
      UpdateRowStarts();
      blockEnd_ = RowAfter(rowStarts_.empty() ? top_.start : rowStarts_.back());
      blockShown_ = true;
      break;
    case kBlockShow:
      blockShown_ = !blockShown_;
      break;
    case kGoBlockBegin:
      JumpTo(blockBegin_);
      break;
    case kGoBlockEnd:
      JumpTo(blockEnd_);
      break;
    case kPrintBlock:
      PrintBlock();
      break;
    case kWriteBlock:
      WriteBlock();
      break;
    case kNewFile:
      ViewAnotherFile();
      break;
    case kGoToLine:
      GoToLine();
      break;
    case kToggleHex:
      SwitchDisplay();
      break;
    case kToggleSevenBit:
      display_.sevenBit = !display_.sevenBit;
      SetTop(LinePlace{});
      break;
    case kToggleTabs:
      display_.tabs = !display_.tabs;
      break;
    case kSearch:
      Search(true);
      break;
    case kSearchAgain:
      Search(false);
      break;
    default:
      if (command >= kSetMarker0 && command < kSetMarker0 + kMarkers) {
        SetMarker(command - kSetMarker0);
        break;
      }
      if (command >= kGoMarker0 && command < kGoMarker0 + kMarkers) {
        GoMarker(command - kGoMarker0);
        break;
      }
      return false;
  }
  if (file_.open()) Draw();
  return true;
}

}  // namespace vk::viewer
