// DOS on Linux: drives are host directories, names are 8.3 names in code page 437, and every
// file operation resolves its path component by component from the drive's root without
// following symlinks and without crossing a mount point.
//
// The interface mirrors the DOS services the program uses. Paths are DOS paths in code page 437
// ("C:\WORK\*.BAK", "C:", "\TEMP\X.TXT", "X.TXT"); a path without a drive is on the current
// drive, one without a leading backslash is relative to that drive's current directory. Every
// operation sets the pending error code (0 on success), which callers read and clear with
// TakeError(), as IOResult does.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hostfs/identity.h"
#include "hostfs/moment_clock.h"
#include "hostfs/removal_sink.h"

namespace vk::dos {

using hostfs::Identity;
using hostfs::MomentClock;
using hostfs::Removal;
using hostfs::RemovalSink;

// DOS error codes.
enum Error : int {
  kOk = 0,
  kInvalidFunction = 1,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kInvalidDrive = 15,
  kNotSameDevice = 17,
  kNoMoreFiles = 18,
  kWriteProtected = 19,
  kNotReady = 21,
  kWriteFault = 29,
  kReadFault = 30,
  kFileExists = 80,
};

// DOS attribute bits.
namespace attr {
constexpr uint8_t kReadOnly = 0x01;
constexpr uint8_t kHidden = 0x02;
constexpr uint8_t kSystem = 0x04;
constexpr uint8_t kVolume = 0x08;
constexpr uint8_t kDirectory = 0x10;
constexpr uint8_t kArchive = 0x20;
constexpr uint8_t kAll = 0x3F;
constexpr uint8_t kDevice = 0x40;  // only in the record of a device name found by find-first
}  // namespace attr

// One drive letter and the host directory it stands for. An empty hostRoot is a floppy drive
// without a medium: valid, but not ready.
struct DriveMapping {
  char letter = 'C';
  std::string hostRoot;
};

// The default drive map: A: and B: floppies without a medium, C: the root file system, D:, E:, …
// the other mounted disk file systems in mount order.
std::vector<DriveMapping> DefaultDriveMap();

// Replaces the hard drives (C: onward) of the default map by exactly the given ones; A: and B:
// stay floppies without a medium unless they are given themselves.
std::vector<DriveMapping> DriveMapWith(const std::vector<DriveMapping>& mapped);

struct Config {
  std::vector<DriveMapping> drives;  // empty: DefaultDriveMap()
  std::string hostWorkingDirectory;  // empty: the process's working directory
  std::string hostExecutable;        // empty: /proc/self/exe
  // The program's own directory, where its setup file is kept; empty: the executable's
  // directory. An installed program keeps it in a folder of the user's. It is a drive of its
  // own then (see ProgramPath), and a file read there that is not there is read from
  // `programDataDirectory` instead (the help and font files the installation brought).
  std::string programDirectory;
  std::string programDataDirectory;
  // Targets of LPT1..LPT3: a file or device path (appended to), or "|command" (the bytes go to
  // the command's standard input). Empty: LPT1 goes to "lp -o raw" when lp exists, otherwise
  // the port is not ready; LPT2 and LPT3 are not ready.
  std::array<std::string, 3> lpt;
  // With `trash`, a delete of what a search found (DeleteFound) moves the entry into the
  // freedesktop.org trash instead: the home trash `homeTrash` ($XDG_DATA_HOME/Trash) for an
  // entry on its file system, else the trash at the top of the entry's file system. An entry
  // that cannot be moved stays. `removals` (not owned, may be null) hears of every entry
  // DeleteFound removed.
  bool trash = false;
  std::string homeTrash;
  RemovalSink* removals = nullptr;
  // How a delete of what a search found proves that the directories on its way are still the
  // ones they were: by watching them where the host allows it (each is looked at afresh once,
  // and again when something there changed), or, when false, by looking at each afresh for
  // every delete.
  bool watchPlaces = true;
  // The clock (not owned) by which a directory looked at a moment ago is taken to be unchanged;
  // null: the host's monotonic clock. Read from the threads that read directories ahead too.
  const MomentClock* clock = nullptr;
  // Threads that read the directories a walk of the tree goes into next ahead of it, in the
  // walk's order (0: the walk reads each directory itself). What the walk finds, and in which
  // order, is the same either way.
  std::size_t readers = 0;
};

// Packed DOS date and time stamps.
uint16_t PackDate(int year, int month, int day);
uint16_t PackTime(int hour, int minute, int second);
struct UnpackedStamp {
  int year, month, day, hour, minute, second;
};
UnpackedStamp UnpackStamp(uint16_t date, uint16_t time);

// The find-first/find-next record (the DOS disk transfer area).
struct FindRecord {
  uint8_t attr = 0;
  uint16_t time = 0;
  uint16_t date = 0;
  uint64_t size = 0;  // the real size of the file; directories have size 0
  std::string name;   // the DOS name, at most 12 characters, code page 437
  // The host entry that was found, to which a delete of what was found is bound (DeleteFound);
  // unknown for "." and ".." and for devices.
  Identity id;
  // Search state of find-next; opaque to callers.
  std::shared_ptr<void> search;
};

// A directory the program has reached, kept so that it can be searched again without its DOS
// path being walked anew: a walk through the tree gets the root and then the directory of each
// directory entry it finds. Copies stand for the same directory. Empty: no directory.
class DirHandle {
 public:
  bool valid() const { return node_ != nullptr; }

