// A least-recently-used list threaded through the objects on it. Each list has links of its own
// in them, found by its tag (`Tag::LinksOf(node)`, null where an object has none just now), and
// the links name the list that holds the object: membership is recorded, never guessed, and a
// node handed to a list it is not on is a fault the checks catch (nothing changes in a release
// build).
#pragma once

#include <cstddef>

#include "hostfs/invariant.h"

namespace vk::hostfs {

template <typename Tag>
struct LruLinks {
  using Node = typename Tag::Node;
  Node* prev = nullptr;  // the one used more recently
  Node* next = nullptr;
  const void* list = nullptr;  // the list holding the object; null: none
};

template <typename Tag>
class LruList {
 public:
  using Node = typename Tag::Node;

  LruList() = default;
  LruList(const LruList&) = delete;
  LruList& operator=(const LruList&) = delete;

  bool Contains(Node& node) const {
    const LruLinks<Tag>* links = Tag::LinksOf(node);
    return links != nullptr && links->list == this;
  }
  // Makes the node the most recent, adding it when it is on no list.
  void Touch(Node& node);
  // Only for a node on this list.
  void Remove(Node& node);
  Node* Newest() const { return head_; }
  Node* Oldest() const { return tail_; }
  std::size_t size() const { return size_; }
  // Whether the links agree: `size()` objects from the newest to the oldest, each on this list,
  // each linked back to the one before it.
  bool WellFormed() const;

 private:
  void Unlink(const LruLinks<Tag>& links);

  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  std::size_t size_ = 0;
};

template <typename Tag>
void LruList<Tag>::Touch(Node& node) {
  LruLinks<Tag>* links = Tag::LinksOf(node);
  VK_INVARIANT(links != nullptr && (links->list == nullptr || links->list == this));
  if (links == nullptr || head_ == &node) return;
  if (links->list == this) {
    Unlink(*links);
  } else if (links->list != nullptr) {
    return;  // on another list
  }
  links->prev = nullptr;
  links->next = head_;
  links->list = this;
  if (head_ != nullptr) Tag::LinksOf(*head_)->prev = &node;
  head_ = &node;
  if (tail_ == nullptr) tail_ = &node;
  ++size_;
}

template <typename Tag>
void LruList<Tag>::Remove(Node& node) {
  LruLinks<Tag>* links = Tag::LinksOf(node);
  VK_INVARIANT(links != nullptr && links->list == this);
  if (links == nullptr || links->list != this) return;
  Unlink(*links);
  *links = LruLinks<Tag>{};
}

template <typename Tag>
void LruList<Tag>::Unlink(const LruLinks<Tag>& links) {
  if (links.prev != nullptr) {
    Tag::LinksOf(*links.prev)->next = links.next;
  } else {
    head_ = links.next;
  }
  if (links.next != nullptr) {
    Tag::LinksOf(*links.next)->prev = links.prev;
  } else {
    tail_ = links.prev;
  }
  --size_;
}

template <typename Tag>
bool LruList<Tag>::WellFormed() const {
  std::size_t count = 0;
  const Node* before = nullptr;
  for (Node* n = head_; n != nullptr; n = Tag::LinksOf(*n)->next) {
    const LruLinks<Tag>* links = Tag::LinksOf(*n);
    if (links == nullptr || links->list != this || links->prev != before || ++count > size_) {
      return false;
    }
    before = n;
  }
  return count == size_ && tail_ == before;
}

}  // namespace vk::hostfs
