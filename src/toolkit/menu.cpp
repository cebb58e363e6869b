/*
 * Runs a menu bar with pull-down boxes and returns the code of the item chosen. Run reads commands
 * and hands each to OnKey or OnClick; an empty result keeps the loop going, a value ends it. They
 * share current_ (the bar item), currentItem_ (the item in its box, -1 for none) and expanded_
 * (whether boxes are to be open while moving along the bar). A bar item must be added before its
 * pull-down, and the pull-down before its entries, because each step looks up the one before.
 */
#include "toolkit/menu.h"

#include "codepage/cp437.h"
#include "toolkit/key_table.h"
#include "toolkit/screen.h"

namespace vk::tk {

Menu::Menu(Screen& screen, Rect bar, const ColorSet& colors)
    : screen_(screen),
      colors_(colors),
      bar_(screen, bar, colors, /*framed=*/false),
      map_(MenuKeyTable()) {}

// --- building
// --------------------------------------------------------------------------------------

void Menu::Report(const std::string& message) {
  if (error_) error_(message);
}

// Returns the index that SetPullDown and AddItem take, or -1 when the name doesn't fit; those
// methods refuse -1 too. On a bar ending at column 80, a six-letter name may start at 75 at the
// latest.
int Menu::AddBarItem(std::string name, int column, int hotKeyPosition, int32_t code,
                     std::string help) {
  MenuItem item{HotKeyText::AtPosition(std::move(name), hotKeyPosition), column, code,
                std::move(help)};
  Rect bar = bar_.interior();
  if (column < bar.left || column + item.name.Length() - 1 > bar.right) {
    Report(
        "Men\x81punkt au\xE1"
        "erhalb der Men\x81leiste");
    return -1;
  }
  items_.push_back(BarItem{std::move(item), nullptr});
  return static_cast<int>(items_.size()) - 1;
}

void Menu::SetPullDown(int barItem, Rect interior) {
  if (barItem < 0 || barItem >= static_cast<int>(items_.size())) {
    Report("Kein solcher Men\x81punkt");
    return;
  }
  // A second call for the same bar item replaces the box together with its entries.
  items_[static_cast<size_t>(barItem)].pullDown = std::make_unique<PullDown>(interior);
}

void Menu::AddItem(int barItem, std::string name, int row, int hotKeyPosition, int32_t code,
                   std::string help) {
  if (!HasPullDown(barItem)) {
    Report("Kein Untermen\x81");
    return;
  }
  MenuItem item{HotKeyText::AtPosition(std::move(name), hotKeyPosition), row, code,
                std::move(help)};
  if (!items_[static_cast<size_t>(barItem)].pullDown->Add(std::move(item)))
    Report(
        "Men\x81punkt au\xE1"
        "erhalb des Untermen\x81s");
}

void Menu::AddSeparator(int barItem, int row) {
  if (!HasPullDown(barItem)) {
    Report("Kein Untermen\x81");
    return;
  }
  MenuItem separator;
  separator.position = row;
  separator.separator = true;
  items_[static_cast<size_t>(barItem)].pullDown->Add(std::move(separator));
}

bool Menu::HasPullDown(int index) const {
  return index >= 0 && index < static_cast<int>(items_.size()) &&
         items_[static_cast<size_t>(index)].pullDown != nullptr;
}

// --- state
// -----------------------------------------------------------------------------------------

void Menu::SetInitialItem(int32_t code) {
  for (size_t i = 0; i < items_.size(); ++i) {
    const BarItem& bar = items_[i];
    int inBox = bar.pullDown ? bar.pullDown->IndexOf(code) : -1;
    if (bar.item.code != code && inBox < 0) continue;
    ClosePullDown();
    current_ = static_cast<int>(i);
    currentItem_ = bar.item.code == code ? -1 : inBox;
    expanded_ = currentItem_ >= 0;
    return;
  }
}

int32_t Menu::CurrentCode() const {
  if (items_.empty()) return 0;
  const BarItem& bar = items_[static_cast<size_t>(current_)];
  if (expanded_ && currentItem_ >= 0 && bar.pullDown) return bar.pullDown->item(currentItem_).code;
  return bar.item.code;
}

// Null also when the box exists but is closed.
PullDown* Menu::Current() {
  if (!HasPullDown(current_)) return nullptr;
  PullDown* box = items_[static_cast<size_t>(current_)].pullDown.get();
  return box->open() ? box : nullptr;
}

void Menu::Notify() {
  if (!itemChange_ || items_.empty()) return;
  const BarItem& bar = items_[static_cast<size_t>(current_)];
  bool inBox = expanded_ && currentItem_ >= 0 && bar.pullDown;
  itemChange_(inBox ? bar.pullDown->item(currentItem_).help : bar.item.help);
}

// --- drawing
// ---------------------------------------------------------------------------------------

void Menu::Draw() {
  bar_.Draw();
  DrawBar();
}

void Menu::DrawBar() {
  if (!bar_.drawn()) return;
  bar_.ClearInterior();
  int row = bar_.interior().top;
  for (size_t i = 0; i < items_.size(); ++i) {
    const MenuItem& item = items_[i].item;
    DrawMenuItem(screen_, colors_, item, row, item.position, item.name.Length(),
                 static_cast<int>(i) == current_);
  }
}

void Menu::Erase() {
  ClosePullDown();
  bar_.Erase();
}

// A negative item means the box's first one. expanded_ is left to the caller, except that a box
// that doesn't open collapses the menu, so that the state matches the screen.
bool Menu::OpenPullDown(int item) {
  if (!HasPullDown(current_)) {
    currentItem_ = -1;
    return false;
  }
  PullDown& box = *items_[static_cast<size_t>(current_)].pullDown;
  currentItem_ = item >= 0 ? item : box.First();
  if (!box.Open(screen_, colors_, currentItem_, lowestRow_ > 0 ? lowestRow_ : screen_.Rows())) {
    Report("Untermen\x81 pa\xE1t nicht auf den Bildschirm");
    Collapse();
    return false;
  }
  return true;
}

// Leaves expanded_ and currentItem_ alone, which lets Select close the box and the next Run open
// it again at the same item; Collapse resets both.
void Menu::ClosePullDown() {
  for (BarItem& bar : items_)
    if (bar.pullDown) bar.pullDown->Close();
}

void Menu::Collapse() {
  ClosePullDown();
  expanded_ = false;
  currentItem_ = -1;
}

void Menu::Highlight(int item) {
  currentItem_ = item;
  if (PullDown* box = Current()) box->Draw(item);
  Notify();
}

// --- input
// -----------------------------------------------------------------------------------------

int32_t Menu::Run() {
  if (items_.empty()) {
    lastCommand_ = cmd::kCancel;
    return 0;
  }
  if (!bar_.drawn()) {
    Draw();
  } else {
    DrawBar();
  }
  // Holds after SetInitialItem chose a box entry, or when an earlier Run ended in Select with a
  // box open.
  if (expanded_ && Current() == nullptr) OpenPullDown(currentItem_);
  Notify();
  for (;;) {
    Command command = map_.Read(screen_);
    std::optional<int32_t> result =
        map_.LastWasClick() ? OnClick() : OnKey(command, map_.lastKey());
    if (result) return *result;
  }
}

std::optional<int32_t> Menu::Select() {
  lastCommand_ = cmd::kSelect;
  int32_t code = CurrentCode();
  ClosePullDown();
  return code;
}

void Menu::MoveOnBar(int direction) {
  int n = static_cast<int>(items_.size());
  // Adding n keeps the left operand from going negative: with four items, -1 from item 0 gives 3
  // and +1 from item 3 gives 0.
  MoveTo((current_ + direction + n) % n);
}

void Menu::MoveTo(int index) {
  ClosePullDown();
  current_ = index;
  currentItem_ = -1;
  DrawBar();
  // expanded_ survives a bar item without a box, so moving on to one that has a box opens it.
  if (expanded_) OpenPullDown(-1);
  Notify();
}

// A bar item with a box opens it and the loop goes on; one without is a choice at once. Choosing
// the item whose box is already open does nothing.
std::optional<int32_t> Menu::ChooseBarItem(int index) {
  if (index == current_ && Current() != nullptr) return std::nullopt;
  expanded_ = HasPullDown(index);
  MoveTo(index);
  if (expanded_) return std::nullopt;
  return Select();
}

// The letter must not be 0, the value items without a hot key carry; OnHotKey filters that out.
// With duplicates the item added first wins.
int Menu::BarItemOfHotKey(uint8_t letter) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].item.name.hotKey == letter) return static_cast<int>(i);
  return -1;
}