 private:
  friend class Dos;
  std::shared_ptr<void> node_;
};

// Which entries a search hands out (see FindFirst, FindFirstDirectory, FindFirstMatchingHost).
enum class FindKind : uint8_t { kEntries, kDirectories, kMatchingHost };

enum class Access : uint8_t { kRead, kWrite, kReadWrite };
enum class SeekFrom : uint8_t { kStart, kCurrent, kEnd };

class Dos {
 public:
  explicit Dos(Config config);
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // --- pending error (IOResult) ---------------------------------------------------------
  int LastError() const;
  int TakeError();  // returns the pending error and clears it
  void ClearError();

  // --- disks and drives -------------------------------------------------------------------
  void ResetDisk();           // service 0x0D; clears the pending error
  char CurrentDrive() const;  // 'A'..'Z'
  // Service 0x0E: the drive becomes current if it is a drive of the user's (a floppy without a
  // medium is one). The program's own drive (see ProgramPath) is none and is never selected.
  void SelectDrive(char letter);
  int64_t DiskSize(char letter);  // total bytes; -1 when invalid or not ready
  int64_t DiskFree(char letter);  // free bytes; -1 when invalid or not ready
  // The current directory of a drive as a full DOS path: "C:\WORK", or "C:\" for the root.
  std::string CurrentDirectory(char letter);
  // Makes a directory the current directory of its drive (the current drive stays).
  bool ChangeDirectory(std::string_view path);
  // The DOS path of the running program's file, for example "C:\TOOLS\VESKARO". When its
  // directory lies on none of the drives, it is the root of a drive of its own at the first
  // letter after them ("D:\VESKARO"): paths on it lead to the program's files, but it is never
  // selected, so no drive list or run ever holds it.
  std::string ProgramPath() const;

  // --- directory search -------------------------------------------------------------------
  // Finds the first entry matching the pattern's last component (FCB-style 8 + 3 matching,
  // case-insensitive) with the attribute mask. False with error 2, 3 or 18 when none is found.
  bool FindFirst(std::string_view pattern, uint8_t attrMask, FindRecord& record);
  bool FindNext(FindRecord& record);
  // The same search for a walk through the directory tree: only directories are handed out,
  // and entries the listing knows to be something else are passed over without being looked
  // at. FindNext goes on in the same way.
  bool FindFirstDirectory(std::string_view pattern, uint8_t attrMask, FindRecord& record);
  // The same search for the files of a rule: an entry whose DOS name is an alias matches a
  // pattern with wildcards only if its host name matches the pattern too, case ignored, its
  // extension being what follows the host name's last dot and its name what stands before it
  // (page.tmpl, alias PAGE~1.TMP, is no match of *.TMP; my file.bak, alias MYFILE~1.BAK, is one
  // of *.BAK). A pattern without wildcards matches as in FindFirst. FindNext goes on in the
  // same way.
  bool FindFirstMatchingHost(std::string_view pattern, uint8_t attrMask, FindRecord& record);

