// A window: a rectangle of the screen with an optional frame, a header (and footer) text in the
// frame, an optional shadow, frame decorations and mouse regions. Drawing saves what lies
// beneath and erasing puts it back, so windows closed in the reverse order of opening leave the
// screen exactly as it was. With a stage delay the window grows from its centre when drawn and
// shrinks when erased, pausing the delay after each stage.
//
// Coordinates are the screen's, 1-based. A framed window's outer rectangle is its interior
// grown by one cell; a frameless window's outer rectangle is its interior. The shadow lies two
// columns right of and one row below the outer rectangle: its cells keep their characters and
// take the shadow attribute.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/video.h"
#include "toolkit/color_set.h"
#include "toolkit/frame.h"
#include "toolkit/mouse_pointer.h"
#include "toolkit/rect.h"

namespace vk::tk {

class Screen;

enum class Align : uint8_t { kLeft, kCenter, kRight };

// A point given relative to one corner of the window's outer rectangle, so that it stays in
// place on that corner when the window is resized. Offsets count down and to the right
// (a point on the right edge has col 0, one cell left of it col -1).
struct Anchor {
  enum Corner : uint8_t { kTopLeft, kTopRight, kBottomLeft, kBottomRight };
  Corner corner = kTopLeft;
  int row = 0;
  int col = 0;
};

// Mouse regions with these codes move and resize their window when the left button drags them
// (in the components that take input in the window: dialogs, menus and the program's own loops
// that call TrackMove/TrackResize).
constexpr int kDragRegion = 7;
constexpr int kResizeRegion = 8;

// Window status: why a window cannot be drawn.
enum WindowStatus : int {
  kWindowOk = 0,
  kWindowBadCoordinates = 1,  // the outer rectangle does not lie on the screen
};

class Window {
 public:
  static constexpr int kTrackPollMs = 10;

  Window(Screen& screen, Rect interior, const ColorSet& colors, bool framed = true);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  // A window still on the screen is erased (without the shrinking effect).
  ~Window();

  Screen& screen() { return screen_; }
  int status() const { return status_; }
  bool drawn() const { return drawn_; }
  Rect interior() const { return interior_; }
  Rect outer() const { return framed_ ? interior_.Grown(1) : interior_; }
  bool framed() const { return framed_; }
  ColorSet& colors() { return colors_; }
  const ColorSet& colors() const { return colors_; }
  uint8_t Attr(ColorSet::Role role) const;

  // --- appearance (set before Draw; Redraw shows a change on a drawn window) ---------------
  void SetFrameChars(const FrameChars& chars) { frameChars_ = chars; }
  const FrameChars& frameChars() const { return frameChars_; }
  void SetHeader(std::string text, Align align = Align::kCenter);
  void SetFooter(std::string text, Align align = Align::kCenter);
  const std::string& header() const { return header_.text; }
  void SetShadow(bool on) { shadow_ = on; }
  bool shadow() const { return shadow_; }
  // Opening effect: 0 = none.
  void SetStageDelay(int ms) { stageDelayMs_ = ms; }
  int stageDelay() const { return stageDelayMs_; }
  // The number of stages of the opening effect for this window's size.
  int Stages() const;
  // A text drawn on the frame (or anywhere in the window) each time the window is drawn.
  void AddDecoration(std::string text, Anchor at, ColorSet::Role role);

  // --- mouse regions ---------------------------------------------------------------------------
  // A region spans the cells from `from` to `to`; its code is what HitTest reports.
  void AddHotSpot(int code, Anchor from, Anchor to);
  // A region relative to the outer rectangle's top-left corner (0-based offsets).
  void AddHotSpot(int code, int row, int col, int height = 1, int width = 1);
  void ClearHotSpots() { hotSpots_.clear(); }
  // The code of the first region added that holds the cell, 0 for none.
  int HitTest(int row, int col) const;
  // The screen rectangle a region covers at the window's current place (empty for an unknown
  // code).
  Rect HotSpotRect(int code) const;

  // --- moving and resizing ---------------------------------------------------------------------
  // The outer rectangle stays within `limits` when moved or resized (default: the screen).
  void SetMoveLimits(Rect limits);
  // The interior's smallest and largest size when resized.
  void SetResizeLimits(int minColumns, int minRows, int maxColumns, int maxRows);
  // Moves the outer rectangle's top-left corner (clamped to the limits); the window's picture
  // moves with it. True when it moved.
  bool MoveTo(int left, int top);
  // Gives the outer rectangle a new size, keeping its top-left corner (clamped to the limits).
  // A drawn window is drawn again empty; its owner fills it. True when the size changed.
  bool Resize(int width, int height);
  // Follow the mouse while its left button is held, moving the window by the cell it was
  // pressed on, or resizing it by its bottom-right corner. True when anything changed.
  bool TrackMove(const PointerStyle& pointer, int pressRow, int pressCol);
  bool TrackResize(const PointerStyle& pointer, int pressRow, int pressCol);

  // --- drawing -----------------------------------------------------------------------------------
  // Saves what lies beneath, then draws frame, empty interior, texts, decorations and shadow.
  void Draw();
  // Draws frame, header, footer and decorations again (the interior is left alone).
  void RedrawFrame();
  void ClearInterior();
  // Restores what lay beneath.
  void Erase();
  // Leaves the window's picture on the screen for good: what lay beneath is forgotten and
  // nothing is restored later, also not when the window is destroyed.
  void Abandon() {
    drawn_ = false;
    saved_.clear();
  }

 private:
  struct Text {
    std::string text;
    Align align = Align::kCenter;
  };
  struct Decoration {
    std::string text;
    Anchor at;
    ColorSet::Role role;
  };
  struct HotSpot {
    int code;
    Anchor from, to;
  };

  bool Fits(Rect outerRect) const;
  Rect SavedArea() const;
  void SaveUnder();
  void RestoreUnder();
  void DrawBox(Rect box);
  void DrawFrameLines(Rect box);
  void DrawEdgeText(const Text& text, int row);
  void DrawShadow();
  void PaintFull();
  Rect StageRect(int stage, int stages) const;
  void Pause();
  void Place(Rect newOuter);
  Rect Limits() const;
  void ResolveAnchor(const Anchor& a, int& row, int& col) const;
  // Follows the left button until it is released, calling `step` with each new position.
  template <typename Step>
  bool Track(uint8_t pointerChar, const PointerStyle& pointer, Step step);

  Screen& screen_;
  Rect interior_;
  ColorSet colors_;
  bool framed_;
  FrameChars frameChars_ = kSingleFrame;
  Text header_;
  Text footer_;
  bool shadow_ = false;
  int stageDelayMs_ = 0;
  std::vector<Decoration> decorations_;
  std::vector<HotSpot> hotSpots_;
  bool haveLimits_ = false;
  Rect limits_;
  int minColumns_ = 1, minRows_ = 1, maxColumns_ = 1000, maxRows_ = 1000;
  int status_ = kWindowOk;
  bool drawn_ = false;
  Rect savedArea_;
  std::vector<pc::Cell> saved_;
};

}  // namespace vk::tk
