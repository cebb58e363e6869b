// The directories the program works in: a tree of nodes per drive, reached component by
// component with openat(O_NOFOLLOW | O_DIRECTORY) from the drive's root, never through a
// symlink and never across a mount point. A small number of descriptors and a budget of listed
// entries stay cached, so that a run deleting file after file in one directory neither opens
// the path again nor reads the directory again for each file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pc/dos/dir_node.h"
#include "pc/dos/dir_reader.h"
#include "pc/dos/mount_info.h"

namespace vk::dos {

class DirCache {
 public:
  struct Limits {
    std::size_t openDirectories = 64;                  // descriptors kept open besides the roots
    std::size_t listedEntries = std::size_t{1} << 20;  // entries of all cached listings
  };

  DirCache() : DirCache(Limits{}) {}
  explicit DirCache(Limits limits);
  ~DirCache();
  DirCache(const DirCache&) = delete;
  DirCache& operator=(const DirCache&) = delete;

  // Takes the open root directory of a drive; the node lives as long as the cache.
  DirNode* AddRoot(const DriveRoot& drive, UniqueFd fd, const HostStat& st);

  // All of these answer a DOS error code (0 on success).
  int EnsureOpen(DirNode& node);
  int EnsureListing(DirNode& node);
  // Reads the directory again if it changed since it was read. Find-first always asks the
  // host; other callers let a comparison made a moment ago stand.
  int Refresh(DirNode& node, bool always);
  // The entry of a DOS name; a miss first reads a changed directory again. Listing::kNone
  // (with error 0) when there is no such entry.
  uint32_t Lookup(DirNode& node, NameKey name, int& error);
  // The subdirectory an entry names: a real directory on the drive's file system that is not a
  // mount point, still the one the name held when the node was made.
  int Enter(DirNode& parent, uint32_t entry, DirNode*& child);
  // The directory of a list of DOS names below `root`. The directory reached last is kept, so
  // that the next operation in it does not go through every component again while its path was
  // checked only a moment ago.
  int Walk(DirNode& root, const std::vector<std::string>& components, DirNode*& node);

  // Whether the host names of the directories from the drive's root down to `node` still lead,
  // as the host has them now (not as they were a moment ago), through exactly the directories
  // `path` holds, root first: 0; 3 when a name on the way is no longer there; 5 when a name
  // leads elsewhere (another directory, a symlink, a mount point).
  int Reaches(DirNode& node, const std::vector<Identity>& path);
  // Whether a directory, by its open descriptor, has been removed from the host.
  bool Removed(const DirNode& node) const;

  // Looks at an entry afresh; what it finds becomes what the listing shows of the entry.
  int Show(DirNode& node, uint32_t entry);
  // Looks at an entry afresh without changing what was shown.
  int Look(DirNode& node, uint32_t entry, HostStat& st);
  // The DOS attributes of an entry of `node` with what the host says of it.
  uint8_t AttributesOf(DirNode& node, const Entry& entry, const HostStat& st);

  // The program changed the directory itself and its listing: the directory's stamp right after
  // the change is taken as the listing's own, so changes from outside made later still show.
  void Changed(DirNode& node);
  // Lets go of the subdirectory of a host name (renamed away or replaced).
  void Forget(DirNode& parent, std::string_view hostName);
  std::string HostPathOf(const DirNode& node) const;
  // The node of `node` as the owner of a search holds it.
  std::shared_ptr<DirNode> Share(DirNode& node);

 private:
  int Open(DirNode& node);
  int Load(DirNode& node, const NameMemory* keep);
  bool IsMountPoint(const DirNode& parent, std::string_view name, const HostStat& st);
  void CloseFd(DirNode& node);
  void DropListing(DirNode& node);
  void Detach(DirNode& node);
  void ResetContents(DirNode& node);
  void EvictDescriptors();
  void EvictListings(const DirNode& keep);

  // The last directory walked to.
  struct LastWalk {
    const DirNode* root = nullptr;
    std::vector<std::string> components;
    std::weak_ptr<DirNode> node;
  };

  Limits limits_;
  LastWalk last_;
  std::vector<DirNode*> chainScratch_;
  std::vector<std::shared_ptr<DirNode>> roots_;
  LruList openDirs_{&DirNode::fdLinks};
  LruList listed_{&DirNode::listingLinks};
  std::size_t listedEntries_ = 0;
  uint64_t generations_ = 0;
  DirReader reader_;
  MountTable mounts_;
};

}  // namespace vk::dos
