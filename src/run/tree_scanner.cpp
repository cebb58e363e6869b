#include "run/tree_scanner.h"

#include <algorithm>

#include "codepage/cp437.h"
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
  drive_ = static_cast<char>(codepage::UpperCp437(static_cast<uint8_t>(drive)));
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
  parents_.clear();
  lines_.clear();
  levels_.clear();
  handles_.clear();
  orphans_.clear();
  pathEnds_.clear();
  pathIndex_.clear();
  currentFound_ = 0;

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
  row_ = 0;
  maxLevel_ = 0;
  maxRow_ = 0;
  level_ = 0;
  const bool ready = util::DriveReady(dos, drive_);
  dos::DirHandle rootDir = ready ? dos.RootDirectory(drive_) : dos::DirHandle{};
  dos.ClearError();
  Append(root, root, 0, rootDir);

  if (ready) {
    level_ = 1;
    previousLevel_ = 0;
    // Only mode 0 leaves out directories with an extension.
    pattern_ = scanMode_ == kScanDirectoriesWithoutExtension ? "*." : "*.*";
    std::string path(1, drive_);
    path += ':';
    Walk(rootDir, path, 1);
  }
  dos.ClearError();
  if (window) window->Erase();
}

void TreeScanner::Append(const std::string& path, const std::string& name, int32_t parent,
                         dos::DirHandle handle) {
  buffer_.row = static_cast<uint8_t>(row_);
  buffer_.level = static_cast<uint8_t>(level_);
  buffer_.name.Assign(name);
  buffer_.path.Assign(path);
  if (!tree_.Append(&buffer_)) return;
  parents_.push_back(parent);
  lines_.push_back(row_);
  levels_.push_back(level_);
  handles_.push_back(std::move(handle));
  // A directory whose parent could not be recorded keeps its whole path.
  if (parent == 0 && level_ > 0) orphans_.emplace(tree_.lastIndex(), path);
  if (currentFound_ == 0 && path == currentDirectory_) currentFound_ = tree_.lastIndex();
}

void TreeScanner::Walk(const dos::DirHandle& dir, std::string& path, int32_t parent) {
  dos::Dos& dos = screen_.pc().dos();
  dos::FindRecord entry;
  // Only directories matter here; the search for them passes over files without looking at
  // each (what it hands out is what a search with the directory attribute gives, files left
  // out), and hands each directory on as it reached it.
  const std::size_t end = path.size();
  bool found = dir.valid()
                   ? dos.FindFirstIn(dir, pattern_, dos::attr::kDirectory, entry,
                                     dos::FindKind::kDirectories)
                   : dos.FindFirstDirectory(path + "\\" + pattern_, dos::attr::kDirectory, entry);
  while (found) {
    if ((entry.attr & dos::attr::kDirectory) != 0 && entry.name != "." && entry.name != "..") {
      path.resize(end);
      path += '\\';
      path += entry.name;
      if (previousLevel_ >= level_) ++row_;
      ShowProgress(path);
      dos::DirHandle child = dos.FoundDirectory(entry);
      const int32_t before = tree_.lastIndex();
      Append(path, entry.name, parent, child);
      const int32_t self = tree_.lastIndex() != before ? tree_.lastIndex() : 0;
      maxLevel_ = std::max(maxLevel_, level_);
      maxRow_ = std::max(maxRow_, row_);
      previousLevel_ = level_;
      ++level_;
      Walk(child, path, self);
    }
    found = dos.FindNext(entry);
  }
  path.resize(end);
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

std::string TreeScanner::FullPath(int32_t index) const {
  std::vector<int32_t> chain;
  std::string path(1, drive_);
  path += ':';
  for (int32_t i = index; i > 1; i = parents_[static_cast<std::size_t>(i - 1)]) {
    const auto orphan = orphans_.find(i);
    if (orphan != orphans_.end()) {
      path = orphan->second;
      break;
    }
    chain.push_back(i);
  }
  if (chain.empty() && index <= 1) return path + "\\";
  TreeRecord record;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    tree_.Get(*it, &record);
    path += '\\';
    path += record.name.Value();
  }
  return path;
}

const dos::DirHandle& TreeScanner::DirectoryOf(int32_t index) const {
  static const dos::DirHandle kNone;
  if (index < 1 || static_cast<std::size_t>(index) > handles_.size()) return kNone;
  return handles_[static_cast<std::size_t>(index - 1)];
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
    // Tree order: the parent of the next directory stands on the way to the last one.
    const auto level = static_cast<std::size_t>(LevelOf(selected_));
    const int32_t parent = parents_[static_cast<std::size_t>(selected_ - 1)];
    if (level == 0) {
      nextPath_.assign(1, drive_);
      nextPath_ += ':';
    } else if (level <= pathIndex_.size() && parent != 0 && pathIndex_[level - 1] == parent) {
      nextPath_.resize(pathEnds_[level - 1]);
      nextPath_ += '\\';
      nextPath_ += Record(selected_).name.Value();
    } else {
      nextPath_ = util::StripPathEnd(FullPath(selected_));
    }
    pathEnds_.resize(level, 0);
    pathIndex_.resize(level, 0);
    pathEnds_.push_back(nextPath_.size());
    pathIndex_.push_back(selected_);
    result = nextPath_;
    ++cursor_;
  }
  screen_.ResetWindow();
  return result;
}

void TreeScanner::Done() {
  ReleaseView();
  tree_.Done();
  parents_.clear();
  parents_.shrink_to_fit();
  handles_.clear();
  handles_.shrink_to_fit();
  orphans_.clear();
  lines_.clear();
  lines_.shrink_to_fit();
  levels_.clear();
  levels_.shrink_to_fit();
}

}  // namespace vk::run
