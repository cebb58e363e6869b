// The terminal's description from the terminfo database (through ncurses): the control strings
// the terminal console sends and the number of colours. Loaded once; every string is ready to
// send (padding removed), and an absent capability is an empty string.
#pragma once

#include <optional>
#include <string>

namespace vk::host {

class Terminfo {
 public:
  // The description of `term` (empty: $TERM). Nothing when the database does not know it.
  static std::optional<Terminfo> Load(const std::string& term);

  const std::string& name() const { return name_; }
  int colors() const { return colors_; }
  bool hasMouse() const { return hasMouse_; }  // the description names a mouse report

  std::string MoveTo(int row, int col) const;  // 0-based
  std::string Foreground(int color) const;
  std::string Background(int color) const;
  // The cursor style (DECSCUSR) where the terminal has it: 1 block, 3 underline.
  std::string CursorStyle(int style) const;
  // The cursor moved up or right by `count` cells from where it stands.
  std::string CursorUp(int count) const;
  std::string CursorRight(int count) const;

  // Fixed strings.
  std::string enterAlternate, leaveAlternate;  // smcup, rmcup
  std::string hideCursor, showCursor;          // civis, cnorm
  std::string resetCursorStyle;                // Se
  std::string clearScreen;                     // clear
  std::string wrapOff, wrapOn;                 // rmam, smam
  std::string reset, bold, underline, reverse, blink;
  std::string beep;

 private:
  std::string name_;
  int colors_ = 0;
  bool hasMouse_ = false;
  std::string cup_, setaf_, setab_, ss_, cuu_, cuf_;
};

}  // namespace vk::host
