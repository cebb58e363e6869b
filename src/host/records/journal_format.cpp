#include "host/records/journal_format.h"

#include <charconv>
#include <unordered_map>

#include "hostfs/trash_info.h"

namespace vk::host {

namespace {

constexpr std::string_view kMagic = "veskaro-journal ";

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

bool ParseIdentity(std::string_view text, hostfs::Identity& id) {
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
  return DecodeJournalText(text, out) && !out.empty();
}

bool ParseDrive(std::string_view text, char& letter, std::string& root) {
  if (text.size() < 3 || text[1] != ':' || text[0] < 'A' || text[0] > 'Z') return false;
  letter = text[0];
  return Decoded(text.substr(2), root);
}

// A "trashing" or "deleted" line; false with the reason in `e.malformed`.
void ParseEntry(const std::vector<std::string_view>& f, JournalEntry& e) {
  e.trashed = f[0] == "trashing";
  if (f.size() > 6 && !DecodeJournalText(f[6], e.path)) e.path = f[6];
  if (f.size() != (e.trashed ? 9u : 7u)) {
    e.malformed = "the line has " + std::to_string(f.size()) + " fields";
  } else if (!Number(f[1], e.size) || !ParseStamp(f[2], e.mtimeSec, e.mtimeNsec) ||
             !ParseIdentity(f[3], e.id) || !ParseIdentity(f[4], e.dirId)) {
    e.malformed = "its size, time or identities are no numbers";
  } else if (!ParseDrive(f[5], e.driveLetter, e.driveRoot)) {
    e.malformed = "its drive cannot be read";
  } else if (!Decoded(f[6], e.path)) {
    e.malformed = "its path cannot be read (an escape for a NUL or a slash, or none)";
  } else if (e.trashed && (!Decoded(f[7], e.folder) || !Decoded(f[8], e.name))) {
    e.malformed = "its trash folder or name cannot be read";
  }
}

std::string Key(std::string_view folder, std::string_view name) {
  std::string key(folder);
  key += '\0';
  key += name;
  return key;
}

// The "trashing" lines of a journal by trash folder and name, so that each "failed" and
// "restored" line finds its line at once.
class MovesByName {
 public:
  void Add(const JournalEntry& e, std::size_t index) {
    moves_[Key(e.folder, e.name)].indices.push_back(index);
  }
  // The move a "failed" line is about: the last one made under the name.
  JournalEntry* Failed(std::vector<JournalEntry>& entries, const std::string& key) {
    auto it = moves_.find(key);
    if (it == moves_.end() || it->second.indices.empty()) return nullptr;
    JournalEntry* e = &entries[it->second.indices.back()];
    it->second.indices.pop_back();
    return e;
  }
  // The move a "restored" line is about: the first under the name not yet put back.
  JournalEntry* Restored(std::vector<JournalEntry>& entries, const std::string& key) {
    auto it = moves_.find(key);
    if (it == moves_.end()) return nullptr;
    Moves& m = it->second;
    while (m.next < m.indices.size()) {
      JournalEntry* e = &entries[m.indices[m.next++]];
      if (!e->failed && !e->restored) return e;
    }
    return nullptr;
  }

