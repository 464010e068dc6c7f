#pragma once
#include <algorithm>
#include <iterator>

namespace kora {

// Sorts [first, last) by less, by insertion where the range is as short as
// the arrangement's usual buckets (a vertex's ends, an input's splits):
// there std::sort would insert too, so the order is the same, ties included.
template <class It, class Less>
void SortFew(It first, It last, const Less& less) {
  if (last - first > 16) {
    std::sort(first, last, less);
    return;
  }
  for (It i = first; i != last; ++i) {
    auto item = std::move(*i);
    It at = i;
    for (; at != first && less(item, *std::prev(at)); --at) *at = std::move(*std::prev(at));
    *at = std::move(item);
  }
}

}  // namespace kora
