// A directory's listing read ahead of a walk of subdirectories (hostfs::ReadAhead), in a reader
// thread: the listing as a first reading makes it, with the stamp of the directory it was made
// of, and the subdirectories the walk will go into, in its order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "hostfs/read_ahead.h"
#include "pc/dos/dir_node.h"
#include "pc/dos/fcb_pattern.h"
#include "pc/dos/listing.h"
#include "pc/dos/searched_names.h"

namespace vk::dos {

struct ListingAhead : hostfs::ReadAhead::Made {
  uint64_t generations = 0;  // the listing's own, until the cache takes it
  std::unique_ptr<Listing> listing;
  DirStamp stamp;      // the directory's times right before it was read
  int64_t readNs = 0;  // when it was read (real time)
  std::size_t Bytes() const override { return listing != nullptr ? listing->Bytes() : 0; }
};

// How a walk with `pattern` and `mask` reads the directories of a drive ahead: as a first
// reading of the directory names them, noting the entries of `searched`.
class ListingReading : public hostfs::ReadAhead::Reading {
 public:
  ListingReading(bool wholeReads, std::shared_ptr<const SearchedNames> searched,
                 const FcbPattern& pattern, uint8_t mask)
      : wholeReads_(wholeReads), searched_(std::move(searched)), pattern_(pattern), mask_(mask) {}

  int Read(int fd, const HostStat& st, DirReader& reader,
           std::unique_ptr<hostfs::ReadAhead::Made>& made,
           std::string& subdirectories) const override;
  // The host names of the entries of `listing` the walk will look at, in its order, each
  // followed by a zero byte.
  void Subdirectories(const Listing& listing, std::string& names) const;

 private:
  bool wholeReads_;
  std::shared_ptr<const SearchedNames> searched_;
  FcbPattern pattern_;
  uint8_t mask_;
};

}  // namespace vk::dos