 private:
  struct Moves {
    std::vector<std::size_t> indices;
    std::size_t next = 0;
  };
  std::unordered_map<std::string, Moves> moves_;
};

}  // namespace

bool DecodeJournalText(std::string_view text, std::string& out) {
  if (!hostfs::PercentDecode(text, out)) return false;
  // The encoder writes a "/" as it is and escapes every NUL: an escaped one is no journal's.
  std::size_t slashes = 0;
  for (const char c : text) slashes += c == '/' ? 1 : 0;
  std::size_t decodedSlashes = 0;
  for (const char c : out) {
    if (c == '\0') return false;
    decodedSlashes += c == '/' ? 1 : 0;
  }
  return decodedSlashes == slashes;
}

std::string JournalHeader(std::string_view started, bool trash,
                          const std::vector<std::string>& with) {
  std::string header = std::string(kMagic) + std::to_string(kJournalVersion) +
                       " started=" + std::string(started) + " trash=" + (trash ? "yes" : "no");
  if (!with.empty()) {
    header += " with=";
    for (std::size_t i = 0; i < with.size(); ++i) {
      if (i > 0) header += ',';
      hostfs::AppendPercentEncoded(header, with[i]);
    }
  }
  return header + "\n";
}

std::string JournalLine(const hostfs::Removal& removal) {
  EncodedDirectory none;
  return JournalLine(removal, none);
}

std::string JournalLine(const hostfs::Removal& removal, EncodedDirectory& last) {
  // Appended piece by piece into one string: a run writes one line for every file.
  std::string line = removal.trashFolder.empty() ? "deleted " : "trashing ";
  line.reserve(180 + removal.hostPath.size() + removal.driveRoot.size() +
               removal.trashFolder.size() + removal.trashName.size());
  AppendNumber(line, removal.size, ' ');
  AppendNumber(line, removal.mtimeSec, '.');
  // Nine digits of nanoseconds, leading zeros kept.
  char nsec[16];
  const auto end = std::to_chars(nsec, nsec + sizeof nsec, 1000000000u + removal.mtimeNsec).ptr;
  line.append(nsec + 1, end);
  line += ' ';
  for (const hostfs::Identity* id : {&removal.id, &removal.dirId}) {
    AppendNumber(line, id->dev, ':');
    AppendNumber(line, id->ino, ':');
    AppendNumber(line, id->birthNs, ' ');
  }
  if (removal.driveRoot != last.driveRaw || last.driveEncoded.empty() ||
      last.driveEncoded.front() != (removal.driveLetter != 0 ? removal.driveLetter : '?')) {
    last.driveRaw = removal.driveRoot;
    last.driveEncoded = removal.driveLetter != 0 ? removal.driveLetter : '?';
    last.driveEncoded += ':';
    hostfs::AppendPercentEncoded(last.driveEncoded, removal.driveRoot);
  }
  line += last.driveEncoded;
  line += ' ';
  const std::string_view path = removal.hostPath;
  const std::size_t slash = path.rfind('/');
  const std::string_view directory =
      path.substr(0, slash == std::string_view::npos ? 0 : slash + 1);
  if (directory != last.raw) {
    last.raw = directory;
    last.encoded = hostfs::PercentEncode(directory);
  }
  line += last.encoded;
  hostfs::AppendPercentEncoded(line, path.substr(directory.size()));
  if (!removal.trashFolder.empty()) {
    line += ' ';
    hostfs::AppendPercentEncoded(line, removal.trashFolder);
    line += ' ';
    hostfs::AppendPercentEncoded(line, removal.trashName);
  }
  line += '\n';
  return line;
}

namespace {

std::string FolderNameLine(std::string_view word, std::string_view folder, std::string_view name) {
  std::string line(word);
  line += ' ';
  hostfs::AppendPercentEncoded(line, folder);
  line += ' ';
  hostfs::AppendPercentEncoded(line, name);
  line += '\n';
  return line;
}

}  // namespace

std::string FailedLine(std::string_view folder, std::string_view name) {
  return FolderNameLine("failed", folder, name);
}

std::string RestoredLine(std::string_view folder, std::string_view name) {
  return FolderNameLine("restored", folder, name);
}

std::string EndedLine() {
  return "ended\n";
}

bool ParseJournal(std::string_view text, Journal& out) {
  out = Journal{};
  const std::size_t firstEnd = text.find('\n');
  if (firstEnd == std::string_view::npos || !text.starts_with(kMagic)) return false;
  const std::vector<std::string_view> header =
      Fields(text.substr(kMagic.size(), firstEnd - kMagic.size()));
  if (!Number(header[0], out.version) || out.version < 1) return false;
  if (out.version != kJournalVersion) return true;
  for (const std::string_view field : header) {
    if (field.starts_with("started=")) out.started = field.substr(8);
    if (field == "trash=yes") out.trash = true;
    if (field.starts_with("with=")) {
      std::string_view list = field.substr(5);
      while (!list.empty()) {
        const std::size_t comma = std::min(list.find(','), list.size());
        std::string name;
        if (Decoded(list.substr(0, comma), name)) out.with.push_back(std::move(name));
        list.remove_prefix(std::min(comma + 1, list.size()));
      }
    }
  }
  MovesByName moves;
  std::size_t pos = firstEnd + 1;
  for (std::size_t end = text.find('\n', pos); end != std::string_view::npos;
       pos = end + 1, end = text.find('\n', pos)) {
    const std::vector<std::string_view> fields = Fields(text.substr(pos, end - pos));
    if (fields[0] == "trashing" || fields[0] == "deleted") {
      JournalEntry entry;
      ParseEntry(fields, entry);
      if (entry.trashed && entry.malformed.empty()) moves.Add(entry, out.entries.size());
      out.entries.push_back(std::move(entry));
    } else if ((fields[0] == "failed" || fields[0] == "restored") && fields.size() == 3) {
      std::string folder;
      std::string name;
      if (!Decoded(fields[1], folder) || !Decoded(fields[2], name)) continue;
      const std::string key = Key(folder, name);
      if (fields[0] == "failed") {
        if (JournalEntry* e = moves.Failed(out.entries, key)) e->failed = true;
      } else if (JournalEntry* e = moves.Restored(out.entries, key)) {
        e->restored = true;
      }
    } else if (fields[0] == "ended" && fields.size() == 1) {
      out.ended = true;
    }
  }
  return true;
}

}  // namespace vk::host
