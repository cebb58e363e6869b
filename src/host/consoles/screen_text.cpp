#include "host/consoles/screen_text.h"

#include <cstdio>

#include "codepage/cp437.h"

namespace vk::host {
namespace {

std::string TrimEnd(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

const char* ShapeName(pc::CursorShape shape) {
  switch (shape) {
    case pc::CursorShape::kHidden:
      return "hidden";
    case pc::CursorShape::kNormal:
      return "normal";
    case pc::CursorShape::kBlock:
      return "block";
  }
  return "?";
}

}  // namespace

std::string TextAt(const pc::Video& video, int row, int col, int count) {
  std::string out;
  for (int c = col; c < col + count; ++c)
    codepage::AppendUtf8(out, codepage::Cp437ToUnicode(video.At(row - 1, c - 1).ch));
  return out;
}

std::string RowText(const pc::Video& video, int row) {
  return TextAt(video, row, 1, video.columns());
}

bool ScreenContains(const pc::Video& video, std::string_view utf8) {
  for (int row = 1; row <= video.rows(); ++row)
    if (RowText(video, row).find(utf8) != std::string::npos) return true;
  return false;
}

std::string ScreenDump(const pc::Video& video) {
  std::string out;
  char prefix[16];
  for (int row = 1; row <= video.rows(); ++row) {
    std::snprintf(prefix, sizeof prefix, "%2d|", row);
    out += prefix;
    out += TrimEnd(RowText(video, row));
    out += '\n';
  }
  char cursor[64];
  std::snprintf(cursor, sizeof cursor, "cursor row %d col %d (%s)\n", video.cursorRow() + 1,
                video.cursorColumn() + 1, ShapeName(video.cursorShape()));
  out += cursor;
  return out;
}

uint8_t AttrAt(const pc::Video& video, int row, int col) {
  return video.At(row - 1, col - 1).attr;
}

uint8_t CharAt(const pc::Video& video, int row, int col) {
  return video.At(row - 1, col - 1).ch;
}

std::string PlainScreenText(const pc::Video& video) {
  int last = video.cursorRow();
  for (int row = video.rows(); row > last; --row) {
    if (!TrimEnd(RowText(video, row)).empty()) {
      last = row;
      break;
    }
  }
  std::string out;
  for (int row = 1; row <= last; ++row) {
    out += TrimEnd(RowText(video, row));
    out += '\n';
  }
  return out;
}

}  // namespace vk::host
