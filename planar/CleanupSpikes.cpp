/*
 * Removes spikes, where one line of a loop runs straight back over the line before it, and reports
 * where each original coedge went. The loop and the index list former are edited in step, so the
 * map can be filled once the loop is finished.
 */
#include <vector>

#include "foundation/Compare.h"
#include "kora/curves/Line2d.h"
#include "tova/PolygonCleanup.h"

using kora::CCurve2d;
using kora::CLoop;

namespace {

bool isLine(const CCurve2d* c) { return c && c->Type() == CCurve2d::kLine; }

bool doublesBack(const CCurve2d& a, const CCurve2d& b) {
  // Opposite unit tangents cancel: (1, 0) and (-1, 0) sum to zero, while a square corner gives a
  // squared length of 2.
  return (a.EndVt() + b.StartVt()).SqLength() <= kora::g_DistEpsilon * kora::g_DistEpsilon;
}

// Removes the spikes of one loop; former[m] is the input index of the
// coedge now at m, and every removed input index goes to removed.
void removeSpikes(CLoop& loop, std::vector<int>& former, std::vector<int>& removed) {
  for (int j = 0; j < loop.CoedgeCount();) {
    const int count = loop.CoedgeCount();
    const int k = (j + 1) % count;
    const CCurve2d* a = loop.GetCurve(j);
    const CCurve2d* b = loop.GetCurve(k);
    if (j == k || !isLine(a) || !isLine(b) || !doublesBack(*a, *b)) {
      ++j;
      continue;
    }
    // The second line ends where the first began, so nothing of the pair remains.
    if (tova::detail::isSamePoint(b->EndPoint(), a->StartPoint(), kora::g_DistEpsilon)) {
      // The higher index goes first, since deleting the lower one would shift it.
      const int high = j > k ? j : k, low = j > k ? k : j;
      for (int index : {high, low}) {
        removed.push_back(former[index]);
        former.erase(former.begin() + index);
        loop.DeleteCoedge(index);
      }
      // Steps back because the coedge before the gap has a new neighbour and may now double back
      // on it.
      j = low > 0 ? low - 1 : 0;
    } else {
      // One line replaces both: out from 0 to 10 and back to 4 leaves 0 to 4. It keeps the entry
      // of k, and j is reported as removed.
      loop.GetCoedge(k)->SetCurve(new kora::CLine2d(a->StartPoint(), b->EndPoint()));
      removed.push_back(former[j]);
      former.erase(former.begin() + j);
      loop.DeleteCoedge(j);
      j = j > 0 ? j - 1 : 0;
    }
  }
}

}  // namespace

void simpleRemoveOverlapLineCoedge(kora::CPolygon* polygon, std::map<std::pair<int, int>, int>& indexMap) {
  if (!polygon) return;
  std::vector<int> former, removed;
  for (int i = 0; i < polygon->LoopCount(); ++i) {
    CLoop& loop = *polygon->GetLoop(i);
    former.resize(loop.CoedgeCount());
    for (int m = 0; m < loop.CoedgeCount(); ++m) former[m] = m;
    removed.clear();
    removeSpikes(loop, former, removed);
    // Keys are loop and old index, values the new index: if only coedge 1 of four is removed, old
    // 2 maps to 1 and old 1 to -1.
    for (int m = 0; m < static_cast<int>(former.size()); ++m) indexMap[{i, former[m]}] = m;
    for (int index : removed) indexMap[{i, index}] = -1;
  }
}
