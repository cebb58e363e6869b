// Dos at start-up: the drive map, the current drive and directory, the program's own path.
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "codepage/cp437.h"
#include "hostfs/dir_tree.h"
#include "pc/dos/dos_impl.h"

namespace vk::dos {

namespace {

std::string RealPath(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return {};
  std::string result(real);
  std::free(real);
  return result;
}

std::string WorkingDirectory() {
  std::string buffer(PATH_MAX, '\0');
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return {};
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  return buffer;
}

std::string OwnExecutable() {
  std::string buffer(PATH_MAX, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (length <= 0) return {};
  buffer.resize(static_cast<std::size_t>(length));
  return buffer;
}

// The components of `path` below `root`, or false when the path does not lie below it.
bool RelativeComponents(const std::string& root, const std::string& path,
                        std::vector<std::string>& components) {
  components.clear();
  if (root != "/") {
    if (path.compare(0, root.size(), root) != 0) return false;
    if (path.size() > root.size() && path[root.size()] != '/') return false;
  }
  std::size_t pos = root == "/" ? 0 : root.size();
  while (pos < path.size()) {
    const std::size_t end = std::min(path.find('/', pos), path.size());
    if (end > pos) components.push_back(path.substr(pos, end - pos));
    pos = end + 1;
  }
  return true;
}

}  // namespace

Dos::Impl::Impl(Config configuration)
    : config(std::move(configuration)), place(config.watchPlaces) {
  if (config.drives.empty()) config.drives = DefaultDriveMap();
  for (const DriveMapping& drive : config.drives) MountDrive(drive.letter, drive.hostRoot);
  MapWorkingDirectory();
  MapProgram();
}

void Dos::Impl::MountDrive(char letter, const std::string& hostRoot, bool own) {
  letter = static_cast<char>(codepage::UpperCp437(static_cast<uint8_t>(letter)));
  if (letter < 'A' || letter > 'Z') return;
  DriveState& drive = drives[static_cast<std::size_t>(letter - 'A')];
  if (drive.mapped) return;  // the first mapping of a letter holds
  drive.mapped = true;
  drive.own = own;
  drive.hard = !hostRoot.empty();
  if (!drive.hard) return;
  drive.root.hostRoot = RealPath(hostRoot);
  if (drive.root.hostRoot.empty()) return;
  UniqueFd fd = hostfs::OpenDirectory(AT_FDCWD, drive.root.hostRoot.c_str());
  HostStat st;
  if (!fd.valid() || StatFd(fd.get(), st) != 0) return;
  drive.root.dev = st.id.dev;
  drive.root.wholeReads = DirReader::WholeReads(fd.get());
  drive.root.letter = letter;
  drive.tree = cache.AddRoot(drive.root, std::move(fd), st);
}

bool Dos::Impl::DosPathOfHost(const std::string& hostDir, char& letter,
                              std::vector<std::string>& dirs, DirNode*& node) {
  // The drive with the longest root holding the directory is the one it is on.
  std::vector<std::size_t> candidates;
  for (std::size_t i = 0; i < drives.size(); ++i) {
    if (drives[i].tree != nullptr) candidates.push_back(i);
  }
  std::stable_sort(candidates.begin(), candidates.end(), [this](std::size_t a, std::size_t b) {
    return drives[a].root.hostRoot.size() > drives[b].root.hostRoot.size();
  });
  std::vector<std::string> components;
  for (std::size_t i : candidates) {
    if (!RelativeComponents(drives[i].root.hostRoot, hostDir, components)) continue;
    DirNode* at = drives[i].tree;
    dirs.clear();
    for (const std::string& component : components) {
      uint32_t entry = Listing::kNone;
      if (cache.EnsureListing(*at) == kOk) entry = at->listing->FindHost(component);
      DirNode* child = nullptr;
      if (entry == Listing::kNone || cache.Enter(*at, entry, child) != kOk) {
        at = nullptr;
        break;
      }
      dirs.push_back(at->listing->at(entry).name.Text());
      at = child;
    }
    if (at != nullptr) {
      letter = static_cast<char>('A' + i);
      node = at;
      return true;
    }
  }
  return false;
}

void Dos::Impl::MapWorkingDirectory() {
  const std::string given =
      config.hostWorkingDirectory.empty() ? WorkingDirectory() : config.hostWorkingDirectory;
  const std::string real = RealPath(given);
  char letter = 0;
  std::vector<std::string> dirs;
  DirNode* node = nullptr;
  if (!real.empty() && DosPathOfHost(real, letter, dirs, node)) {
    current = letter;
    drives[static_cast<std::size_t>(letter - 'A')].cwd = dirs;
    return;
  }
  // Off every drive: the first hard drive is current, at its root.
  for (bool hardOnly : {true, false}) {
    for (std::size_t i = 0; i < drives.size(); ++i) {
      if (drives[i].mapped && (drives[i].hard || !hardOnly)) {
        current = static_cast<char>('A' + i);
        return;
      }
    }
  }
}

char Dos::Impl::FreeLetter() const {
  std::size_t free = drives.size();
  for (std::size_t i = drives.size(); i-- > 0 && !drives[i].mapped;) free = i;
  return free == drives.size() ? 0 : static_cast<char>('A' + free);
}

bool Dos::Impl::MountProgramDirectory(char& letter) {
  letter = FreeLetter();
  if (letter == 0) return false;
  MountDrive(letter, config.programDirectory, true);
  DriveState& drive = drives[static_cast<std::size_t>(letter - 'A')];
  if (drive.tree == nullptr || config.programDataDirectory.empty()) return drive.tree != nullptr;
  drive.dataRoot.hostRoot = RealPath(config.programDataDirectory);
  if (drive.dataRoot.hostRoot.empty()) return true;
  UniqueFd fd = hostfs::OpenDirectory(AT_FDCWD, drive.dataRoot.hostRoot.c_str());
  HostStat st;
  if (!fd.valid() || StatFd(fd.get(), st) != 0) return true;
  drive.dataRoot.dev = st.id.dev;
  drive.dataRoot.wholeReads = DirReader::WholeReads(fd.get());
  drive.dataTree = cache.AddRoot(drive.dataRoot, std::move(fd), st);
  return true;
}

void Dos::Impl::MapProgram() {
  const std::string given = config.hostExecutable.empty() ? OwnExecutable() : config.hostExecutable;
  std::string real = RealPath(given);
  if (real.empty()) real = given;
  const std::size_t slash = real.rfind('/');
  if (slash == std::string::npos) return;
  const std::string hostDir = slash == 0 ? "/" : real.substr(0, slash);
  const std::string hostName = real.substr(slash + 1);
  char letter = 0;
  std::vector<std::string> dirs;
  DirNode* node = nullptr;
  if (!config.programDirectory.empty()) {
    // An installed program: its directory is a drive of its own, wherever it lies.
    if (!MountProgramDirectory(letter)) return;
    node = drives[static_cast<std::size_t>(letter - 'A')].tree;
  } else if (!DosPathOfHost(hostDir, letter, dirs, node)) {
    // Off every drive: the program's directory becomes a drive of its own after the mapped
    // ones, which only the program's own paths lead to.
    const char free = FreeLetter();
    if (free == 0) return;
    MountDrive(free, hostDir, true);
    if (!DosPathOfHost(hostDir, letter, dirs, node)) return;
  }
  std::string name = codepage::UpperCp437(codepage::Cp437(hostName));
  if (cache.EnsureListing(*node) == kOk) {
    const uint32_t entry = node->listing->FindHost(hostName);
    if (entry != Listing::kNone) name = node->listing->at(entry).name.Text();
  }
  programPath = JoinDosPath(letter, dirs);
  if (!dirs.empty()) programPath.push_back('\\');
  programPath += name;
}

}  // namespace vk::dos
