#include "pc/dos/listing_ahead.h"

#include "pc/dos/search_filter.h"
#include "pc/dos/stamp.h"

namespace vk::dos {

int ListingReading::Read(int fd, const HostStat& st, DirReader& reader,
                         std::unique_ptr<hostfs::ReadAhead::Made>& made,
                         std::string& subdirectories) const {
  // A listing given back is filled again: its memory is this thread's to use.
  std::unique_ptr<ListingAhead> ahead(static_cast<ListingAhead*>(made.release()));
  if (ahead == nullptr) ahead = std::make_unique<ListingAhead>();
  if (ahead->listing == nullptr) {
    ahead->listing = std::make_unique<Listing>(ahead->generations);
  } else {
    ahead->listing->JoinGenerations(ahead->generations);
  }
  ahead->stamp = DirStamp::Of(st);
  if (const int e =
          ahead->listing->Load(fd, false, wholeReads_, reader, nullptr, nullptr, searched_)) {
    return e;
  }
  ahead->readNs = RealNowNs();
  Subdirectories(*ahead->listing, subdirectories);
  made = std::move(ahead);
  return 0;
}

void ListingReading::Subdirectories(const Listing& listing, std::string& names) const {
  for (const uint32_t i : listing.Order(false)) {
    const Entry& e = listing.at(i);
    if (!WalkLooksAt(pattern_, mask_, listing, e)) continue;
    names.append(listing.HostName(e));
    names.push_back('\0');
  }
}

}  // namespace vk::dos
