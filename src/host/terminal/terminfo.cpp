#include "host/terminal/terminfo.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

// ncurses' terminfo header defines a macro for every capability name; it comes last.
#include <curses.h>
#include <term.h>

namespace vk::host {
namespace {

// Drops the padding requests ($<5>, $<2*/>) that only matter to real serial terminals.
std::string WithoutPadding(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '<') {
      std::size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        i = close;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

std::string Capability(const char* cap) {
  char* value = tigetstr(cap);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return WithoutPadding(value);
}

std::string Expand(const std::string& format, int a, int b = 0) {
  if (format.empty()) return {};
  char* out = tiparm(format.c_str(), a, b);
  return out == nullptr ? std::string() : WithoutPadding(out);
}

}  // namespace

std::optional<Terminfo> Terminfo::Load(const std::string& term) {
  std::string name = term;
  if (name.empty()) {
    const char* env = std::getenv("TERM");
    name = env != nullptr ? env : "";
  }
  if (name.empty()) return std::nullopt;
  int error = 0;
  // A description loaded before is of no more use (everything is copied out of it below):
  // setupterm makes a new one and leaves the old one to be freed.
  if (cur_term != nullptr) del_curterm(cur_term);
  // No file descriptor: the size comes from the console itself, and nothing is written here.
  if (setupterm(name.c_str(), -1, &error) != OK) return std::nullopt;

  Terminfo t;
  t.name_ = name;
  t.colors_ = std::max(tigetnum("colors"), 0);
  t.hasMouse_ = !Capability("kmous").empty();
  t.cup_ = Capability("cup");
  t.setaf_ = Capability("setaf");
  t.setab_ = Capability("setab");
  t.ss_ = Capability("Ss");
  t.cuu_ = Capability("cuu");
  t.cuf_ = Capability("cuf");
  t.enterAlternate = Capability("smcup");
  t.leaveAlternate = Capability("rmcup");
  t.hideCursor = Capability("civis");
  t.showCursor = Capability("cnorm");
  t.resetCursorStyle = Capability("Se");
  t.clearScreen = Capability("clear");
  t.wrapOff = Capability("rmam");
  t.wrapOn = Capability("smam");
  t.reset = Capability("sgr0");
  t.bold = Capability("bold");
  t.underline = Capability("smul");
  t.reverse = Capability("rev");
  t.blink = Capability("blink");
  t.beep = Capability("bel");
  if (t.cup_.empty()) return std::nullopt;  // a terminal that cannot place the cursor
  return t;
}

std::string Terminfo::MoveTo(int row, int col) const {
  return Expand(cup_, row, col);
}
std::string Terminfo::Foreground(int color) const {
  return Expand(setaf_, color);
}
std::string Terminfo::Background(int color) const {
  return Expand(setab_, color);
}
std::string Terminfo::CursorStyle(int style) const {
  return Expand(ss_, style);
}
std::string Terminfo::CursorUp(int count) const {
  return count > 0 ? Expand(cuu_, count) : std::string();
}
std::string Terminfo::CursorRight(int count) const {
  return count > 0 ? Expand(cuf_, count) : std::string();
}

}  // namespace vk::host
