// The words of the host file-system layer (src/hostfs) the DOS model speaks in: the host's
// entries as statx sees them, their identities, descriptors, directory readings, the mount
// table, the lists and checks the directory cache is made of, and what a removal reports.
#pragma once

#include "hostfs/background_close.h"
#include "hostfs/dir_reader.h"
#include "hostfs/host_stat.h"
#include "hostfs/identity.h"
#include "hostfs/invariant.h"
#include "hostfs/lru_list.h"
#include "hostfs/moment_clock.h"
#include "hostfs/mount_info.h"
#include "hostfs/removal_sink.h"
#include "hostfs/unique_fd.h"
#include "hostfs/write_all.h"

namespace vk::dos {

using hostfs::BackgroundClose;
using hostfs::CheckedOperation;
using hostfs::DirReader;
using hostfs::HostStat;
using hostfs::Identity;
using hostfs::InvariantBroken;
using hostfs::IsDirectory;
using hostfs::IsRegular;
using hostfs::IsSymlink;
using hostfs::kChecksInvariants;
using hostfs::Kind;
using hostfs::KindOf;
using hostfs::LruLinks;
using hostfs::LruList;
using hostfs::MomentClock;
using hostfs::MountInfoLine;
using hostfs::MountTable;
using hostfs::ParseMountInfo;
using hostfs::ReadMountInfo;
using hostfs::Removal;
using hostfs::RemovalSink;
using hostfs::StatAt;
using hostfs::StatFd;
using hostfs::UniqueFd;
using hostfs::WriteAll;

}  // namespace vk::dos
