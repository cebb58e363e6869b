/*
 * Drives a real terminal as the PC's screen, keyboard, mouse and bell. Open gathers what the
 * terminal can do and Enter switches it to raw mode; Restore undoes that, and the destructor,
 * Finish, Exit and HangUp all go through it. Drawing flows from Present, which drops unchanged or
 * too early frames, to Render and Write. Input flows from PumpInput through ReadInput and the key
 * decoder into the keyboard and mouse. The window-change handler and ReadInput meet at the wake
 * pipe, so a resize is noticed while waiting for keys.
 */
#include "host/terminal/terminal_console.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>

#include "host/consoles/date_time.h"
#include "host/terminal/final_screen.h"
#include "host/terminal/terminal_signals.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"

namespace vk::host {
namespace {

constexpr uint64_t kFrameMs = 16;       // about 60 frames a second
constexpr uint64_t kBellGapMs = 100;    // at most one bell in this time
constexpr uint64_t kEscapeWaitMs = 40;  // how long an ESC waits for the rest of its sequence

// Mouse reports: buttons (1000), motion with a button (1002), all motion (1003), SGR (1006).
constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";

// xterm sends Alt+letter as an 8-bit character ("ó" for Alt+S) unless its meta key sends
// escape (mode 1036): the mode is saved, switched on, and given back as it was at the end.
// Terminals without the mode ignore all three.
constexpr std::string_view kMetaEscapeOn = "\x1b[?1036s\x1b[?1036h";
constexpr std::string_view kMetaEscapeBack = "\x1b[?1036r";

// Whether the user's locale has the terminal take UTF-8; wcwidth follows it from here on.
bool Utf8Locale() {
  // A program starts in the "C" locale whatever the environment says. Without this call
  // nl_langinfo would not report the user's character set.
  std::setlocale(LC_CTYPE, "");
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

int TerminalWidth(char32_t codePoint) {
  return wcwidth(static_cast<wchar_t>(codePoint));
}

}  // namespace

pc::Adapter ChooseAdapter(std::optional<pc::Adapter> forced, int termRows, int colors) {
  if (forced) return *forced;
  // Colours are judged before rows: 50 rows with 2 colours still give an MDA.
  if (colors < 8) return pc::Adapter::kMda;
  return termRows >= 28 ? pc::Adapter::kVga : pc::Adapter::kEga;
}

ColorDepth ChooseDepth(int colors, const char* colorterm, bool xterm) {
  if (colorterm != nullptr &&
      (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
    return ColorDepth::kTrueColor;
  // With colors = 8 a real xterm gets k256 here, while another terminal falls through to k8; 88
  // colours give k16.
  if (colors >= 256 || (xterm && colors >= 8)) return ColorDepth::k256;
  if (colors >= 16) return ColorDepth::k16;
  if (colors >= 8) return ColorDepth::k8;
  return ColorDepth::kNone;
}

GlyphFamilies ChooseGlyphFamilies(bool utf8, std::string_view term, bool xterm,
                                  int (*width)(char32_t)) {
  GlyphFamilies families;
  if (!utf8) return families;
  if (term == "linux") {
    Add(families, GlyphFamily::kHalfBlocks);
  } else {
    families = AllGlyphFamilies();
    if (xterm) families.reset(static_cast<std::size_t>(GlyphFamily::kSextants));
  }
  // One unsuitable character removes its whole family. wcwidth gives 2 for a wide character and -1
  // for one the locale cannot print; either fails the test, as a cell of the DOS screen must take
  // exactly one column.
  for (int f = 0; f < kGlyphFamilyCount; ++f) {
    const auto family = static_cast<GlyphFamily>(f);
    if (!Has(families, family)) continue;
    for (char32_t member : FamilyMembers(family)) {
      if (width(member) != 1) {
        families.reset(static_cast<std::size_t>(f));
        break;
      }
    }
  }
  return families;
}

std::unique_ptr<TerminalConsole> TerminalConsole::Open(std::optional<pc::Adapter> adapter) {
  // Both ends are needed: keys and mouse reports are read from standard input, the size and the
  // picture go through standard output.
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) return nullptr;
  std::optional<Terminfo> terminfo = Terminfo::Load("");
  if (!terminfo) terminfo = Terminfo::Load("xterm-256color");  // an unknown TERM
  if (!terminfo) return nullptr;
  const bool xterm =
      std::getenv("XTERM_VERSION") != nullptr && terminfo->name().starts_with("xterm");
  ColorDepth depth = ChooseDepth(terminfo->colors(), std::getenv("COLORTERM"), xterm);
  const char* term = std::getenv("TERM");
  // Arguments are evaluated before the function body runs, so Utf8Locale has set the locale by the
  // time TerminalWidth is first called.
  const GlyphFamilies families =
      ChooseGlyphFamilies(Utf8Locale(), term != nullptr ? term : "",
                          std::getenv("XTERM_VERSION") != nullptr, TerminalWidth);
  std::unique_ptr<TerminalConsole> console(
      new TerminalConsole(std::move(*terminfo), depth, families));
  // On failure active_ is still false, so the destructor sends nothing to the terminal and just
  // closes the pipe ends that were opened.
  if (!console->Enter(adapter)) return nullptr;
  return console;
}

// The renderer gets the member terminfo_, as the parameter has been moved from by then. This
// relies on terminfo_ being declared before renderer_ in the class.
TerminalConsole::TerminalConsole(Terminfo terminfo, ColorDepth depth, const GlyphFamilies& families)
    : terminfo_(std::move(terminfo)),
      depth_(depth),
      families_(families),
      renderer_(terminfo_, depth, families),
      start_(std::chrono::steady_clock::now()) {}

TerminalConsole::~TerminalConsole() {
  // Comes before the pipe is closed: until Restore has disarmed the signals, the window-change
  // handler may still write to wake_[1].
  Restore();
  for (int fd : wake_)
    if (fd >= 0) close(fd);
}

bool TerminalConsole::Enter(std::optional<pc::Adapter> adapter) {
  if (tcgetattr(in_, &saved_) != 0) return false;
  // Non-blocking at both ends: TakeResize reads until the pipe is empty without getting stuck, and
  // a full pipe cannot stall the signal handler.
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  ReadSize();
  adapter_ = ChooseAdapter(adapter, termRows_, terminfo_.colors());
  mouse_ = terminfo_.hasMouse();

  // Built before anything is changed, because the signal handlers need a finished copy. Normal
  // endings and signals send the same bytes; a new mode switched on below needs its counterpart
  // here.
  restoreBytes_.clear();
  if (mouse_) restoreBytes_ += kMouseOff;
  restoreBytes_ += kMetaEscapeBack;
  restoreBytes_ += terminfo_.reset;
  restoreBytes_ += terminfo_.resetCursorStyle;
  restoreBytes_ += terminfo_.showCursor;
  restoreBytes_ += terminfo_.wrapOn;
  restoreBytes_ += terminfo_.leaveAlternate;
  // Armed before the first mode change, so that no signal can find the terminal altered with
  // nothing prepared to put it back.
  if (!ArmTerminalSignals(out_, saved_, restoreBytes_, wake_[1])) return false;

  termios raw = saved_;
  // Clearing ICRNL keeps Enter (CR) apart from Ctrl+J (LF), clearing IXON lets Ctrl+S and Ctrl+Q
  // through, and clearing ISTRIP keeps the eighth bit that UTF-8 needs. Without ISIG, Ctrl+C
  // arrives as a byte.
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag = (raw.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(in_, TCSAFLUSH, &raw) != 0) {
    DisarmTerminalSignals();
    return false;
  }
  active_ = true;
  std::string enter(kMetaEscapeOn);
  enter += terminfo_.enterAlternate;
  enter += terminfo_.wrapOff;
  enter += terminfo_.hideCursor;
  if (mouse_) enter += kMouseOn;
  Write(enter);
  return true;
}

void TerminalConsole::Restore() {
  if (!active_) return;
  // Cleared first, so a later call, such as the destructor's after Finish, does nothing, and
  // Render draws no more.
  active_ = false;
  Write(restoreBytes_);
  // TCSAFLUSH also drops what was typed and not read, so it does not reach the shell.
  tcsetattr(in_, TCSAFLUSH, &saved_);
  // Last, so a signal during the steps above still finds the handlers and the saved modes in
  // place.
  DisarmTerminalSignals();
}

void TerminalConsole::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(out_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Output that would block is waited for, up to 100 ms at a time, instead of retrying in a
      // busy loop.
      pollfd p{out_, POLLOUT, 0};
      poll(&p, 1, 100);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;  // the terminal is gone; a hang-up follows
    }
  }
}

void TerminalConsole::ReadSize() {
  winsize size{};
  // If the size is unknown or zero the previous one stays, at first 25 rows by 80 columns.
  if (ioctl(out_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    termRows_ = size.ws_row;
    termCols_ = size.ws_col;
  }
}

// Empties the pipe, so several size changes in a row cost one redraw.
bool TerminalConsole::TakeResize() {
  char buffer[64];
  bool resized = false;
  while (read(wake_[0], buffer, sizeof buffer) > 0) resized = true;
  if (!resized) return false;
  ReadSize();
  renderer_.Invalidate();
  return true;
}

uint64_t TerminalConsole::TickMs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - start_)
                                   .count());
}

