#include "run/tree_scanner.h"

#include <algorithm>

#include "pc/cp437.h"
#include "pc/dos/dos.h"
#include "screen/colors.h"
#include "screen/window_helpers.h"
#include "util/drives.h"
#include "util/shorten_path.h"
#include "util/text.h"

namespace vk::run {

namespace {

// The progress window and its line.
constexpr int kProgressLeft = 20;
constexpr int kProgressTop = 10;
constexpr int kProgressRight = 61;
constexpr int kProgressBottom = 14;
constexpr int kProgressRow = 12;
constexpr int kProgressBlankCol = 22;
constexpr int kProgressBlanks = 38;
constexpr int kProgressPathMax = 37;
constexpr int kProgressCenter = 41;

}  // namespace

TreeScanner::TreeScanner(screen::WindowKit& kit)
    : kit_(kit), screen_(kit.screen()), tree_(kit.screen().pc()) {}

void TreeScanner::Init(int left, int top, int right, int bottom, char drive) {
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
  drive_ = static_cast<char>(pc::UpperCp437(static_cast<uint8_t>(drive)));
  cursor_ = 1;
  selected_ = 1;
  built_ = false;
  prepared_ = false;
  scanMode_ = kScanAllDirectories;
  screen::CopyDefaultColors(colors_);
  colors_[kTreeLinePair] = tk::ColorPair{0x30, 0x70};
  colors_[kTreeCurrentPair] = tk::ColorPair{0x3E, 0x0F};
  colors_[kTreeHighlightPair] = tk::ColorPair{0xE0, 0xF0};
  colors_[kTreeCurrentHighlightPair] = tk::ColorPair{0xE5, 0xF0};
  colors_[kTreeNamePair] = tk::ColorPair{0x3F, 0x70};
}

void TreeScanner::SetScanMode(uint8_t mode) {
  scanMode_ = mode;
}

uint8_t TreeScanner::Attr(tk::ColorSet::Role role) const {
  return colors_.Attr(role, screen_);
}

void TreeScanner::Build() {
  if (built_) return;
  screen_.HideCursor();
  kit_.font().UseFontPointerGlyph();
  currentDirectory_ = screen_.pc().dos().CurrentDirectory(drive_);
  screen_.pc().dos().ClearError();
  ScanDrive();
  built_ = true;
  kit_.font().RestorePointerGlyph();
}

void TreeScanner::ScanDrive() {
  dos::Dos& dos = screen_.pc().dos();
  tree_.Init(kTreeRecordSize, 1);
  paths_.clear();
  lines_.clear();
  levels_.clear();

  const int stageDelay = kit_.stageDelayMs();
  kit_.SetStageDelay(0);
  const std::string title = " ... scanne Laufwerk "_cp + drive_ + ": ";
  auto window = screen::OpenPlainWindow(kit_, kProgressLeft, kProgressTop, kProgressRight,
                                        kProgressBottom, title, colors_);
  kit_.SetStageDelay(stageDelay);
  screen_.HideCursor();

  dos.ClearError();
  const std::string root = std::string(1, drive_) + ":\\";
  buffer_ = TreeRecord{};
  buffer_.name.Assign(root);
  buffer_.path.Assign(root);
  row_ = 0;
  maxLevel_ = 0;
  maxRow_ = 0;
  if (tree_.Append(&buffer_)) {
    paths_.push_back(root);
    lines_.push_back(0);
    levels_.push_back(0);
  }

  if (util::DriveReady(dos, drive_)) {
    level_ = 1;
    previousLevel_ = 0;
    // Only mode 0 leaves out directories with an extension.
    pattern_ = scanMode_ == kScanDirectoriesWithoutExtension ? "\\*." : "\\*.*";
    Walk(std::string(1, drive_) + ":");
  }
  dos.ClearError();
  if (window) window->Erase();
}

void TreeScanner::Walk(const std::string& directory) {
  dos::Dos& dos = screen_.pc().dos();
  dos::FindRecord entry;
  // Only directories matter here; the search for them passes over files without looking at
  // each (what it hands out is what a search with the directory attribute gives, files left
  // out).
  bool found = dos.FindFirstDirectory(directory + pattern_, dos::attr::kDirectory, entry);
  while (found) {
    if ((entry.attr & dos::attr::kDirectory) != 0 && entry.name != "." && entry.name != "..") {
      std::string path = directory + "\\" + entry.name;
      if (previousLevel_ >= level_) ++row_;
      buffer_.row = static_cast<uint8_t>(row_);
      buffer_.level = static_cast<uint8_t>(level_);
      buffer_.name.Assign(entry.name);
      buffer_.path.Assign(path);
      ShowProgress(path);
      if (tree_.Append(&buffer_)) {
        paths_.push_back(path);
        lines_.push_back(row_);
        levels_.push_back(level_);
      }
      maxLevel_ = std::max(maxLevel_, level_);
      maxRow_ = std::max(maxRow_, row_);
      previousLevel_ = level_;
      ++level_;
      Walk(path);
    }
    found = dos.FindNext(entry);
  }
  dos.ClearError();
  if (level_ > 1) --level_;
}

void TreeScanner::ShowProgress(const std::string& path) {
  // Every directory is shown; the terminal's frame limit decides what reaches the screen.
  const uint8_t attr = Attr(kTreeLinePair);
  screen_.WriteRepeated(' ', kProgressBlanks, kProgressRow, kProgressBlankCol, attr);
  const std::string shown = util::ShortenPath(path, kProgressPathMax);
  screen_.WriteAt(shown, kProgressRow, kProgressCenter - static_cast<int>(shown.size()) / 2, attr);
  screen_.pc().Present(false);
}

TreeRecord TreeScanner::Record(int32_t index) const {
  TreeRecord record;
  tree_.Get(index, &record);
  return record;
}

const std::string& TreeScanner::FullPath(int32_t index) const {
  return paths_[static_cast<std::size_t>(index - 1)];
}

int32_t TreeScanner::LineOf(int32_t index) const {
  return lines_[static_cast<std::size_t>(index - 1)];
}

int32_t TreeScanner::LevelOf(int32_t index) const {
  return levels_[static_cast<std::size_t>(index - 1)];
}

std::string TreeScanner::NextDirectory() {
  if (!prepared_) PrepareView();
  screen_.HideCursor();
  std::string result;
  if (cursor_ <= tree_.lastIndex()) {
    selected_ = cursor_;
    BringIntoView();
    RedrawView();
    result = util::StripPathEnd(FullPath(selected_));
    ++cursor_;
  }
  screen_.ResetWindow();
  return result;
}

void TreeScanner::Done() {
  ReleaseView();
  tree_.Done();
  paths_.clear();
  paths_.shrink_to_fit();
  lines_.clear();
  lines_.shrink_to_fit();
  levels_.clear();
  levels_.shrink_to_fit();
}

}  // namespace vk::run
