// The lists the directory cache threads through its nodes: least recently used last, and a node
// is on a list only when the list says so, never because its links happen to look like it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostfs/lru_list.h"

namespace vk::hostfs {
namespace {

struct Item;
struct OnShelf {
  using Node = Item;
  static LruLinks<OnShelf>* LinksOf(Item& item);
};
struct Item {
  char name;
  LruLinks<OnShelf> links;
};
LruLinks<OnShelf>* OnShelf::LinksOf(Item& item) {
  return &item.links;
}

// The items of a list, newest first.
std::string Order(const LruList<OnShelf>& list) {
  std::string names;
  for (const Item* i = list.Newest(); i != nullptr; i = i->links.next) names += i->name;
  return names;
}

TEST(LruList, TouchMakesTheNewestAndRemoveTakesOut) {
  struct Case {
    const char* steps;  // "+a": touch a, "-a": remove a
    const char* order;  // newest first
  };
  const Case cases[] = {
      {"+a", "a"},        {"+a+b+c", "cba"},   {"+a+b+c+a", "acb"}, {"+a+b+c+c", "cba"},
      {"+a+b+c-a", "cb"}, {"+a+b+c-b", "ca"},  {"+a+b+c-c", "ba"},  {"+a-a", ""},
      {"+a-a+a+b", "ba"}, {"+a+b-a-b+c", "c"},
  };
  for (const Case& c : cases) {
    Item items[3] = {{'a', {}}, {'b', {}}, {'c', {}}};
    LruList<OnShelf> list;
    const std::string steps = c.steps;
    for (std::size_t k = 0; k + 1 < steps.size(); k += 2) {
      Item& item = items[steps[k + 1] - 'a'];
      if (steps[k] == '+') {
        list.Touch(item);
      } else {
        list.Remove(item);
      }
      ASSERT_TRUE(list.WellFormed()) << c.steps << " at " << k;
    }
    EXPECT_EQ(Order(list), c.order) << c.steps;
    EXPECT_EQ(list.size(), std::string(c.order).size()) << c.steps;
    const std::string order = c.order;
    EXPECT_EQ(list.Oldest(), order.empty() ? nullptr : &items[order.back() - 'a']) << c.steps;
    for (Item& item : items) {
      EXPECT_EQ(list.Contains(item), order.find(item.name) != std::string::npos) << c.steps;
    }
  }
}

// A node taken for a member of a list of the same kind it is not on: builds that check stop
// there, the others leave both lists as they are.
TEST(LruList, ANodeOfAnotherListIsNeverTakenForOneOfThis) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Item a{'a', {}};
  Item b{'b', {}};
  LruList<OnShelf> first;
  LruList<OnShelf> second;
  first.Touch(a);
  first.Touch(b);
  if constexpr (kChecksInvariants) {
    EXPECT_DEATH(second.Remove(b), "invariant broken");
    EXPECT_DEATH(second.Touch(a), "invariant broken");
  } else {
    second.Remove(b);
    second.Touch(a);
  }
  EXPECT_FALSE(second.Contains(a));
  EXPECT_TRUE(first.Contains(a));
  EXPECT_EQ(Order(first), "ba");
  EXPECT_EQ(second.size(), 0u);
  EXPECT_TRUE(first.WellFormed());
  EXPECT_TRUE(second.WellFormed());
}

}  // namespace
}  // namespace vk::hostfs