void TerminalConsole::Render() {
  if (video_ == nullptr || pointer_ == nullptr || !active_) return;
  Write(renderer_.Render(*video_, *pointer_, termRows_, termCols_, mouseUsed_));
  lastFrameMs_ = TickMs();
  shownVideo_ = video_->generation();
  shownMouse_ = pointer_->generation();
  rendered_ = true;
  framePending_ = false;
}

void TerminalConsole::Present(const pc::Video& video, const pc::Mouse& mouse, bool force) {
  bool resized = TakeResize();
  bool changed = resized || !rendered_ || video_ != &video || pointer_ != &mouse ||
                 video.generation() != shownVideo_ || mouse.generation() != shownMouse_;
  // Kept even when no frame is drawn: ReadInput and SleepMs call Render later without arguments,
  // so both objects must live as long as the console may draw.
  video_ = &video;
  pointer_ = &mouse;
  if (!changed) return;
  // Last frame at 100 ms, now 110: 10 < 16, so the frame is held back. The shown generations stay
  // as they were, so the next Present still sees a change. `force` lifts this limit but not the
  // check for changes.
  if (!force && !resized && TickMs() - lastFrameMs_ < kFrameMs) {
    framePending_ = true;
    return;
  }
  Render();
}

bool TerminalConsole::ReadInput(pc::Keyboard& keyboard, pc::Mouse& mouse, int timeoutMs) {
  // Shortens the wait to what is left of the 40 ms: bytes held for 15 ms leave 25, even if the
  // caller would wait 100 ms or forever.
  if (decoder_.Pending()) {
    uint64_t held = TickMs() - heldSinceMs_;
    int left = held >= kEscapeWaitMs ? 0 : static_cast<int>(kEscapeWaitMs - held);
    timeoutMs = timeoutMs < 0 ? left : std::min(timeoutMs, left);
  }
  pollfd fds[2] = {{in_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
  int ready = poll(fds, 2, timeoutMs);
  // A window-size signal interrupts poll with EINTR; its byte stays in the pipe and is handled on
  // the next call.
  if (ready < 0 && errno != EINTR) HangUp();

  if (ready > 0 && (fds[1].revents & POLLIN) != 0 && TakeResize()) Render();

  std::vector<InputEvent> events;
  if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
    char buffer[4096];
    ssize_t n = read(in_, buffer, sizeof buffer);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) HangUp();
    if (n > 0) {
      bool wasHeld = decoder_.Pending();
      events = decoder_.Feed(std::string_view(buffer, static_cast<size_t>(n)));
      // The clock starts when bytes are first held; more bytes of an unfinished sequence do not
      // extend the wait.
      if (decoder_.Pending() && !wasHeld) heldSinceMs_ = TickMs();
    }
  } else if (decoder_.Pending() && TickMs() - heldSinceMs_ >= kEscapeWaitMs) {
    // Reached only when no input was ready, so a late remainder still joins its sequence.
    events = decoder_.Timeout();
  }

  for (const InputEvent& event : events) {
    if (event.kind == InputEvent::Kind::kKey) {
      keyboard.Push(event.key);
    } else {
      mouse.Report(event.mouse);
      mouseUsed_ = true;
    }
  }
  return !events.empty();
}

