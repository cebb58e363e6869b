// The tree scanner of one drive: it finds every directory of the drive once, behind a small
// progress window, keeps them in walk order (depth first, parents before children, siblings in
// the order DOS gives them) and then hands their paths to the run one at a time, while the tree
// view inside the run window shows the drive's tree with the directory being searched
// highlighted.
//
// The record list holds the 100-byte tree records; beside it the scanner keeps each
// directory's parent, real level and diagram line, so that the whole path of a directory deeper
// than a record's path field is known exactly and drives with more than 256 lines are drawn
// correctly, and the directory as the DOS layer reached it, so that the run searches it without
// walking its path again.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "pc/dos/dos.h"
#include "run/tree_diagram.h"
#include "run/tree_record.h"
#include "run/tree_view_painter.h"
#include "screen/window_kit.h"
#include "toolkit/color_set.h"
#include "util/record_list.h"

namespace vk::run {

// Scan modes, as in the settings record.
constexpr uint8_t kScanDirectoriesWithoutExtension = 0;
constexpr uint8_t kScanAllDirectories = 1;

// Pairs of the scanner's colour set that the tree view puts in.
constexpr tk::ColorSet::Role kTreeLinePair = tk::ColorSet::kWindowText;                       // 0
constexpr tk::ColorSet::Role kTreeCurrentPair = tk::ColorSet::kSelectedListItem;              // 20
constexpr tk::ColorSet::Role kTreeHighlightPair = tk::ColorSet::kProtectedListItem;           // 21
constexpr tk::ColorSet::Role kTreeCurrentHighlightPair = tk::ColorSet::kHighlightedListItem;  // 22
constexpr tk::ColorSet::Role kTreeNamePair = tk::ColorSet::kAlternateSelectedListItem;        // 24

class TreeScanner {
 public:
  explicit TreeScanner(screen::WindowKit& kit);
  TreeScanner(const TreeScanner&) = delete;
  TreeScanner& operator=(const TreeScanner&) = delete;

  // The frame corners of the caller's window, in which the tree is shown, and the drive.
  void Init(int left, int top, int right, int bottom, char drive);
  void SetScanMode(uint8_t mode);
  // Scans the drive, unless it was scanned already.
  void Build();
  // The next directory in tree order without a trailing backslash (the root gives "C:"), or
  // an empty text when all have been handed out. The view follows it.
  std::string NextDirectory();
  // Releases the view and the records.
  void Done();

  // --- the tree view -------------------------------------------------------------------------
  // Lays the diagram out and clears the visible area; the first NextDirectory does it.
  void PrepareView();
  // Scrolls until the selected directory is visible.
  void BringIntoView();
  // Shows the visible part of the diagram, the margin arrows and the highlight.
  void RedrawView();
  void ReleaseView();

  // --- what was found ------------------------------------------------------------------------
  const util::RecordList& tree() const { return tree_; }
  TreeRecord Record(int32_t index) const;
  // The whole path and the diagram line of a record (1-based index).
  std::string FullPath(int32_t index) const;
  int32_t LineOf(int32_t index) const;
  // The directory of a record as the walk reached it (empty when it could not be kept).
  const dos::DirHandle& DirectoryOf(int32_t index) const;
  // The directory NextDirectory handed out last.
  const dos::DirHandle& current() const { return DirectoryOf(selected_); }
  int32_t LevelOf(int32_t index) const;
  const std::string& currentDirectory() const { return currentDirectory_; }
  char drive() const { return drive_; }
  uint8_t scanMode() const { return scanMode_; }
  bool built() const { return built_; }
  bool prepared() const { return prepared_; }
  int32_t cursor() const { return cursor_; }
  int32_t selected() const { return selected_; }
  int32_t maxLevel() const { return maxLevel_; }
  int32_t maxRow() const { return maxRow_; }
  const tk::ColorSet& colors() const { return colors_; }
  const TreeDiagram& diagram() const { return diagram_; }
  int rowOffset() const { return rowOffset_; }
  int columnOffset() const { return colOffset_; }
  int visibleWidth() const { return right_ - left_ - 3; }
  int visibleHeight() const { return bottom_ - top_ - 4; }

 private:
  void ScanDrive();
  void Walk(const dos::DirHandle& dir, std::string& path, int32_t parent);
  void Append(const std::string& path, const std::string& name, int32_t parent,
              dos::DirHandle handle);
  void ShowProgress(const std::string& path);
  uint8_t Attr(tk::ColorSet::Role role) const;

  bool ScrollDown();
  bool ScrollUp();
  bool ScrollRight();
  bool ScrollLeft();
  int32_t CurrentIndex() const;
  Highlight HighlightOf(int32_t index) const;

  screen::WindowKit& kit_;
  tk::Screen& screen_;
  int left_ = 1, top_ = 1, right_ = 80, bottom_ = 25;
  char drive_ = 'C';
  uint8_t scanMode_ = kScanAllDirectories;
  bool built_ = false;
  bool prepared_ = false;
  std::string currentDirectory_;
  tk::ColorSet colors_;

  // The walk.
  TreeRecord buffer_;
  util::RecordList tree_;
  // One entry per directory each, growing in blocks without copying what is there.
  std::deque<int32_t> parents_;         // the parent's index, by index - 1 (0 for the root)
  std::deque<int32_t> lines_;           // real diagram lines, by index - 1
  std::deque<int32_t> levels_;          // real levels, by index - 1
  std::deque<dos::DirHandle> handles_;  // by index - 1
  int32_t currentFound_ = 0;            // the record of the drive's current directory
  std::string pattern_;
  // The path handed out last, and where the path of each level ends in it.
  std::string nextPath_;
  std::vector<std::size_t> pathEnds_;
  std::vector<int32_t> pathIndex_;  // the record whose path ends there
  std::unordered_map<int32_t, std::string> orphans_;
  int32_t row_ = 0;
  int32_t level_ = 1;
  int32_t previousLevel_ = 0;
  int32_t maxLevel_ = 0;
  int32_t maxRow_ = 0;

  int32_t cursor_ = 1;
  int32_t selected_ = 1;

  // The view.
  TreeDiagram diagram_;
  int32_t currentIndex_ = 0;
  int rowOffset_ = 1;
  int colOffset_ = 1;
  TreeViewPainter painter_;
};

}  // namespace vk::run
