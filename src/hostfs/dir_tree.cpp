#include "hostfs/dir_tree.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace vk::hostfs {

UniqueFd OpenDirectory(int dirFd, const char* name, int flags) {
  flags |= O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;
  UniqueFd fd(::openat(dirFd, name, flags | O_NOATIME));
  if (!fd.valid() && errno == EPERM) fd.Reset(::openat(dirFd, name, flags));
  return fd;
}

DirTree::DirTree(Limits limits, const MomentClock* clock, Contents* contents)
    : limits_(limits), clock_(clock), contents_(contents) {}

DirTree::~DirTree() {
  // The layer above lets go of the nodes itself while it is still there (LetGoAll).
  contents_ = nullptr;
  LetGoAll();
}

void DirTree::LetGoAll() {
  const Operation operation(*this);
  for (const std::shared_ptr<HostDir>& root : roots_) Detach(*root);
  roots_.clear();
  chain_.clear();  // the way began at one of the roots
}

uint32_t DirTree::NowMs() const {
  return clock_ != nullptr ? clock_->NowMs() : HostNowMs();
}

void DirTree::AddRoot(std::shared_ptr<HostDir> root, UniqueFd fd, const HostStat& st) {
  const Operation operation(*this);
  root->isRoot = true;
  root->parent = nullptr;
  root->id = st.id;
  root->idKnown = true;
  HostDir& node = *root;
  roots_.push_back(std::move(root));
  SetDescriptor(node, DescriptorState::kRoot, std::move(fd));
}

std::shared_ptr<HostDir> DirTree::Share(HostDir& node) {
  if (node.isRoot) {
    for (const std::shared_ptr<HostDir>& root : roots_) {
      if (root.get() == &node) return root;
    }
    return nullptr;
  }
  if (node.parent == nullptr) return nullptr;
  return node.parent->ChildShared(node.hostName);
}

std::string DirTree::HostPathOf(const HostDir& node) const {
  std::vector<std::string_view> names;
  for (const HostDir* n = &node; n != nullptr && !n->isRoot; n = n->parent) {
    names.push_back(n->hostName.view());
  }
  std::string path = node.drive->hostRoot;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (path.empty() || path.back() != '/') path.push_back('/');
    path += *it;
  }
  return path;
}

bool DirTree::IsMountPoint(const HostDir& parent, std::string_view name, const HostStat& st) {
  if (st.mountRootKnown) return st.mountRoot;
  if (st.id.dev != parent.drive->dev) return true;
  std::string path = HostPathOf(parent);
  if (path.back() != '/') path.push_back('/');
  path += name;
  return mounts_.IsMountPoint(path);
}

int DirTree::Enter(HostDir& parent, HostDir& child, HostStat& st, bool& looked,
                   OpenedAhead* ahead) {
  const Operation operation(*this);
  looked = false;
  if (child.fd.valid()) {
    const uint32_t now = NowMs();
    if (now - child.checkedMs < kTrustMs) return EnsureOpen(child);
    if (const int error = EnsureOpen(parent)) return error;
    if (StatAt(parent.fd.get(), child.hostName.c_str(), st) == 0 && S_ISDIR(st.mode) &&
        st.id.SameAs(child.id) && !IsMountPoint(parent, child.hostName, st)) {
      child.checkedMs = now;
      looked = true;
      return EnsureOpen(child);
    }
    Close(child);  // the name holds another directory now, or none
  }
  if (const int error = Open(child, &st, ahead)) return error;
  looked = true;
  return 0;
}

int DirTree::StillHolds(HostDir& parent, const HostDir& child, const Identity& expected) {
  const Operation operation(*this);
  HostStat st;
  if (const int err = StatAt(parent.fd.get(), child.hostName.c_str(), st)) return err;
  if (!S_ISDIR(st.mode) || !st.id.SameAs(expected) || (st.mountRootKnown && st.mountRoot)) {
    return ESTALE;
  }
  return 0;
}

int DirTree::Reaches(HostDir& node, const std::vector<Identity>& path) {
  const Operation operation(*this);
  std::vector<HostDir*>& chain = chainScratch_;
  chain.clear();
  for (HostDir* n = &node; n != nullptr; n = n->parent) chain.push_back(n);
  std::reverse(chain.begin(), chain.end());
  if (node.detached || !chain.front()->isRoot || path.size() != chain.size()) return ESTALE;
  for (std::size_t k = 1; k < chain.size(); ++k) {
    HostDir& parent = *chain[k - 1];
    // Opening a parent again finds out whether its name still holds it.
    if (const int error = EnsureOpen(parent)) return error;
    if (!parent.id.SameAs(path[k - 1])) return ESTALE;
    if (const int error = StillHolds(parent, *chain[k], path[k])) return error;
  }
  if (const int error = EnsureOpen(node)) return error;
  return node.id.SameAs(path.back()) ? 0 : ESTALE;
}

bool DirTree::Removed(const HostDir& node) const {
  HostStat st;
  return node.fd.valid() && StatFd(node.fd.get(), st) == 0 && st.links == 0;
}

void DirTree::Forget(HostDir& parent, std::string_view hostName) {
  const Operation operation(*this);
  const std::shared_ptr<HostDir> child = parent.TakeChild(hostName);
  if (child != nullptr) Detach(*child);
}

void DirTree::Empty(HostDir& node) {
  if (contents_ != nullptr) contents_->Emptied(node);
  for (const std::shared_ptr<HostDir>& child : node.TakeChildren()) Detach(*child);
}

void DirTree::Detach(HostDir& node) {
  Empty(node);
  if (IsPinned(node.fd.state())) CutWay(node);
  if (node.fd.state() != DescriptorState::kClosed) SetDescriptor(node, DescriptorState::kClosed);
  node.parent = nullptr;
  node.detached = true;
}

}  // namespace vk::hostfs
