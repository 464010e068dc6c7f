/*
 * Cuts a polygon along a chain and delivers separate pieces. Parts with several loops are
 * regrouped into connected polygons, then optionally tidied, and self-touching loops are divided
 * last.
 */
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/region/PolygonOperations.h"
#include "tova/PolygonCleanup.h"

using kora::CLoop;
using kora::CPolygon;
using kora::CRefPtr;

namespace {

// Divides each self-touching loop of polygon into simple loops: the
// counter-clockwise ones go to the front, the others to the end.
void divideSelfTouchingLoops(CPolygon& polygon) {
  // The loops are listed beforehand because deleting and inserting below shifts the polygon's
  // indices; parts put in are not examined again.
  std::vector<CRefPtr<CLoop>> loops;
  for (int i = 0; i < polygon.LoopCount(); ++i) loops.push_back(polygon.GetLoop(i));
  std::vector<CLoop*> parts;
  for (const CRefPtr<CLoop>& loop : loops) {
    parts.clear();
    kora::SplitIrregularLoop(loop, parts);
    // Fewer than two parts means there is nothing to divide, so the original loop stays and the
    // part is freed.
    if (parts.size() < 2) {
      for (CLoop* part : parts) kora::Free(part);
      continue;
    }
    polygon.DeleteLoop(loop);
    for (CLoop* part : parts) {
      if (part->ClockSign() == 1)
        polygon.InsertLoop(0, part);
      else
        polygon.AddLoop(part);
    }
  }
}

}  // namespace

bool splitPolygon(const CPolygon* polygon, const kora::CCoedgeList* cutter, std::vector<CPolygon*>& pieces,
                  bool adjust, kora::EnExtendType extend) {
  if (!polygon || !cutter) return false;
  kora::CPolySplit split;
  split.SetDistEpsilon(0.01);
  std::vector<CPolygon*> parts;
  if (!split.Split(polygon, cutter, parts, nullptr, extend, false) || parts.empty()) return false;
  for (CPolygon* part : parts) {
    // A part with one loop is handed on as it is; the others are freed once regrouped.
    if (part->LoopCount() < 2) {
      pieces.push_back(part);
      continue;
    }
    kora::CreateConnectedPolygons(part, pieces);
    kora::Free(part);
  }
  // This pass and the next cover the whole vector, which is not cleared here, so polygons already
  // in pieces are altered too.
  if (adjust)
    for (CPolygon* piece : pieces) adjustPolygon(piece);
  for (CPolygon* piece : pieces) divideSelfTouchingLoops(*piece);
  return true;
}
