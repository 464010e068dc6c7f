/*
 * Subtracts, intersects and unites polygons with the thread's boolean operator, after settling
 * null operands. Where one polygon alone is the answer, a clone is returned and not the input
 * itself.
 */
#include "foundation/ThreadOperators.h"
#include "kora/region/BooleanOperate2D.h"
#include "tova/IntersectFunc2d.h"

using kora::CPolygon;
using tova::detail::threadBooleanOperate2D;

CPolygon* TovaIntersectFunc2d::subPolygon(const CPolygon* a, const CPolygon* b) {
  if (!a) return nullptr;
  if (!b) return a->Clone();
  return threadBooleanOperate2D()->Subtract(a, b);
}

CPolygon* TovaIntersectFunc2d::intPolygon(const CPolygon* a, const CPolygon* b) {
  if (!a || !b) return nullptr;
  return threadBooleanOperate2D()->Intersect(a, b);
}

CPolygon* TovaIntersectFunc2d::mergePolygon(const CPolygon* a, const CPolygon* b) {
  if (a && b) return threadBooleanOperate2D()->Unite(a, b);
  if (a) return a->Clone();
  return b ? b->Clone() : nullptr;
}

// Unlike subPolygon, a null b gives null and not a clone of a. allClosed stays true when there is
// no result, so it means something only beside a non-null one.
CPolygon* TovaIntersectFunc2d::SubPolygonIncludeFindClose(const CPolygon* a, const CPolygon* b, bool& allClosed,
                                                          bool /*flag*/) {
  allClosed = true;
  if (!a || !b) return nullptr;
  CPolygon* result = threadBooleanOperate2D()->Subtract(a, b);
  for (int i = 0; result && i < result->LoopCount() && allClosed; ++i) allClosed = result->GetLoop(i)->IsClosed();
  return result;
}
