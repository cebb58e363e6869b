// The found-file list: one message box that every interactive run fills with a heading for
// each directory with matches and a line for each match, and shows at its end as the
// " Löschreport " or as the list of the files a search found. The run context keeps it for the
// whole program; a run opens it at its first match and releases it once it has been shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogs/message_box.h"
#include "pc/dos/dos.h"
#include "screen/window_kit.h"

namespace vk::run {

// What became of a file in a delete run.
enum class FileOutcome : uint8_t { kDeleted, kNotDeletable, kNotDeleted };

// Colours of the list's lines.
constexpr uint8_t kHeadingColor = 0x3F;
constexpr uint8_t kEntryColor = 0x30;
constexpr uint8_t kDefaultMono = 255;
constexpr int kHeadingPathMax = 35;

// "  X       .BAK·············gelöscht" and its two siblings.
std::string ResultLine(std::string_view name, FileOutcome outcome);
// "  X       .BAK·······05.03.1993·········1.234 Bytes".
std::string SearchLine(const dos::FindRecord& entry);

// The second line of the notice while the report is prepared: " 1.234 Dateien...  ".
std::string ReportCountLine(int64_t filesFound);
// The title of a search run's list: " 1 löschbare Datei gefunden ", " 1234 löschbare Dateien
// gefunden ".
std::string SearchListTitle(int64_t filesFound);

class FoundFileList {
 public:
  explicit FoundFileList(screen::WindowKit& kit) : box_(kit) {}
  FoundFileList(const FoundFileList&) = delete;
  FoundFileList& operator=(const FoundFileList&) = delete;

  // A directory's heading; the first of a run opens the list, every further one is set off by
  // a blank line.
  void AddHeading(std::string_view directory, bool firstOfRun);
  void AddResult(std::string_view name, FileOutcome outcome);
  void AddFound(const dos::FindRecord& entry);

  bool open() const { return open_; }
  // Runs the list under the title (its own Ok button ends it) and releases it.
  void ShowAndRelease(std::string_view title);
  void Release();

  const dialogs::MessageBox& box() const { return box_; }

 private:
  dialogs::MessageBox box_;
  bool open_ = false;
};

}  // namespace vk::run