  // --- a walk through the tree ------------------------------------------------------------
  // The root directory of a drive; empty, with error 15 or 21, when it is not there or not ready.
  DirHandle RootDirectory(char letter);
  // The directory a search of subdirectories (FindFirstDirectory, or FindFirstIn with
  // FindKind::kDirectories) has just handed out in `found`; empty, with error 3, when it was no
  // directory that could be entered.
  DirHandle FoundDirectory(const FindRecord& found);
  // The search of one kind in a directory reached before, for the names `name` matches (the last
  // component of a search path, "*.BAK"): the same as that search of the directory's DOS path.
  // Error 3 when the directory has been let go (renamed away or replaced).
  bool FindFirstIn(const DirHandle& dir, std::string_view name, uint8_t attrMask,
                   FindRecord& record, FindKind kind = FindKind::kEntries);
  // The names the program is about to search every directory for ("*.BAK", "*.TMP"). What a
  // directory read from now on holds of them is kept when the rest of its listing has to leave
  // the memory, so that a search for one of them in an unchanged directory never reads it again.
  void SetSearchedNames(const std::vector<std::string>& names);
  // How many directories a walk of the tree found read ahead when it came to them (Config::
  // readers), for diagnostics.
  uint64_t DirectoriesReadAhead() const;

  // --- attributes -------------------------------------------------------------------------
  bool GetAttributes(std::string_view path, uint8_t& attributes);

  // --- files ------------------------------------------------------------------------------
  // Handles are small non-negative numbers; -1 means failure (see the pending error).
  int Create(std::string_view path);     // creates or truncates
  int CreateNew(std::string_view path);  // fails with 80 when the file exists
  int Open(std::string_view path, Access access);
  int64_t Read(int handle, void* buffer, std::size_t count);
  int64_t Write(int handle, const void* buffer, std::size_t count);
  int64_t Seek(int handle, int64_t offset, SeekFrom from);  // new position, or -1
  int64_t FileSize(int handle);
  bool Close(int handle);
  // Deletes a file (not a directory). Deletes only the entry the directory listing showed: an
  // entry replaced since then is not deleted (error 5).
  bool Delete(std::string_view path);
  // Deletes what a search found, by its path, only while that path still leads, name by name as
  // the host has them now, through the very directories the entry was found in to the very
  // entry found. Error 2 only when the entry is gone from there (its name is no longer in its
  // directory, or the directory itself was removed); error 5 when anything on the way or the
  // entry itself was replaced, or the path leads elsewhere (a symlink, a mount point); error 3
  // when a directory on the way is no longer there under its name. With Config::trash the
  // entry is moved into the trash instead, never deleted (trash.h).
  bool DeleteFound(std::string_view path, const FindRecord& found);
  // Renames within one directory or across directories of one drive.
  bool Rename(std::string_view from, std::string_view to);
  // Returns once the host has freed every file deleted so far: the host frees a deleted file in
  // the background (the delete has returned by then), and the program ends only once all are.
  void Settle();

  // --- diagnostics ------------------------------------------------------------------------
  // The host path a DOS path resolves to, if it resolves.
  std::optional<std::string> HostPath(std::string_view path);

 private:
  enum class Search : uint8_t { kEntries, kDirectories, kMatchingHost };
  bool Find(std::string_view pattern, uint8_t attrMask, FindRecord& record, Search kind);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vk::dos
