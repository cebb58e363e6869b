#include "dialogs/message_box.h"

#include <algorithm>
#include <string>

#include "codepage/cp437.h"
#include "screen/colors.h"
#include "screen/window_helpers.h"
#include "util/text.h"

namespace vk::dialogs {

namespace {

using CS = tk::ColorSet;
using DS = tk::DialogColorSet;

constexpr uint8_t kInitTextColor = 0x77;
constexpr uint8_t kInitFrameColor = 0x7F;
constexpr uint8_t kInitTitleColor = 0x70;
constexpr uint8_t kInitLineColor = 0x30;
constexpr uint8_t kFailureAttr = 0x0F;

// The columns a button label takes on the screen: without its "&" marker.
int LabelWidth(const std::string& label) {
  const int length = static_cast<int>(label.size());
  return label.find('&') == std::string::npos ? length : length - 1;
}

}  // namespace

MessageBox::MessageBox(screen::WindowKit& kit) : kit_(kit), lines_(kit.screen().pc()) {
  Init(0, 0, 0, "", 0);
}

MessageBox::~MessageBox() {
  if (dialog_ != nullptr || pointerHidden_) Done();
}

void MessageBox::Init(uint8_t column, uint8_t row, uint8_t visibleLines, std::string_view title,
                      uint8_t buttonLayout) {
  dialog_.reset();
  scrollBar_.reset();
  requestedVisible_ = visibleLines;
  buttonWidth_ = 0;
  column_ = column;
  row_ = row;
  buttonColumnOffset_ = buttonRowOffset_ = buttonGap_ = 0;
  buttons_.clear();
  buttonLayout_ = buttonLayout;
  full_ = false;
  closeBox_ = true;
  helpKey_ = false;
  prepared_ = painted_ = failed_ = false;
  layout_ = BoxLayout{};
  position_ = slider_ = 0;
  title_ = util::Cut(title, kBoxTitleMax);
  lines_.Init(sizeof(MessageLine), 1);

  screen::CopyDefaultColors(colors_);
  screen::CopyDefaultDialogColors(dialogColors_);
  colors_[CS::kWindowText].color = kInitTextColor;
  colors_[CS::kFrame].color = kInitFrameColor;
  colors_[CS::kTitle].color = kInitTitleColor;
  colors_[CS::kPrompt].color = kInitLineColor;
  dialogColors_[DS::kButtonShadow] =
      tk::ColorPair{screen::BackgroundOf(colors_[CS::kWindowText].color),
                    screen::BackgroundOf(colors_[CS::kWindowText].mono)};
}

// --- settings ----------------------------------------------------------------------------------

void MessageBox::SetColorScheme(uint8_t scheme) {
  screen::ApplyColorScheme(colors_, scheme);
  screen::ApplyDialogColorScheme(dialogColors_, scheme);
  dialogColors_[DS::kButtonShadow].color = screen::BackgroundOf(colors_[CS::kWindowText].color);
}

void MessageBox::SetTextColor(uint8_t color, uint8_t mono) {
  constexpr uint8_t kKeep = 255;
  if (color != kKeep) {
    colors_[CS::kWindowText].color = color;
    colors_[CS::kPrompt].color = color;
    dialogColors_[DS::kButtonShadow].color = screen::BackgroundOf(color);
  }
  if (mono != kKeep) {
    colors_[CS::kWindowText].mono = mono;
    colors_[CS::kPrompt].mono = mono;
    dialogColors_[DS::kButtonShadow].mono = screen::BackgroundOf(mono);
  }
}

void MessageBox::SetTitle(std::string_view title) {
  title_ = util::Cut(title, kBoxTitleMax);
}

void MessageBox::SetButtonPlacement(int8_t columnOffset, int8_t rowOffset, int8_t gap) {
  buttonColumnOffset_ = columnOffset;
  buttonRowOffset_ = rowOffset;
  buttonGap_ = gap;
}

// --- lines and buttons -------------------------------------------------------------------------

uint8_t MessageBox::LineColor() const {
  return colors_.Attr(CS::kPrompt, kit_.screen());
}

void MessageBox::AddLine(std::string_view text) {
  AddStyledLine(text, 0, 255, 255);
}

void MessageBox::AddCenteredLine(std::string_view text) {
  AddStyledLine(text, 1, 255, 255);
}

void MessageBox::AddColoredLine(std::string_view text, uint8_t color, uint8_t mono) {
  AddStyledLine(text, 0, color, mono);
}

void MessageBox::AddStyledLine(std::string_view text, uint8_t centered, uint8_t color,
                               uint8_t mono) {
  if (full_) return;
  MessageLine line;
  line.attr = kit_.screen().ColorOrMono(color, mono);
  if (line.attr == kUseTextColor) line.attr = LineColor();
  line.centered = centered;
  line.text.Assign(text);
  if (lines_.Append(&line)) return;
  line.text.Assign("Kein Speicher für weitere Einträge!"_cp);
  lines_.AppendAlways(&line);
  full_ = true;
}

void MessageBox::AddButton(std::string_view label, uint8_t isDefault, uint8_t command) {
  if (buttons_.size() >= kMaxButtons) return;
  buttons_.push_back(Button{util::Cut(label, kButtonLabelMax), isDefault, command, 0});
}

MessageLine MessageBox::Line(int32_t number) const {
  MessageLine line;
  lines_.Get(number, &line);
  return line;
}

int MessageBox::LongestLine() const {
  int longest = 0;
  for (int32_t i = lines_.firstIndex(); i <= lines_.lastIndex(); ++i)
    longest = std::max(longest, ShownLength(Line(i).text.Value()));
  return longest;
}

// --- preparing ---------------------------------------------------------------------------------

void MessageBox::Prepare() {
  tk::Screen& screen = kit_.screen();
  kit_.font().UseFontPointerGlyph();
  const int longest = LongestLine();
  if (buttons_.empty()) buttons_.push_back(Button{"   &Ok   ", 1, box_cmd::kOk, 0});
  // One default button: the first marked one, or the first of all.
  auto firstDefault = std::find_if(buttons_.begin(), buttons_.end(),
                                   [](const Button& b) { return b.isDefault == 1; });
  if (firstDefault == buttons_.end()) firstDefault = buttons_.begin();
  for (auto b = buttons_.begin(); b != buttons_.end(); ++b) b->isDefault = b == firstDefault;
  buttonWidth_ = 0;
  for (const Button& b : buttons_)
    buttonWidth_ = std::max(buttonWidth_, static_cast<int>(b.label.size()) - 1);

  layout_ = ComputeBoxLayout(longest, LineCount(), requestedVisible_, column_, row_, screen.Rows());
  dialog_ = screen::CreateDialogWindow(kit_, layout_.column, layout_.row, layout_.rightColumn,
                                       layout_.bottomRow, title_, colors_, dialogColors_,
                                       closeBox_ ? box_region::kCloseBox : 0);
  if (dialog_->status() == 0) {
    MapKeys();
    screen::SetMouseColors(screen, dialog_->commandMap(), colors_);
    if (layout_.scrollable) AddScrollBar();
    tk::Window& window = dialog_->window();
    window.AddHotSpot(box_region::kText, 1, kWindowMargin + 1, layout_.visibleLines,
                      layout_.textWidth);
    AddButtons();
  }
  kit_.font().RestorePointerGlyph();
  if (dialog_->status() != 0) {
    ReportFailure();
    return;
  }
  prepared_ = true;
}

void MessageBox::MapKeys() {
  tk::CommandMap& map = dialog_->commandMap();
  if (helpKey_) map.SetKey(pc::key::kF1, box_cmd::kHelpKey);
  map.SetKey(pc::key::kUp, box_cmd::kLineUp);
  map.SetKey(pc::key::kDown, box_cmd::kLineDown);
  map.SetKey(pc::key::kPgUp, box_cmd::kPageUp);
  map.SetKey(pc::key::kPgDn, box_cmd::kPageDown);
  map.SetKey(pc::key::kHome, box_cmd::kFirstPage);
  map.SetKey(pc::key::kEnd, box_cmd::kLastPage);
  map.SetKey(tk::mouse_key::kLeftClick, box_cmd::kClick);
  map.SetKey(pc::key::kSpace, box_cmd::kSpace);
  map.SetKey(pc::key::kEsc, tk::cmd::kCancel);
}

void MessageBox::AddScrollBar() {
  // The bar stands in the column right of the text area, inside the dialog, so that it moves
  // with the dialog when that is dragged.
  const int column = layout_.textRight + 1;
  const int visible = layout_.visibleLines;
  scrollBar_ = std::make_unique<tk::ScrollBar>(tk::ScrollBar::Orientation::kVertical,
                                               layout_.textTop, column, visible);
  tk::ScrollBarChars chars;
  chars.back = kit_.scrollArrows().up;
  chars.forward = kit_.scrollArrows().down;
  chars.track = 0xB1;   // ▒
  chars.slider = 0x12;  // ↕
  scrollBar_->SetChars(chars);
  scrollBar_->SetColors(colors_);
  scrollBar_->SetRange(1, LineCount());
  // The regions lie on the dialog, over the scroll-bar column, relative to its outer corner.
  tk::Window& window = dialog_->window();
  const int col = column - (layout_.column - 1);
  window.AddHotSpot(box_region::kScrollUp, 1, col);
  if (visible > 2) window.AddHotSpot(box_region::kScrollTrack, 2, col, visible - 2, 1);
  window.AddHotSpot(box_region::kScrollDown, visible, col);
}

void MessageBox::DrawScrollBar() {
  scrollBar_->SetValue(slider_);
  scrollBar_->Draw(kit_.screen());
}

void MessageBox::AddButtons() {
  std::vector<int> widths;
  for (const Button& b : buttons_) widths.push_back(LabelWidth(b.label));
  const std::vector<int> columns =
      ButtonColumns(layout_.Width(), widths, buttonGap_, buttonColumnOffset_);
  const int row = layout_.Height() - 1;
  int focus = -1;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const Button& b = buttons_[i];
    const int control =
        dialog_->AddPushButton(row, columns[i], widths[i], b.label, b.command, b.isDefault == 1);
    if (b.isDefault == 1) focus = control;
  }
  dialog_->Focus(focus);
}

