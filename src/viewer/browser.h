// The file browser: a read-only pager over a file of any size in a framed window, with a text
// and a hexadecimal display, scrolling in both directions (horizontal offset 0..999), a marked
// block, four place markers, going to a line, search and search again, and writing the block to
// the printer. It holds a fixed number of file pages from a memory budget (page_cache.h) and
// finds line starts by scanning for CR from known places (text_lines.h).
//
// The browser asks its owner through two hooks: the error routine shows a message, the
// line-input routine asks for a text (a search string, option letters, a line number, a file
// name) and says whether the answer is to be used. It takes its keys from a key table that its
// owner may share with other browsers and change (browser_keys.h).
//
// Run processes input and carries out every browser command itself — scrolling, blocks,
// markers, search, going to a line, printing the block, the display toggles, clicks on the
// scroll bars, moving the window by its drag region (7) and resizing it by its resize region
// (8) — and returns only with the close command, an error, a left click on another mouse
// region of the window, or a command it does not know (the owner's, 201 and above, and F1).
//
// The commands that may scan far — End, going to a line, search and search again, a jump by the
// vertical slider — run behind a progress line on the bottom frame and stop at Esc or a click
// (scan_progress.h); a command stopped so leaves the view as it was and says nothing.
//
// The vertical slider stands by the top line's number in text display, once the file's lines
// are known: counted between keys (line_count.h) or found by a scan to the end. The hexadecimal
// display's rows are all alike: there the slider stands by the top row's number at once.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/window_kit.h"
#include "toolkit/color_set.h"
#include "toolkit/command_map.h"
#include "toolkit/rect.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/window.h"
#include "viewer/browser_keys.h"
#include "viewer/line_count.h"
#include "viewer/page_cache.h"
#include "viewer/scan_progress.h"
#include "viewer/text_lines.h"
#include "viewer/text_row.h"
#include "viewer/viewed_file.h"

namespace vk::viewer {

// What the browser asks through the line-input routine.
namespace prompt_code {
constexpr int kSearchString = 39010;  // "Suchstring: "
constexpr int kOptions = 39001;       // "Optionen: "
constexpr int kLineNumber = 39020;    // "Zeilennummer: "
constexpr int kBlockFile = 39030;     // the file the block is written to
constexpr int kViewFile = 39031;      // another file to view
}  // namespace prompt_code

constexpr std::size_t kSearchStringMax = 30;
constexpr std::size_t kOptionLettersMax = 5;
constexpr int kLineNumberField = 6;
constexpr int kFileNameField = 64;

struct BrowserHooks {
  std::function<void(std::string_view message)> error;
  // (prompt code, prompt text, field length, answer in and out): whether to use the answer.
  std::function<bool(int code, std::string_view prompt, int fieldLength, std::string& answer)>
      prompt;
};

class Browser {
 public:
  // A browser for the text area `area` (the window's interior) with the given colours, and as
  // many pages as `budgetBytes` and the free memory allow. Null when that is fewer than two or
  // the window does not fit the screen.
  static std::unique_ptr<Browser> Create(screen::WindowKit& kit, tk::Rect area,
                                         const tk::ColorSet& colors, int64_t budgetBytes,
                                         tk::KeyTable& keys);
  Browser(const Browser&) = delete;
  Browser& operator=(const Browser&) = delete;
  ~Browser();

  tk::Window& window() { return window_; }
  tk::CommandMap& commandMap() { return map_; }
  int pages() const { return pages_.pages(); }

  // --- settings (before Load) ------------------------------------------------------------------
  void SetHooks(BrowserHooks hooks) { hooks_ = std::move(hooks); }
  // Whether the scroll-bar arrows page instead of stepping one line or column.
  void SetPagingArrows(bool on) { pagingArrows_ = on; }
  void SetTabExpansion(bool on) { display_.tabs = on; }
  void SetSevenBit(bool on) { display_.sevenBit = on; }
  // The characters of the two scroll bars; the horizontal one starts `horizontalFrom` cells
  // right of the bottom-left corner.
  void SetScrollBars(const tk::ScrollBarChars& vertical, const tk::ScrollBarChars& horizontal,
                     int horizontalFrom);
  // The window's header, made for the room the top frame line has (its width less the corners),
  // again after each resize.
  void SetTitle(std::function<std::string(int room)> title) { title_ = std::move(title); }

  // --- the file --------------------------------------------------------------------------------
  // Opens the file and shows the first window-full in text display from offset 0. False when it
  // cannot be opened or is empty, after the error routine said so; nothing is shown then.
  bool Load(std::string_view path);
  // Closes the file and removes the window.
  void Close();
  uint64_t fileSize() const { return file_.size(); }

