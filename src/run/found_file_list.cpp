#include "run/found_file_list.h"

#include "codepage/cp437.h"
#include "run/format_number.h"
#include "util/date_text.h"
#include "util/file_names.h"
#include "util/number_text.h"
#include "util/shorten_path.h"
#include "util/text.h"

namespace vk::run {

namespace {

constexpr int kSearchSizeWidth = 9;
constexpr std::size_t kListTitleMax = 80;

}  // namespace

std::string ResultLine(std::string_view name, FileOutcome outcome) {
  static const std::string kDeleted = "·············gelöscht"_cp;
  static const std::string kNotDeletable = "······nicht löschbar!"_cp;
  static const std::string kNotDeleted = "·······nicht gelöscht"_cp;
  const std::string& text = outcome == FileOutcome::kDeleted        ? kDeleted
                            : outcome == FileOutcome::kNotDeletable ? kNotDeletable
                                                                    : kNotDeleted;
  return "  " + util::AlignedFileName(name, util::kUpperCase) + text;
}

std::string SearchLine(const dos::FindRecord& entry) {
  static const std::string kSeven(7, kMiddleDot);
  static const std::string kFive(5, kMiddleDot);
  return "  " + util::AlignedFileName(entry.name, util::kUpperCase) + kSeven +
         util::FileDateText(entry) + kFive +
         FormatNumber(static_cast<int64_t>(entry.size), true, kSearchSizeWidth, kMiddleDot) +
         " Bytes";
}

std::string ReportCountLine(int64_t filesFound) {
  return " " + util::FormatCount(filesFound, true, 0) + " Dateien...  ";
}

std::string SearchListTitle(int64_t filesFound) {
  const std::string text =
      std::to_string(filesFound) +
      (filesFound == 1 ? " löschbare Datei gefunden"_cp : " löschbare Dateien gefunden"_cp);
  return " " + util::Cut(text, kListTitleMax) + " ";
}

void FoundFileList::AddHeading(std::string_view directory, bool firstOfRun) {
  if (firstOfRun || !open_) {
    if (open_) box_.Done();
    box_.Init(0, 0, 0, "", 0);
    open_ = true;
  } else {
    box_.AddLine(" ");
  }
  box_.AddColoredLine(util::ShortenPath(directory, kHeadingPathMax), kHeadingColor, kDefaultMono);
}

void FoundFileList::AddResult(std::string_view name, FileOutcome outcome) {
  if (open_) box_.AddColoredLine(ResultLine(name, outcome), kEntryColor, kDefaultMono);
}

void FoundFileList::AddFound(const dos::FindRecord& entry) {
  if (open_) box_.AddColoredLine(SearchLine(entry), kEntryColor, kDefaultMono);
}

void FoundFileList::ShowAndRelease(std::string_view title) {
  if (!open_) return;
  box_.SetTitle(title);
  box_.Run();
  Release();
}

void FoundFileList::Release() {
  if (!open_) return;
  box_.Done();
  open_ = false;
}

}  // namespace vk::run