void MessageBox::ReportFailure() {
  tk::Screen& screen = kit_.screen();
  const int initStatus = dialog_->status();
  const int rawError = dialog_->window().status();
  dialog_.reset();
  failed_ = true;
  screen.ResetWindow();
  screen.SetTextAttr(kFailureAttr);
  screen.ClearWindow();
  screen.WriteStdout("DIALTEXT ERROR!\r\n");
  screen.WriteStdout("InitStatus : " + std::to_string(initStatus) + "\r\n");
  screen.WriteStdout("RawError   : " + std::to_string(rawError) + "\n\r" + "\r\n");
}

// --- drawing -----------------------------------------------------------------------------------

void MessageBox::DrawLine(int32_t number) {
  const MessageLine line = Line(number);
  tk::Screen& screen = kit_.screen();
  const int row = layout_.textTop + (number - (position_ - layout_.visibleLines + 1));
  const uint8_t attr =
      line.attr == kUseTextColor ? colors_.Attr(CS::kWindowText, screen) : line.attr;
  const std::string text = ShownText(line.text.Value());
  screen.WriteRepeated(' ', layout_.textWidth, row, layout_.textLeft, attr);
  const int col = line.centered != 0
                      ? layout_.textLeft + (layout_.textWidth - static_cast<int>(text.size())) / 2
                      : layout_.textLeft + kTextPadding;
  screen.WriteAt(text, row, col, attr);
}