  // --- running ---------------------------------------------------------------------------------
  tk::Command Run();
  // The mouse region of the click that ended Run.
  int clickedRegion() const { return clickedRegion_; }

  // Switches between text and hexadecimal display at the same place in the file; markers,
  // block and search highlight are cleared.
  void ToggleHex();

  std::string& searchString() { return search_; }
  std::string& optionLetters() { return options_; }

 private:
  Browser(screen::WindowKit& kit, tk::Rect area, const tk::ColorSet& colors, int pages,
          tk::KeyTable& keys);

  // --- commands (browser.cpp) ------------------------------------------------------------------
  bool Do(tk::Command command);
  void Error(std::string_view message);
  void ReportReadFailure();

  // --- rows of either display (browser_moves.cpp) ------------------------------------------------
  int BytesPerRow() const;
  LinePlace Ahead(LinePlace from, uint64_t count);
  LinePlace Back(LinePlace from, uint64_t count);
  LinePlace LastRow();
  LinePlace RowHolding(uint64_t offset);
  uint64_t RowAfter(uint64_t start);
  void SetTop(LinePlace top);
  void SetColumnOffset(int h);
  void ScrollRows(int64_t rows);
  void GoToEnd();
  void GoToLine();
  void GoTo(uint64_t number);
  void ShowLongestLineEnd();
  void JumpTo(uint64_t offset);
  void SwitchDisplay();

  // --- far scans (browser_watched.cpp) --------------------------------------------------------
  // Runs a command's scans behind the progress line: true when they ran to their end. Stopped,
  // they leave the top line, the horizontal offset and the search highlight as they were.
  bool Watched(const std::function<void()>& scans);
  ScanProgress::Place ProgressPlace() const;

  // --- block and markers (browser_block.cpp) ---------------------------------------------------
  void SetMarker(int marker);
  void GoMarker(int marker);
  void PrintBlock();
  void WriteBlock();
  // Writes the block through the display mask to a device ("LPT1") or a file it creates.
  void WriteBlockTo(std::string_view target, bool createFile);
  void ViewAnotherFile();

  // --- search (browser_search.cpp) -------------------------------------------------------------
  void Search(bool fromDialog);
  void ShowMatch(uint64_t at, uint64_t length);

  // --- drawing (browser_view.cpp) --------------------------------------------------------------
  int AreaWidth() const { return window_.interior().Width(); }
  int AreaHeight() const { return window_.interior().Height(); }
  void Layout();
  void UpdateRowStarts();
  std::optional<int> MarkerAt(uint64_t start) const;
  uint8_t RowAttr(uint64_t start) const;
  std::string RowText(uint64_t start, int width);
  void Draw();
  void DrawBars();

  // --- mouse (browser_mouse.cpp) ---------------------------------------------------------------
  // True when the click is the owner's (clickedRegion tells where).
  bool OnClick(bool held);
  void OnVerticalBar(tk::ScrollBar::Part part, int row, bool held);
  void OnHorizontalBar(tk::ScrollBar::Part part, int col, bool held);
  template <typename Follow>
  void DragSlider(Follow follow);

  // --- the vertical slider (browser_slider.cpp) ------------------------------------------------
  // Where the view stands along the file: 0 for the first window-full, `last` for the last.
  struct SliderPlace {
    uint64_t at = 0;
    uint64_t last = 0;
  };
  SliderPlace VerticalPlace();
  // The file's lines, when they are known.
  std::optional<uint64_t> LineTotal() const;
  int VerticalSliderCell();
  // Makes the first place of a cell of the track the top.
  void GoToSliderCell(int cell);
  // Counts the lines while no input waits.
  void CountWhileIdle();

  tk::Screen& screen_;
  tk::Window window_;
  tk::CommandMap map_;
  ViewedFile file_;
  PageCache pages_;
  TextLines lines_;
  LineCount lineCount_;
  ScanProgress progress_;
  BrowserHooks hooks_;
  std::function<std::string(int)> title_;
  tk::ScrollBar vertical_;
  tk::ScrollBar horizontal_;
  int horizontalFrom_ = 17;
  bool pagingArrows_ = false;

  TextDisplay display_;
  bool hex_ = false;
  LinePlace top_;
  int h_ = 0;
  std::vector<uint64_t> rowStarts_;  // of the rows shown, from the top
  bool rowsValid_ = false;
  bool blockShown_ = false;
  uint64_t blockBegin_ = 0;
  uint64_t blockEnd_ = 0;
  std::array<std::optional<uint64_t>, kMarkers> markers_{};
  std::optional<uint64_t> highlight_;  // the start of the row of the last match
  std::string search_;
  std::string options_;
  int clickedRegion_ = 0;
};

}  // namespace vk::viewer
