#include "host/journal_format.h"

#include <charconv>

#include "pc/dos/trash_info.h"

namespace vk::host {

namespace {

constexpr std::string_view kMagic = "veskaro-journal 1 ";

// A number and the character after it, appended to `out`.
template <typename Number>
void AppendNumber(std::string& out, Number value, char after) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  out += after;
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t pos = 0;
  while (pos <= line.size()) {
    const std::size_t end = std::min(line.find(' ', pos), line.size());
    fields.push_back(line.substr(pos, end - pos));
    pos = end + 1;
  }
  return fields;
}

template <typename T>
bool Number(std::string_view text, T& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool ParseIdentity(std::string_view text, dos::Identity& id) {
  const std::size_t first = text.find(':');
  const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
  if (second == std::string_view::npos) return false;
  return Number(text.substr(0, first), id.dev) &&
         Number(text.substr(first + 1, second - first - 1), id.ino) &&
         Number(text.substr(second + 1), id.birthNs);
}

bool ParseStamp(std::string_view text, int64_t& sec, uint32_t& nsec) {
  const std::size_t dot = text.find('.');
  if (dot == std::string_view::npos) return false;
  return Number(text.substr(0, dot), sec) && Number(text.substr(dot + 1), nsec);
}

bool Decoded(std::string_view text, std::string& out) {
  return dos::PercentDecode(text, out) && !out.empty();
}

bool ParseEntry(const std::vector<std::string_view>& f, JournalEntry& e) {
  e.trashed = f[0] == "trashed";
  if (f.size() != (e.trashed ? 8u : 6u)) return false;
  if (!Number(f[1], e.size) || !ParseStamp(f[2], e.mtimeSec, e.mtimeNsec) ||
      !ParseIdentity(f[3], e.id) || !ParseIdentity(f[4], e.dirId) || !Decoded(f[5], e.path)) {
    return false;
  }
  return !e.trashed || (Decoded(f[6], e.folder) && Decoded(f[7], e.name));
}

}  // namespace

bool Journal::Restored(const JournalEntry& entry) const {
  for (const auto& [folder, name] : restored) {
    if (folder == entry.folder && name == entry.name) return true;
  }
  return false;
}

std::string JournalHeader(std::string_view started, bool trash) {
  return std::string(kMagic) + "started=" + std::string(started) +
         " trash=" + (trash ? "yes" : "no") + "\n";
}

std::string JournalLine(const dos::Removal& removal) {
  EncodedDirectory none;
  return JournalLine(removal, none);
}

std::string JournalLine(const dos::Removal& removal, EncodedDirectory& last) {
  // Appended piece by piece into one string: a run writes one line for every file.
  std::string line = removal.trashed ? "trashed " : "deleted ";
  line.reserve(160 + removal.hostPath.size() + removal.trashFolder.size() +
               removal.trashName.size());
  AppendNumber(line, removal.size, ' ');
  AppendNumber(line, removal.mtimeSec, '.');
  // Nine digits of nanoseconds, leading zeros kept.
  char nsec[16];
  const auto end = std::to_chars(nsec, nsec + sizeof nsec, 1000000000u + removal.mtimeNsec).ptr;
  line.append(nsec + 1, end);
  line += ' ';
  for (const dos::Identity* id : {&removal.id, &removal.dirId}) {
    AppendNumber(line, id->dev, ':');
    AppendNumber(line, id->ino, ':');
    AppendNumber(line, id->birthNs, ' ');
  }
  const std::string_view path = removal.hostPath;
  const std::size_t slash = path.rfind('/');
  const std::string_view directory =
      path.substr(0, slash == std::string_view::npos ? 0 : slash + 1);
  if (directory != last.raw) {
    last.raw = directory;
    last.encoded = dos::PercentEncode(directory);
  }
  line += last.encoded;
  dos::AppendPercentEncoded(line, path.substr(directory.size()));
  if (removal.trashed) {
    line += ' ';
    dos::AppendPercentEncoded(line, removal.trashFolder);
    line += ' ';
    dos::AppendPercentEncoded(line, removal.trashName);
  }
  line += '\n';
  return line;
}

std::string RestoredLine(std::string_view folder, std::string_view name) {
  return "restored " + dos::PercentEncode(folder) + " " + dos::PercentEncode(name) + "\n";
}

bool ParseJournal(std::string_view text, Journal& out) {
  out = Journal{};
  const std::size_t firstEnd = text.find('\n');
  if (firstEnd == std::string_view::npos || !text.starts_with(kMagic)) return false;
  for (const std::string_view field :
       Fields(text.substr(kMagic.size(), firstEnd - kMagic.size()))) {
    if (field.starts_with("started=")) out.started = field.substr(8);
    if (field == "trash=yes") out.trash = true;
  }
  std::size_t pos = firstEnd + 1;
  for (std::size_t end = text.find('\n', pos); end != std::string_view::npos;
       pos = end + 1, end = text.find('\n', pos)) {
    const std::vector<std::string_view> fields = Fields(text.substr(pos, end - pos));
    if (fields[0] == "trashed" || fields[0] == "deleted") {
      JournalEntry entry;
      if (ParseEntry(fields, entry)) out.entries.push_back(std::move(entry));
    } else if (fields[0] == "restored" && fields.size() == 3) {
      std::string folder;
      std::string name;
      if (Decoded(fields[1], folder) && Decoded(fields[2], name)) {
        out.restored.emplace_back(std::move(folder), std::move(name));
      }
    }
  }
  return true;
}

}  // namespace vk::host
