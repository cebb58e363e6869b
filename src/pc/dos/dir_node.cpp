#include "pc/dos/dir_node.h"

namespace vk::dos {

std::size_t DirNode::Position(std::string_view name) const {
  if (index_ != nullptr) {
    const auto it = index_->find(name);
    return it == index_->end() ? children.size() : it->second;
  }
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (children[i]->hostName == name) return i;
  }
  return children.size();
}

DirNode* DirNode::Child(std::string_view name) const {
  const std::size_t i = Position(name);
  return i < children.size() ? children[i].get() : nullptr;
}

std::shared_ptr<DirNode> DirNode::ChildShared(std::string_view name) const {
  const std::size_t i = Position(name);
  return i < children.size() ? children[i] : nullptr;
}

void DirNode::Reindex() {
  if (children.size() < kIndexFrom) {
    index_.reset();
    return;
  }
  index_ = std::make_unique<std::unordered_map<std::string_view, std::size_t>>();
  index_->reserve(children.size());
  for (std::size_t i = 0; i < children.size(); ++i) index_->emplace(children[i]->hostName, i);
}

void DirNode::AddChild(std::shared_ptr<DirNode> child) {
  children.push_back(std::move(child));
  if (index_ != nullptr) {
    index_->emplace(children.back()->hostName, children.size() - 1);
  } else if (children.size() >= kIndexFrom) {
    Reindex();
  }
}

std::shared_ptr<DirNode> DirNode::TakeChild(std::string_view name) {
  const std::size_t i = Position(name);
  if (i >= children.size()) return nullptr;
  std::shared_ptr<DirNode> child = std::move(children[i]);
  children[i] = std::move(children.back());
  children.pop_back();
  if (index_ != nullptr) Reindex();
  return child;
}

bool LruList::Linked(const DirNode& node) const {
  return (node.*links_).prev != nullptr || head_ == &node;
}

void LruList::Touch(DirNode& node) {
  LruLinks& l = node.*links_;
  if (head_ == &node) return;
  if (Linked(node)) Remove(node);
  l.prev = nullptr;
  l.next = head_;
  if (head_ != nullptr) (head_->*links_).prev = &node;
  head_ = &node;
  if (tail_ == nullptr) tail_ = &node;
  ++size_;
}

void LruList::Remove(DirNode& node) {
  LruLinks& l = node.*links_;
  if (!Linked(node)) return;
  if (l.prev != nullptr) {
    (l.prev->*links_).next = l.next;
  } else {
    head_ = l.next;
  }
  if (l.next != nullptr) {
    (l.next->*links_).prev = l.prev;
  } else {
    tail_ = l.prev;
  }
  l = LruLinks{};
  --size_;
}

}  // namespace vk::dos