void TerminalConsole::PumpInput(pc::Keyboard& keyboard, pc::Mouse& mouse, int waitMs) {
  if (waitMs < 0) {
    while (!ReadInput(keyboard, mouse, -1)) {
    }
    return;
  }
  // A fixed deadline keeps wake-ups without an event from lengthening the wait: of 50 ms, a resize
  // after 20 leaves 30. With waitMs 0 the input is looked at once.
  uint64_t deadline = TickMs() + static_cast<uint64_t>(waitMs);
  for (;;) {
    uint64_t now = TickMs();
    int left = now >= deadline ? 0 : static_cast<int>(deadline - now);
    if (ReadInput(keyboard, mouse, left) || left == 0) return;
  }
}

void TerminalConsole::SleepMs(int ms) {
  if (ms <= 0) return;
  // A frame held back by the rate limit would otherwise stay unseen through the whole delay.
  if (framePending_ && static_cast<uint64_t>(ms) >= kFrameMs) Render();
  timespec delay{ms / 1000, static_cast<long>(ms % 1000) * 1'000'000L};
  // nanosleep stores the unslept rest in `delay`, so an interrupted sleep goes on instead of
  // starting over.
  while (nanosleep(&delay, &delay) != 0 && errno == EINTR) {
  }
}

pc::DateTime TerminalConsole::Now() {
  return LocalNow();
}

