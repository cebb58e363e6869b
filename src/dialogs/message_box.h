// The message box (the unit DIALTEXT): the one dialog through which the program shows every
// notice, warning, question and result list — a framed window with lines of text in a text
// area, scrolled by the cursor keys and a scroll bar when they do not fit, and a row of up to
// five push buttons. The caller builds it line by line, runs it and compares the command it
// returns with the commands of its buttons.
//
// Calling order: Init; the colour, close-box, help-key, title and placement settings; lines and
// buttons in display order; then Run (which shows the box if needed), or Show followed by later
// AddLine/Run, or Paint; finally Done. All lines and buttons are added before the box is first
// shown or run: width, visible lines and geometry stay as computed then.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/message_box_layout.h"
#include "dialogs/message_line.h"
#include "screen/window_kit.h"
#include "toolkit/color_set.h"
#include "toolkit/dialog.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/window.h"
#include "util/record_list.h"

namespace vk::dialogs {

// Commands of the message box.
namespace box_cmd {
constexpr tk::Command kHelpKey = 246;  // F1, when the help key is enabled
constexpr tk::Command kLineUp = 247;
constexpr tk::Command kLineDown = 248;
constexpr tk::Command kPageUp = 249;
constexpr tk::Command kPageDown = 250;
constexpr tk::Command kFirstPage = 251;
constexpr tk::Command kLastPage = 252;
constexpr tk::Command kClick = 253;
constexpr tk::Command kSpace = 254;  // ignored
// What the box returns.
constexpr tk::Command kOk = 4;  // the automatic Ok button, Esc, the close box
constexpr tk::Command kHelp = 31;
constexpr tk::Command kYes = 201;
constexpr tk::Command kNo = 202;
constexpr tk::Command kAbort = 203;
constexpr tk::Command kView = 204;
}  // namespace box_cmd

// Mouse regions of the box's frame.
namespace box_region {
constexpr int kScrollUp = 10;
constexpr int kScrollTrack = 11;
constexpr int kScrollDown = 12;
constexpr int kCloseBox = 13;
constexpr int kText = 14;
}  // namespace box_region

constexpr std::size_t kMaxButtons = 5;
constexpr std::size_t kButtonLabelMax = 30;
constexpr std::size_t kBoxTitleMax = 65;

class MessageBox {
 public:
  explicit MessageBox(screen::WindowKit& kit);
  MessageBox(const MessageBox&) = delete;
  MessageBox& operator=(const MessageBox&) = delete;
  ~MessageBox();

  // Sets up an empty box. Column and row 0 centre the box; visible lines 0 chooses them when
  // the box is prepared. Every box of the program uses button layout 0 (one row below the text).
  void Init(uint8_t column, uint8_t row, uint8_t visibleLines, std::string_view title,
            uint8_t buttonLayout = 0);

  // --- settings ----------------------------------------------------------------------------------
  void SetColorScheme(uint8_t scheme);
  // A value of 255 leaves that half as it is.
  void SetTextColor(uint8_t color, uint8_t mono);
  void HideCloseBox() { closeBox_ = false; }
  // F1 ends the box with command 31.
  void EnableHelpKey() { helpKey_ = true; }
  void SetTitle(std::string_view title);
  void SetButtonPlacement(int8_t columnOffset, int8_t rowOffset, int8_t gap);

  // --- lines and buttons -------------------------------------------------------------------------
  void AddLine(std::string_view text);
  void AddCenteredLine(std::string_view text);
  // The line in the given pair; a resolved value of 255 takes the line colour.
  void AddColoredLine(std::string_view text, uint8_t color, uint8_t mono);
  void AddStyledLine(std::string_view text, uint8_t centered, uint8_t color, uint8_t mono);
  // Ignored when the box has five buttons.
  void AddButton(std::string_view label, uint8_t isDefault, uint8_t command);

  // --- showing -----------------------------------------------------------------------------------
  // Prepares the box if not yet prepared, then draws it; does not wait.
  void Show();
  // The modal loop; returns the command that ended it. A box whose window could not be opened
  // returns 5 at once.
  tk::Command Run();
  // Draws the box once as a plain framed picture without buttons that stays on the screen.
  void Paint();
  // Removes the box from the screen (not after Paint).
  void Erase();
  // Frees the lines and, unless painted, removes and frees the windows.
  void Done();

  // --- what the box is showing -------------------------------------------------------------------
  int32_t LineCount() const { return lines_.lastIndex() - lines_.firstIndex() + 1; }
  // The line with that number (1-based); empty outside.
  MessageLine Line(int32_t number) const;
  bool prepared() const { return prepared_; }
  bool failed() const { return failed_; }
  bool full() const { return full_; }
  // The geometry, once prepared or painted.
  const BoxLayout& layout() const { return layout_; }
  // The number of the last line shown.
  int32_t position() const { return position_; }
  int buttonWidth() const { return buttonWidth_; }
  const std::string& title() const { return title_; }
  const tk::ColorSet& colors() const { return colors_; }
  const tk::DialogColorSet& dialogColors() const { return dialogColors_; }
  // The box's dialog while it is prepared (nullptr otherwise).
  tk::Dialog* dialog() { return dialog_.get(); }

 private:
  struct Button {
    std::string label;
    uint8_t isDefault = 0;
    uint8_t command = 0;
    uint8_t helpTopic = 0;
  };

  uint8_t LineColor() const;
  int LongestLine() const;
  void Prepare();
  void MapKeys();
  void AddScrollBar();
  void AddButtons();
  void ReportFailure();
  void DrawLines();
  void DrawLine(int32_t number);
  void DrawScrollBar();
  // Handles a click; true when it ends the box (the close box).
  bool OnClick(int32_t& position);
  void FollowWindow();

  screen::WindowKit& kit_;
  uint8_t requestedVisible_ = 0;
  int buttonWidth_ = 0;
  uint8_t column_ = 0;
  uint8_t row_ = 0;
  int8_t buttonColumnOffset_ = 0;
  int8_t buttonRowOffset_ = 0;
  int8_t buttonGap_ = 0;
  std::vector<Button> buttons_;
  uint8_t buttonLayout_ = 0;
  bool full_ = false;
  bool closeBox_ = true;
  bool helpKey_ = false;
  bool prepared_ = false;
  bool painted_ = false;
  bool failed_ = false;
  bool pointerHidden_ = false;
  BoxLayout layout_;
  int32_t position_ = 0;
  int32_t slider_ = 0;
  std::unique_ptr<tk::Dialog> dialog_;
  std::unique_ptr<tk::ScrollBar> scrollBar_;
  util::RecordList lines_;
  std::string title_;
  tk::ColorSet colors_;
  tk::DialogColorSet dialogColors_;
};

}  // namespace vk::dialogs
