// The help window (the help component): a framed window on a help file that shows one topic at
// a time or the index, with a text cursor, scrolling, a vertical scroll bar, cross references to
// follow, the earlier pages of this window for "letzte Seite", and a marked block that it hands
// to an export routine.
//
// Two faces. The index (topic 0): a close box in the top-left corner and " Hilfe " as title.
// A topic: an Index button in the top edge, the topic's name as title and the key line in the
// bottom edge. Both: the double-line frame, a shadow, the opening effect, the scroll bar on the
// right edge, the top edge to drag the window by and the bottom-right corner to resize it.
//
// Process takes input until one of these ends it:
//  - 3: a cross reference (or an index entry) was followed; the window already shows its topic,
//    chosenTopic() names it;
//  - 4: Esc or the right mouse button;
//  - 5: a cross reference led to a topic that cannot be shown (the page before stays);
//  - 6: a left click on the close box (region 10) or the Index button (region 12), see
//    ClickedRegion().
// Everything else — the cursor, scrolling, Tab and Shift Tab, F1 for the index, Alt F1 for the
// last page, the block and its export, the scroll bar, moving and resizing — the window does
// itself.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "help/help_cursor.h"
#include "help/help_file.h"
#include "help/help_history.h"
#include "help/topic_layout.h"
#include "screen/window_kit.h"
#include "toolkit/color_set.h"
#include "toolkit/command_map.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/window.h"

namespace vk::help {

// Mouse regions of the help window's frame.
namespace help_region {
constexpr int kCloseBox = 10;
constexpr int kIndexButton = 12;
}  // namespace help_region

// The window cannot be placed where it was asked for.
constexpr int kWindowDoesNotFit = kNoMemory;

class HelpWindow;

// Called with the unpacked text of the marked block (begin to end inclusive) when the user asks
// for its export; true after an export.
using ExportRoutine = std::function<bool(std::string_view block, HelpWindow& window)>;

class HelpWindow {
 public:
  // Opens the help file and prepares the window on the interior rectangle; nothing is drawn
  // yet. status() tells whether it worked.
  HelpWindow(screen::WindowKit& kit, std::string_view path, tk::Rect interior,
             const tk::ColorSet& colors, ExportRoutine exportRoutine);
  HelpWindow(const HelpWindow&) = delete;
  HelpWindow& operator=(const HelpWindow&) = delete;
  ~HelpWindow();

  // 0, or why the window cannot be used: the reader's error, or kWindowDoesNotFit.
  int status() const { return status_; }
  tk::Window& window() { return window_; }
  tk::CommandMap& commandMap() { return map_; }
  const HelpFile& file() const { return file_; }

  // Shows a topic, 0 the index; the window is drawn the first time. The page shown before goes
  // into the history. 0, or the error: the page shown before then stays, and a window that has
  // shown nothing yet tells in its text why the topic cannot be shown.
  int ShowTopic(int topic);
  tk::Command Process();

  // The topic shown; the topic the last 3 of Process chose.
  int topic() const { return page_.topic; }
  int chosenTopic() const { return chosen_; }
  bool showingTopic() const { return page_.topic != kIndexTopic; }
  int ClickedRegion() const { return clickedRegion_; }
  const HelpCursor& cursor() const { return cursor_; }
  const TopicLayout& layout() const { return layout_; }
  const HelpHistory& history() const { return history_; }

  // The marked block: set once both its ends are set and its end is not before its begin.
  bool HasBlock() const;
  void RemoveBlock();
  // Draws frame, text, scroll bar and cursor again.
  void Redraw();
  // Removes the window from the screen.
  void Close();

 private:
  // The text and name of a page (the index or a topic); 0 or the reader's error.
  int LoadPage(int topic, std::string& text, std::string& name);
  // What a page is drawn from.
  void SetPage(const HelpPage& page, std::string text, std::string name);
  void ShowErrorPage(int topic, int error);
  bool ShowLastPage();
  tk::Command Follow(int topic);
  tk::Command OnEnter();
  // A left click (held: the button is still down); a command that ends Process, or kNone.
  tk::Command OnClick(bool held);
  void MarkBlock(bool begin);
  void Export();
  void ViewChanged();

  // Drawing (help_window_draw.cpp).
  int TextRows() const;
  int TextColumns() const;
  void DrawFace();
  void DrawText();
  void DrawScrollBar();
  void PlaceCursor();
  uint8_t CellAttr(const HelpCell& cell) const;

  screen::WindowKit& kit_;
  HelpFile file_;
  int status_ = 0;
  tk::Window window_;
  tk::CommandMap map_;
  tk::ScrollBar scrollBar_;
  ExportRoutine export_;

  bool shown_ = false;
  HelpPage page_;
  std::string text_;
  std::string name_;
  TopicLayout layout_;
  HelpCursor cursor_;
  HelpHistory history_;
  int chosen_ = 0;
  int clickedRegion_ = 0;
  int64_t blockBegin_ = -1;
  int64_t blockEnd_ = -1;
  bool blockShown_ = false;
};

}  // namespace vk::help
