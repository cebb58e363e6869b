// The menu system: a bar of items on one screen row, each with an optional pull-down box of
// items. Every item has a name, a place (column on the bar, row in its pull-down), a hot-key
// position (1-based index into the name, 0 for none), a code and a help text.
//
// Run takes input until the user selects an item or leaves the bar and returns the code of the
// current item; lastCommand() then says which: cmd::kSelect (3) for a selection — by Enter, a
// hot key or the mouse — and cmd::kCancel (4) for leaving.
//  - Left and Right move along the bar (wrapping around); while a pull-down is open, the
//    neighbour's pull-down opens in its place.
//  - Down or Enter on a bar item opens its pull-down; Enter on a bar item without one selects
//    it. Up and Down move in a pull-down (over separators, wrapping around), Home and End go to
//    its first and last item, Enter selects.
//  - Esc closes an open pull-down; on the bar it leaves the menu.
//  - A letter chooses the item with that hot key: on the bar a bar item (opening its pull-down,
//    or selecting an item without one), in an open pull-down one of its items (selecting it).
//    Alt with a letter always goes to the bar item first.
//  - F1 calls the help procedure with the current item's code.
//  - The left mouse button on a bar item moves there and opens its pull-down (or selects an
//    item without one); on an item of the open pull-down it selects the item, on the arrow of a
//    scrolled box it moves the highlight one item that way; anywhere else it closes the open
//    pull-down. The right button counts as Esc.
// The item-change procedure is called with the help text of each newly highlighted item (and
// of the current one when Run starts). Items that do not fit their bar or box are not added and
// are reported to the error procedure.
//
// Colours, from the menu's colour set: the bar and the items in the window text pair, the
// highlighted item in the selected list item pair, hot-key letters in the highlighted list item
// pair (the highlight pair on the highlighted item), the boxes' frames and separators in the
// frame pair.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/color_set.h"
#include "toolkit/command_map.h"
#include "toolkit/pull_down.h"
#include "toolkit/rect.h"
#include "toolkit/window.h"

namespace vk::tk {

class Screen;

class Menu {
 public:
  // The bar spans `bar` (one row).
  Menu(Screen& screen, Rect bar, const ColorSet& colors);
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  // --- building ------------------------------------------------------------------------------
  // A bar item; returns its number (-1 when it was refused).
  int AddBarItem(std::string name, int column, int hotKeyPosition, int32_t code, std::string help);
  // Gives a bar item a pull-down box with the given interior corners.
  void SetPullDown(int barItem, Rect interior);
  void AddItem(int barItem, std::string name, int row, int hotKeyPosition, int32_t code,
               std::string help);
  void AddSeparator(int barItem, int row);

  void SetItemChange(std::function<void(const std::string& help)> procedure) {
    itemChange_ = std::move(procedure);
  }
  void SetErrorProcedure(std::function<void(const std::string& message)> procedure) {
    error_ = std::move(procedure);
  }
  void SetHelpProcedure(std::function<void(int32_t code)> procedure) {
    help_ = std::move(procedure);
  }

  CommandMap& commandMap() { return map_; }
  ColorSet& colors() { return colors_; }

  // --- running -------------------------------------------------------------------------------
  // Makes the item with this code current (a pull-down item opens its box when Run starts).
  void SetInitialItem(int32_t code);
  int32_t CurrentCode() const;
  Command lastCommand() const { return lastCommand_; }

  // The lowest screen row a pull-down's frame may cover (default: the last row); a taller box
  // scrolls.
  void SetLowestRow(int row) { lowestRow_ = row; }

  // Draws the bar (saving what lies beneath).
  void Draw();
  // Removes the bar and any open box, restoring the screen.
  void Erase();
  bool drawn() const { return bar_.drawn(); }
  int32_t Run();

 private:
  struct BarItem {
    MenuItem item;
    std::unique_ptr<PullDown> pullDown;
  };

  void Report(const std::string& message);
  bool HasPullDown(int index) const;
  // The current bar item's box while it is open.
  PullDown* Current();
  void Notify();
  void DrawBar();
  void Highlight(int item);
  bool OpenPullDown(int item);
  void ClosePullDown();
  void Collapse();
  void MoveOnBar(int direction);
  void MoveTo(int index);
  int BarItemOfHotKey(uint8_t letter) const;
  std::optional<int32_t> Select();
  std::optional<int32_t> ChooseBarItem(int index);
  std::optional<int32_t> OnKey(Command command, pc::KeyCode key);
  std::optional<int32_t> OnHotKey(pc::KeyCode key);
  std::optional<int32_t> OnClick();

  Screen& screen_;
  ColorSet colors_;
  Window bar_;
  CommandMap map_;
  std::vector<BarItem> items_;
  std::function<void(const std::string&)> itemChange_;
  std::function<void(const std::string&)> error_;
  std::function<void(int32_t)> help_;
  int current_ = 0;        // bar item
  int currentItem_ = -1;   // item of its pull-down, -1 on the bar
  bool expanded_ = false;  // the current bar item's pull-down is shown (when it has one)
  int lowestRow_ = 0;      // 0: the screen's last row
  Command lastCommand_ = cmd::kNone;
};

}  // namespace vk::tk
