/*
 * Tidies the loops of a polygon and unites two polygons into one. Tidying drops small loops first,
 * then joins neighbouring curves in those that remain. The union works on clones, so its inputs
 * stay unchanged, and its result goes through the same tidying.
 */
#include <cmath>
#include <vector>

#include "foundation/ThreadOperators.h"
#include "kora/core/RefPtr.h"
#include "kora/region/BooleanOperate2D.h"
#include "kora/region/PolygonOperations.h"
#include "tova/Curve2dFunc.h"
#include "tova/PolygonCleanup.h"
#include "tova/Tolerance.h"

using kora::CLoop;
using kora::CPolygon;
using kora::CRefPtr;

namespace {

// Joins each curve with the next while the merge accepts them.
void mergeNeighbours(CLoop& loop) {
  // j stays put after a merge so that the joined curve is tried against its new neighbour; the
  // modulo pairs the last curve with the first.
  for (int j = 0; j < loop.CoedgeCount();) {
    const int k = (j + 1) % loop.CoedgeCount();
    kora::CCurve2d* merged = j == k ? nullptr : TovaCurve2dFunc::mergeCurve2d(loop.GetCurve(j), loop.GetCurve(k));
    if (!merged) {
      ++j;
      continue;
    }
    loop.GetCoedge(j)->SetCurve(merged);
    loop.DeleteCoedge(k);
    // Only the wrapped pair shifts the merged coedge: with four coedges, j = 3 and k = 0, deleting
    // 0 moves it to 2.
    if (k < j) --j;
  }
}

}  // namespace

void adjustPolygon(CPolygon* polygon) {
  if (!polygon) return;
  for (int i = 0; i < polygon->LoopCount();) {
    CLoop* loop = polygon->GetLoop(i);
    // Either sense of loop is judged by size alone. The negated test also drops a NaN area, and an
    // area of exactly 1 stays.
    if (!(std::fabs(loop->Area()) >= 1)) {
      polygon->DeleteLoop(i);
      continue;
    }
    mergeNeighbours(*loop);
    ++i;
  }
  kora::CalLoopDistEpsilon(polygon);
}

void normalizePolygon(CPolygon* polygon) {
  if (polygon) polygon->MergeCoedges();
}

CPolygon* mergePolyon(const CPolygon* a, const CPolygon* b) {
  if (!a) return b ? b->Clone() : nullptr;
  if (!b) return a->Clone();
  const CRefPtr<CPolygon> ca = a->Clone(), cb = b->Clone();
  kora::CalLoopDistEpsilon(ca);
  kora::CalLoopDistEpsilon(cb);
  kora::CBooleanOperate2D* boolean = tova::detail::threadBooleanOperate2D();
  boolean->SetDistEpsilon(g_dMergePolygonDistEpsilon);
  CRefPtr<CPolygon> united = boolean->Unite(ca, cb);
  if (!united) return nullptr;
  // A counter-clockwise loop after the first means a second outer boundary, so the union is
  // refused. This precedes the tidying, so even a loop too small to survive it counts.
  for (int i = 1; i < united->LoopCount(); ++i)
    if (united->GetLoop(i)->ClockSign() == 1) return nullptr;
  adjustPolygon(united);
  return united.release();
}