void MessageBox::DrawLines() {
  for (int32_t n = position_ - layout_.visibleLines + 1; n <= position_; ++n) DrawLine(n);
}

void MessageBox::Show() {
  if (failed_) return;
  if (!prepared_) Prepare();
  if (failed_) return;
  tk::Screen& screen = kit_.screen();
  if (!pointerHidden_) {
    screen.HideMouse();
    pointerHidden_ = true;
  }
  dialog_->Draw();
  position_ = layout_.visibleLines;
  if (layout_.scrollable) {
    slider_ = layout_.visibleLines;
    DrawScrollBar();
  }
  DrawLines();
}

// --- running -----------------------------------------------------------------------------------

void MessageBox::FollowWindow() {
  const tk::Rect in = dialog_->window().interior();
  layout_.MoveTo(in.left, in.top);
  if (scrollBar_ != nullptr)
    scrollBar_->MoveTo(layout_.textTop, layout_.textRight + 1, layout_.visibleLines);
}

bool MessageBox::OnClick(int32_t& position) {
  const tk::Rect in = dialog_->window().interior();
  if (in.left != layout_.column || in.top != layout_.row) {
    // The window was dragged: only the coordinates change.
    FollowWindow();
    return false;
  }
  switch (dialog_->ClickedRegion()) {
    case box_region::kScrollUp:
      --position;
      break;
    case box_region::kScrollDown:
      ++position;
      break;
    case box_region::kScrollTrack:
      position = TrackClickPosition(dialog_->commandMap().clickRow(), layout_, LineCount());
      break;
    case box_region::kCloseBox:
      kit_.screen().FlushMouseEvents();
      return true;
    default:
      break;
  }
  return false;
}

