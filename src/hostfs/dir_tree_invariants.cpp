// What the directory tree relies on, checked in one place: by the tests after each step, and by
// builds that check after each of its operations.
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "hostfs/dir_tree.h"

namespace vk::hostfs {

namespace {

using State = DescriptorState;

// A check looks at every node. In a big tree it comes only every so many operations, so that
// it costs an operation about as much as looking at this many nodes.
constexpr std::size_t kLookedPerOperation = 64;

std::size_t Index(State state) {
  return static_cast<std::size_t>(state);
}

}  // namespace

void DirTree::AssertInvariants() {
  if (++sinceCheck_ < checkEvery_) return;
  sinceCheck_ = 0;
  std::size_t looked = 0;
  const std::string broken = CheckInvariants(&looked);
  if (!broken.empty()) InvariantBroken(__FILE__, __LINE__, broken);
  checkEvery_ = looked / kLookedPerOperation;
}

std::string DirTree::CheckInvariants(std::size_t* lookedOut) const {
  std::size_t scratch = 0;
  std::size_t& looked = lookedOut != nullptr ? *lookedOut : scratch;
  const auto broken = [this](const HostDir& node, std::string_view what) {
    return HostPathOf(node) + " (" + NameOf(node.fd.state()) + "): " + std::string(what);
  };
  std::array<std::size_t, kDescriptorStates> counted{};
  std::vector<const HostDir*> pinnedSeen;  // compared with the way before it is gone along
  std::size_t recentSeen = 0;

  // Every node of the tree: alive, in its place, its state matching its descriptor and the
  // list it is on.
  std::vector<std::pair<HostDir*, HostDir*>> pending;  // a node and its parent
  for (const std::shared_ptr<HostDir>& root : roots_) pending.emplace_back(root.get(), nullptr);
  while (!pending.empty()) {
    const auto [node, parent] = pending.back();
    pending.pop_back();
    ++looked;
    const State state = node->fd.state();
    if (node->detached) return broken(*node, "let go, but still in the tree");
    if (node->parent != parent) return broken(*node, "its parent is not the one it is under");
    if (parent != nullptr && parent->Child(node->hostName) != node) {
      return broken(*node, "its name in its parent leads elsewhere");
    }
    if (node->isRoot != (parent == nullptr)) return broken(*node, "a root below another node");
    if (parent != nullptr && node->drive != parent->drive) {
      return broken(*node, "on another drive than its parent");
    }
    if (node->fd.valid() != IsOpen(state)) {
      return broken(*node, node->fd.valid() ? "a descriptor in a closed state"
                                            : "no descriptor in an open state");
    }
    if ((state == State::kRoot) != node->isRoot) {
      return broken(*node, "the state of a root is for drive roots alone");
    }
    if ((state == State::kRecent) != recent_.Contains(*node)) {
      return broken(*node, state == State::kRecent ? "recent, but not on the list of recent ones"
                                                   : "on the list of recent ones");
    }
    ++counted[Index(state)];
    if (IsPinned(state)) pinnedSeen.push_back(node);
    if (state == State::kRecent) ++recentSeen;
    for (const std::shared_ptr<HostDir>& child : node->Children()) {
      pending.emplace_back(child.get(), node);
    }
  }

  // The counts: of the nodes in each state, and of those on the list (every one of them in the
  // tree, as their numbers agree: only then is the list gone along).
  for (std::size_t s = 0; s < kDescriptorStates; ++s) {
    if (s != Index(State::kClosed) && counted[s] != counts_[s]) {
      return std::string("the count of ") + NameOf(static_cast<State>(s)) + " descriptors is " +
             std::to_string(counts_[s]) + ", the tree holds " + std::to_string(counted[s]);
    }
  }
  looked += recent_.size();
  if (recent_.size() != recentSeen) {
    return "the list of recent descriptors holds " + std::to_string(recent_.size()) +
           ", the tree " + std::to_string(recentSeen);
  }
  if (!recent_.WellFormed()) return "the list of recent descriptors is broken";

  // The way to the directory searched last: a root and the pinned nodes below it, each the
  // parent's child, no longer than the most pinned, and every pinned node on it.
  looked += chain_.size();
  if (chain_.size() > kMostPinned) {
    return "the way to the directory searched last is longer than " + std::to_string(kMostPinned);
  }
  std::sort(pinnedSeen.begin(), pinnedSeen.end());
  for (std::size_t k = 0; k < chain_.size(); ++k) {
    const bool inTree =
        k == 0 ? std::any_of(
                     roots_.begin(), roots_.end(),
                     [this](const std::shared_ptr<HostDir>& r) { return r.get() == chain_[0]; })
               : std::binary_search(pinnedSeen.begin(), pinnedSeen.end(), chain_[k]);
    if (!inTree) {
      return "directory " + std::to_string(k) +
             " of the way to the one searched last is no pinned one of the tree";
    }
  }
  for (std::size_t k = 0; k < chain_.size(); ++k) {
    const HostDir& node = *chain_[k];
    if (k == 0 && (!node.isRoot || node.detached)) return broken(node, "a way from no root");
    if (k > 0 && (node.parent != chain_[k - 1] || !IsPinned(node.fd.state()))) {
      return broken(node, "on the way, but not pinned below the one before");
    }
  }
  const std::size_t pinned = Descriptors(State::kPinned) + Descriptors(State::kPinnedClosed);
  if (pinned != (chain_.empty() ? 0 : chain_.size() - 1)) {
    return std::to_string(pinned) + " pinned, but " + std::to_string(chain_.size()) +
           " on the way, its root included";
  }

  // What the reserve of the process's descriptors was made for (Limits::ForHost): no more
  // recent or kept ones than the limits allow, no more pinned ones than the way can hold.
  if (Descriptors(State::kRecent) > limits_.openDirectories) {
    return "more recent descriptors than the limit";
  }
  if (Descriptors(State::kKept) > limits_.keptDirectories) {
    return "more kept descriptors than the limit";
  }
  return {};
}

}  // namespace vk::hostfs