std::optional<int32_t> Menu::OnKey(Command command, pc::KeyCode key) {
  PullDown* box = Current();
  switch (command) {
    case cmd::kLeft:
      MoveOnBar(-1);
      break;
    case cmd::kRight:
      MoveOnBar(1);
      break;
    case cmd::kUp:
    case cmd::kDown:
      if (box != nullptr) {
        Highlight(box->Step(currentItem_, command == cmd::kDown ? 1 : -1));
      } else if (command == cmd::kDown && HasPullDown(current_)) {
        expanded_ = true;
        OpenPullDown(-1);
        Notify();
      }
      break;
    case cmd::kHome:
    case cmd::kEnd:
      if (box != nullptr) {
        Highlight(command == cmd::kHome ? box->First() : box->Last());
      } else {
        MoveTo(command == cmd::kHome ? 0 : static_cast<int>(items_.size()) - 1);
      }
      break;
    case cmd::kSelect:
      if (box != nullptr || !HasPullDown(current_)) return Select();
      expanded_ = true;
      OpenPullDown(-1);
      Notify();
      break;
    case cmd::kCancel:
      // The first cancel only folds the box away, the next one leaves. A code is returned here as
      // well, so lastCommand_ is what tells a cancel from a choice.
      if (!expanded_) {
        lastCommand_ = cmd::kCancel;
        return CurrentCode();
      }
      Collapse();
      Notify();
      break;
    case cmd::kHelp:
      if (help_) help_(CurrentCode());
      break;
    case cmd::kKey:
      return OnHotKey(key);
    default:
      break;
  }
  return std::nullopt;
}