tk::Command MessageBox::Run() {
  if (failed_) return tk::cmd::kError;
  if (!prepared_ || !dialog_->window().drawn()) Show();
  if (failed_) return tk::cmd::kError;
  tk::Screen& screen = kit_.screen();
  const int visible = layout_.visibleLines;
  for (;;) {
    kit_.DiscardKeys();
    screen.ShowMouse();
    const tk::Command command = dialog_->Run();
    screen.HideMouse();
    int32_t position = position_;
    switch (command) {
      case box_cmd::kLineUp:
        --position;
        break;
      case box_cmd::kLineDown:
        ++position;
        break;
      case box_cmd::kPageUp:
        position -= visible;
        break;
      case box_cmd::kPageDown:
        position += visible;
        break;
      case box_cmd::kFirstPage:
        position = 1;
        break;
      case box_cmd::kLastPage:
        position = LineCount();
        break;
      case tk::cmd::kClick:
      case tk::cmd::kClickHeld:
      case box_cmd::kClick:
        if (OnClick(position)) return box_cmd::kOk;
        break;
      case box_cmd::kHelpKey:
        return box_cmd::kHelp;
      case tk::cmd::kSelect:
      case tk::cmd::kCancel:
      case tk::cmd::kError:
      case tk::cmd::kDone:
        return command;
      default:
        for (const Button& b : buttons_)
          if (b.command == command) return command;
        break;
    }
    position = std::clamp(position, static_cast<int32_t>(visible), std::max(LineCount(), 0));
    if (position == position_) continue;
    position_ = position;
    if (layout_.scrollable) {
      slider_ = SliderValue(position_, visible, LineCount());
      DrawScrollBar();
    }
    DrawLines();
  }
}

// --- painting, erasing, finishing --------------------------------------------------------------

void MessageBox::Paint() {
  tk::Screen& screen = kit_.screen();
  layout_ =
      ComputeBoxLayout(LongestLine(), LineCount(), requestedVisible_, column_, row_, screen.Rows());
  tk::Window frame(
      screen,
      tk::Rect{layout_.column + 1, layout_.row, layout_.rightColumn - 1, layout_.bottomRow - 2},
      colors_);
  frame.SetFrameChars(tk::kDoubleFrame);
  frame.SetHeader(title_);
  frame.Draw();
  frame.ClearInterior();
  position_ = layout_.visibleLines;
  DrawLines();
  frame.Abandon();
  screen.ResetWindow();
  painted_ = true;
}

void MessageBox::Erase() {
  if (painted_ || dialog_ == nullptr) return;
  dialog_->Erase();
}

void MessageBox::Done() {
  lines_.Done();
  if (!painted_) {
    if (dialog_ != nullptr) {
      dialog_->commandMap().ResetLastCommand();
      dialog_->Erase();
    }
    scrollBar_.reset();
    dialog_.reset();
    if (pointerHidden_) kit_.screen().ShowMouse();
    pointerHidden_ = false;
  }
  prepared_ = false;
}

}  // namespace vk::dialogs
