/*
 * Stores a directory's name as one length-prefixed block and looks up its entered subdirectories
 * by name. Lookup, sharing and removal go through one position search, which scans a short list
 * and asks a hash index once the list is long. The index borrows its keys from the children's own
 * names, so it must be changed together with the list.
 */
#include "hostfs/host_dir.h"

#include <cstring>

namespace vk::hostfs {

// The block holds a four-byte length, the name and a zero byte: "GAMES" takes 4 + 5 + 1 = 10
// bytes.
PackedName::PackedName(std::string_view name) : data_(new char[kHead + name.size() + 1]) {
  const auto length = static_cast<uint32_t>(name.size());
  std::memcpy(data_.get(), &length, kHead);
  std::memcpy(data_.get() + kHead, name.data(), name.size());
  data_[kHead + name.size()] = '\0';
}

// The length is copied out with memcpy, as a char block is not to be read through a uint32_t
// pointer. A default-made name has no block and reads as empty.
std::string_view PackedName::view() const {
  if (data_ == nullptr) return {};
  uint32_t length = 0;
  std::memcpy(&length, data_.get(), kHead);
  return {data_.get() + kHead, length};
}

const std::vector<std::shared_ptr<HostDir>>& HostDir::Children() const {
  static const std::vector<std::shared_ptr<HostDir>> kNone;
  return children_ != nullptr ? children_->nodes : kNone;
}

// A miss answers the list's size, or 0 without a list, so callers test the result against
// Children().size() before touching children_.
std::size_t HostDir::Position(std::string_view name) const {
  if (children_ == nullptr) return 0;
  const std::vector<std::shared_ptr<HostDir>>& nodes = children_->nodes;
  if (children_->index != nullptr) {
    const auto it = children_->index->find(name);
    return it == children_->index->end() ? nodes.size() : it->second;
  }
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i]->hostName == name) return i;
  }
  return nodes.size();
}

HostDir* HostDir::Child(std::string_view name) const {
  const std::size_t i = Position(name);
  return i < Children().size() ? children_->nodes[i].get() : nullptr;
}

std::shared_ptr<HostDir> HostDir::ChildShared(std::string_view name) const {
  const std::size_t i = Position(name);
  return i < Children().size() ? children_->nodes[i] : nullptr;
}

// Needs children_ to exist. Positions are rebuilt from scratch; below kIndexFrom nodes the index
// is dropped and lookups scan again.
void HostDir::Reindex() {
  std::vector<std::shared_ptr<HostDir>>& nodes = children_->nodes;
  if (nodes.size() < kIndexFrom) {
    children_->index.reset();
    return;
  }
  auto index = std::make_unique<std::unordered_map<std::string_view, std::size_t>>();
  index->reserve(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) index->emplace(nodes[i]->hostName.view(), i);
  children_->index = std::move(index);
}

void HostDir::AddChild(std::shared_ptr<HostDir> child) {
  if (children_ == nullptr) children_ = std::make_unique<ChildList>();
  std::vector<std::shared_ptr<HostDir>>& nodes = children_->nodes;
  nodes.push_back(std::move(child));
  // The 32nd child builds the index; later ones are only added to it.
  if (children_->index != nullptr) {
    children_->index->emplace(nodes.back()->hostName.view(), nodes.size() - 1);
  } else if (nodes.size() >= kIndexFrom) {
    Reindex();
  }
}

std::shared_ptr<HostDir> HostDir::TakeChild(std::string_view name) {
  const std::size_t i = Position(name);
  if (i >= Children().size()) return nullptr;
  std::vector<std::shared_ptr<HostDir>>& nodes = children_->nodes;
  std::shared_ptr<HostDir> child = std::move(nodes[i]);
  // The last node fills the gap, so order is not kept and its indexed position goes stale.
  // Reindexing happens while the taken child, whose name the old index still views, is alive.
  nodes[i] = std::move(nodes.back());
  nodes.pop_back();
  if (children_->index != nullptr) Reindex();
  return child;
}

std::vector<std::shared_ptr<HostDir>> HostDir::TakeChildren() {
  if (children_ == nullptr) return {};
  // The nodes are moved out first, so they outlive the index that views their names.
  std::vector<std::shared_ptr<HostDir>> nodes = std::move(children_->nodes);
  children_.reset();
  return nodes;
}

const char* NameOf(DescriptorState state) {
  switch (state) {
    case DescriptorState::kClosed:
      return "closed";
    case DescriptorState::kRecent:
      return "recent";
    case DescriptorState::kKept:
      return "kept";
    case DescriptorState::kPinned:
      return "pinned";
    case DescriptorState::kPinnedClosed:
      return "pinned, closed";
    case DescriptorState::kRoot:
      return "root";
  }
  return "?";
}

}  // namespace vk::hostfs