std::optional<int32_t> Menu::OnHotKey(pc::KeyCode key) {
  PullDown* box = Current();
  uint8_t alt = pc::AltKeyChar(key);
  uint8_t letter = alt != 0 ? alt : codepage::UpperCp437(pc::CharOf(key));
  if (alt == 0 && letter <= ' ') return std::nullopt;
  // Alt letters try the bar first and then the open box. Plain letters go to the box alone while
  // one is open, otherwise to the bar.
  if (alt != 0 || box == nullptr) {
    if (int index = BarItemOfHotKey(letter); index >= 0) return ChooseBarItem(index);
  }
  if (box != nullptr) {
    if (int item = box->ItemOfHotKey(letter); item >= 0) {
      Highlight(item);
      return Select();
    }
  }
  return std::nullopt;
}

std::optional<int32_t> Menu::OnClick() {
  int row = map_.clickRow();
  int col = map_.clickCol();
  if (bar_.interior().Contains(row, col)) {
    for (size_t i = 0; i < items_.size(); ++i) {
      const MenuItem& item = items_[i].item;
      if (col >= item.position && col < item.position + item.name.Length())
        return ChooseBarItem(static_cast<int>(i));
    }
    return std::nullopt;
  }
  PullDown* box = Current();
  if (box == nullptr) return std::nullopt;
  if (int item = box->ItemAt(row, col); item >= 0) {
    Highlight(item);
    return Select();
  }
  if (int direction = box->ArrowAt(row, col); direction != 0) {
    // The box scrolls by one item that way, which becomes the highlighted one.
    if (int item = box->HiddenNeighbour(direction); item >= 0) Highlight(item);
    return std::nullopt;
  }
  // A click elsewhere inside the box leaves it open; one outside folds it but stays in the menu.
  if (!box->outer().Contains(row, col)) {
    Collapse();
    Notify();
  }
  return std::nullopt;
}

}  // namespace vk::tk
