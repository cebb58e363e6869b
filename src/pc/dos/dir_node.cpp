#include "pc/dos/dir_node.h"

namespace vk::dos {

void LruList::Touch(DirNode& node) {
  LruLinks& l = node.*links_;
  if (l.linked && head_ == &node) return;
  if (l.linked) Remove(node);
  l.prev = nullptr;
  l.next = head_;
  if (head_ != nullptr) (head_->*links_).prev = &node;
  head_ = &node;
  if (tail_ == nullptr) tail_ = &node;
  l.linked = true;
  ++size_;
}

void LruList::Remove(DirNode& node) {
  LruLinks& l = node.*links_;
  if (!l.linked) return;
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
