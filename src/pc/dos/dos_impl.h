// The inside of Dos, shared by the files that implement its services.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "hostfs/place_watch.h"
#include "hostfs/removals.h"
#include "pc/dos/device.h"
#include "pc/dos/dir_cache.h"
#include "pc/dos/dos.h"
#include "pc/dos/dos_path.h"
#include "pc/dos/handle_table.h"

namespace vk::dos {

struct DriveState {
  bool mapped = false;
  bool hard = false;  // mapped to a host directory (not a floppy without a medium)
  // The program's own directory, off the user's drives: its paths lead to the program's files,
  // but it is no drive of the user's (never selected, never listed).
  bool own = false;
  DriveRoot root;
  DirNode* tree = nullptr;  // null while the drive is not ready
  // The program's own drive of an installed program: the installed data folder, where a file
  // read at the drive's root is looked for when the root does not hold it.
  DriveRoot dataRoot;
  DirNode* dataTree = nullptr;
  std::vector<std::string> cwd;
};

// Where a DOS path leads: its directory, and the entry its last component names, if any.
struct Target {
  DosPath path;
  DirNode* dir = nullptr;
  Device device = Device::kNone;
  bool validName = false;  // the last component is an 8.3 name
  NameKey name;
  uint32_t entry = Listing::kNone;
};

enum class OpenMode : uint8_t { kExisting, kCreate, kCreateNew };

struct Dos::Impl {
  explicit Impl(Config config);

  // The drive of a letter, the program's own included; null when the letter is not mapped.
  DriveState* DriveOf(char letter);
  // The same for the user's drives alone.
  DriveState* UserDriveOf(char letter);
  int Parse(std::string_view path, bool wholeIsDirectory, DosPath& out);
  int DirectoryOf(const DosPath& path, DirNode*& node);
  // `reading`: a file that is read, which on the program's own drive may come from its data
  // folder.
  int Locate(std::string_view path, Target& target, bool reading = false);
  // Find-first of `name` in a directory.
  bool Search(DirNode& dir, std::string_view name, uint8_t attrMask, FindRecord& record,
              Dos::Search kind);
  // Whether a DOS path names an entry of `dir`, by the names its directories were entered by;
  // the entry's name (upper case) in `last`. 0, or error 5 when it names another directory.
  int EntryPathIn(std::string_view path, const DirNode& dir, std::string& last);
  int OpenHandle(std::string_view path, Access access, OpenMode mode);
  // Total or free bytes of a drive from statvfs; -1 when the drive is not there or not ready.
  int64_t DriveBytes(char letter, bool freeBytes);
  bool Fail(int code) {
    error = code;
    return false;
  }
  bool Succeed() {
    error = kOk;
    return true;
  }
  // For the services that answer a number: -1 with the error, or the number.
  int64_t Failed(int code) {
    error = code;
    return -1;
  }
  int64_t Done(int64_t value) {
    error = kOk;
    return value;
  }

  // Start-up: the drives, the current directory and the program's own path.
  void MountDrive(char letter, const std::string& hostRoot, bool own = false);
  void MapWorkingDirectory();
  void MapProgram();
  // The program directory given by the configuration, as the program's own drive.
  bool MountProgramDirectory(char& letter);
  // The first letter after the mapped ones, or 0.
  char FreeLetter() const;
  // Where a real host directory is on the drives: its drive, the DOS names of its directories
  // and its node. False when no drive holds it (outside every drive, or beyond a mount point).
  bool DosPathOfHost(const std::string& hostDir, char& letter, std::vector<std::string>& dirs,
                     DirNode*& node);

  Config config;
  DirCache cache{DirCache::Limits::ForHost(config.readers), config.clock};
  hostfs::PlaceWatch place;
  std::array<DriveState, 26> drives;
  HandleTable handles;
  char current = 'C';
  int error = kOk;
  std::string programPath;
  hostfs::Removals removals{config.trash, config.homeTrash, config.removals};
};

}  // namespace vk::dos
