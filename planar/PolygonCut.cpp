/*
 * Cuts polygons along a line, a point chain, curves or another polygon's edges, and cuts a single
 * curve at a line. The polygon functions gather their cutter into one coedge list, held by a
 * CRefPtr during the call, and hand it to CPolySplit. Only the cut by a line asks for exactly two
 * parts; the others go through splitBy and fill a vector, which is not emptied here first.
 */
#include "kora/core/RefPtr.h"
#include "planar/IntersectSupport.h"
#include "kora/region/PolySplit.h"
#include "tova/IntersectFunc2d.h"

using kora::CCoedgeList;
using kora::CCurvCurvInt;
using kora::CCurvCurvIntersector;
using kora::CCurve2d;
using kora::CLine2d;
using kora::CLoop;
using kora::CPolygon;
using kora::CPolySplit;
using kora::CRefPtr;
using kora::CVec2d;

namespace {

// A null out means that the caller does not want that output.
template <class T>
void clear(T** out) {
  if (out) *out = nullptr;
}

bool splitBy(const CPolygon* poly, const CCoedgeList* cutter, std::vector<CPolygon*>& pieces,
             CCoedgeList** remainder) {
  clear(remainder);
  return CPolySplit().Split(poly, cutter, pieces, remainder, kora::kExtendCurve, false);
}

}  // namespace

bool TovaIntersectFunc2d::cut(const CPolygon* poly, const CLine2d* line, CPolygon** first, CPolygon** second,
                              CCoedgeList** remainder) {
  clear(first);
  clear(second);
  clear(remainder);
  if (!poly || !line) return false;
  const CRefPtr<CCoedgeList> cutter = new CCoedgeList;
  cutter->AddCurve(const_cast<CLine2d*>(line), true);
  return CPolySplit().BinarySplit(poly, cutter, first, second, remainder, kora::kExtendCurve);
}

bool TovaIntersectFunc2d::linesCut(const std::vector<CVec2d>& points, const CPolygon* poly,
                                   std::vector<CPolygon*>& pieces, CCoedgeList** remainder) {
  const CRefPtr<CCoedgeList> cutter = new CCoedgeList(points.data(), static_cast<int>(points.size()));
  return splitBy(poly, cutter, pieces, remainder);
}

bool TovaIntersectFunc2d::linesCut(const CCoedgeList* boundary, const CCoedgeList* cutter,
                                   std::vector<CPolygon*>& pieces, CCoedgeList** remainder) {
  clear(remainder);
  if (!boundary || boundary->CoedgeCount() == 0) return false;
  // The boundary chain becomes the only loop of a temporary region, which must pass the validity
  // checks before it is cut; otherwise pieces stays untouched.
  const CRefPtr<CPolygon> region = new CPolygon;
  CLoop* loop = region->NewLoop();
  for (int i = 0; i < boundary->CoedgeCount(); ++i) loop->AddCurve(boundary->GetCurve(i), true);
  if (!region->IsValid(CPolygon::kStandardChecks)) return false;
  return splitBy(region, cutter, pieces, remainder);
}

bool TovaIntersectFunc2d::subLines(const std::vector<CCurve2d*>& curves, const CPolygon* poly,
                                   std::vector<CPolygon*>& pieces, CCoedgeList** remainder) {
  // splitBy clears this too, but the early return below never gets there.
  clear(remainder);
  if (curves.empty() || !poly) return false;
  const CRefPtr<CCoedgeList> cutter = new CCoedgeList;
  for (CCurve2d* c : curves) cutter->AddCurve(c, true);
  return splitBy(poly, cutter, pieces, remainder);
}

bool TovaIntersectFunc2d::subLines(const CPolygon* cutterPoly, const CPolygon* poly, std::vector<CPolygon*>& pieces,
                                   CCoedgeList** remainder) {
  clear(remainder);
  if (!cutterPoly || !poly) return false;
  const CRefPtr<CCoedgeList> cutter = new CCoedgeList;
  for (int i = 0; i < cutterPoly->LoopCount(); ++i)
    if (const CLoop* loop = cutterPoly->GetLoop(i)) cutter->AddCoedgeList(*loop);
  return splitBy(poly, cutter, pieces, remainder);
}

CCurve2d* TovaIntersectFunc2d::cut(const CCurve2d* c, const CLine2d* line, bool keepSecond) {
  if (!c || !line) return nullptr;
  // Subdivide shortens the curve it is called on to the first part and returns the second, so it
  // works on a clone and c stays whole.
  CRefPtr<CCurve2d> head = c->Clone();
  CCurvCurvInt* list = nullptr;
  const int count = CCurvCurvIntersector().Intersect(head, line, &list);
  const tova::detail::RecordList records(list);
  // Only a single meeting defines the cut: none, or two and more, gives null. The records are
  // already owned above, so this exit frees them too.
  if (count != 1) return nullptr;
  const double t = head->GetNearestT(list->first.point, kora::g_DistEpsilon);
  CRefPtr<CCurve2d> tail = head->Subdivide(t);
  if (!tail) {
    // A crossing at an end leaves one part empty and the other the whole curve.
    const bool atStart = t - head->StartT() < head->EndT() - t;
    // With a range of 0 to 10 and t = 0, atStart is true: keepSecond gives the whole curve, its
    // opposite null. At t = 10 it is the other way round.
    return atStart == keepSecond ? head.release() : nullptr;
  }
  // Both operands are lvalues of one type, so release acts on the chosen pointer itself; the other
  // part is dropped.
  return (keepSecond ? tail : head).release();
}