void TerminalConsole::Tone(int hz) {
  if (hz <= 0) return;
  uint64_t now = TickMs();
  // bellRang_ lets the first bell sound even within 100 ms of the start, when lastBellMs_ is still
  // 0.
  if (bellRang_ && now - lastBellMs_ < kBellGapMs) return;
  Write(terminfo_.beep.empty() ? std::string_view("\a") : std::string_view(terminfo_.beep));
  lastBellMs_ = now;
  bellRang_ = true;
}

void TerminalConsole::Finish(const pc::Video& video) {
  // Without an alternate screen the DOS screen was drawn over the shell's own: it is replaced
  // by the final one, not printed a second time below it.
  const bool sameScreen = terminfo_.enterAlternate.empty();
  // Must precede the output below, which would otherwise land on the alternate screen and vanish
  // with it.
  Restore();
  std::string bytes;
  if (sameScreen) bytes = terminfo_.reset + terminfo_.clearScreen;
  bytes += FinalScreenBytes(video, terminfo_, depth_, families_);
  Write(bytes);
  if (afterFinish_) afterFinish_();
}

void TerminalConsole::Exit(int code) {
  // std::exit does not unwind the stack, so a destructor there would not run.
  Restore();
  std::exit(code);
}

void TerminalConsole::HangUp() {
  // The terminal went away: end as a hang-up would, with the terminal modes put back.
  Restore();
  // Restore has reinstated the earlier handler, which may ignore SIGHUP; the default action ends
  // the process. Should raise return because the signal is blocked, _Exit gives the shell's code
  // for it, 128 + 1.
  signal(SIGHUP, SIG_DFL);
  raise(SIGHUP);
  std::_Exit(129);
}

}  // namespace vk::host
