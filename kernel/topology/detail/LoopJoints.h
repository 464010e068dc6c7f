#pragma once
#include <vector>

#include "kora/topology/CoedgeList.h"

namespace kora {

// Makes every joint of a closed loop exact: where a curve's end and the
// next one's start differ, both move to one point near them (between two
// lines the middle, beside a line the curved neighbour's own end, between
// two curved ones the meeting of their carriers), a line by moving its end,
// any other curve by re-seating its end on its own carrier (an arc stays on
// its circle).
void CloseJoints(CCoedgeList& loop);

// Removes from a closed loop every curve not longer than g_DistEpsilon,
// joining its two neighbours at one point near it as CloseJoints does.
// kept, when given, receives the indices of the curves left. False when a
// short curve remains because too few curves are left to take it.
bool DropShortCurves(CCoedgeList& loop, std::vector<int>* kept = nullptr);

// The same, with one entry per coedge in sources that loses the entries of
// the curves removed.
template <class T>
bool DropShortCurves(CCoedgeList& loop, std::vector<T>* sources) {
  std::vector<int> kept;
  const bool sound = DropShortCurves(loop, &kept);
  if (sources) {
    std::vector<T> left;
    left.reserve(kept.size());
    for (int i : kept) left.push_back((*sources)[i]);
    sources->swap(left);
  }
  return sound;
}

}  // namespace kora
