#include <algorithm>
#include <memory>
#include <vector>

#include "kora/offset/Offset.h"
#include "tova/Offset2d.h"

using kora::CLoop;
using kora::COffsetCoedgeMap;
using kora::CPolygon;

namespace {

using Selection = std::vector<std::pair<int, int>>;

// Strict validity of the whole region: every loop closed, connected, of
// sound curves and of some area, the first one counter-clockwise, no two
// loops touching, holes inside their outer loop. Loops keep the input's
// senses, so a clockwise first loop (a hole on its own) gives no region.
bool IsStrictlyValid(const CPolygon& polygon) { return polygon.IsValid(CPolygon::kStandardChecks); }

// Distance of every coedge of loop i: d where selected (everything when the
// selection is empty), else 0. The selection is sorted.
std::vector<double> LoopDistances(const CLoop& loop, int i, const Selection& selection, double d) {
  std::vector<double> distances(loop.CoedgeCount(), selection.empty() ? d : 0.0);
  if (!selection.empty())
    for (int j = 0; j < loop.CoedgeCount(); ++j)
      if (std::binary_search(selection.begin(), selection.end(), std::make_pair(i, j))) distances[j] = d;
  return distances;
}

// The loop of region whose sense is sign when it is the only loop: anything
// else (a loop split in two, a pocket closed off as a hole) has no single
// offset loop to stand for the input loop.
const CLoop* SoleLoop(const CPolygon& region, int sign) {
  if (region.LoopCount() != 1 || region.GetLoop(0)->ClockSign() != sign) return nullptr;
  return region.GetLoop(0);
}

}  // namespace

bool offsetPolygon(const CPolygon* polygon, Selection selection, double distance, CPolygon*& result,
                   std::vector<COffsetCoedgeMap*>& maps) {
  if (!polygon) return false;
  std::sort(selection.begin(), selection.end());
  for (int i = 0; i < polygon->LoopCount(); ++i) {
    const CLoop& loop = *polygon->GetLoop(i);
    const int sign = loop.ClockSign();
    const std::vector<double> distances = LoopDistances(loop, i, selection, sign == -1 ? -distance : distance);
    CPolygon* region = nullptr;
    COffsetCoedgeMap* map = kora::CoedgeListOffset(&loop, region, distances, kora::kOffsetConnectExtend, 0.0001);
    maps.push_back(map);
    const CLoop* offset = region && map ? SoleLoop(*region, sign) : nullptr;
    if (!offset) {
      kora::Free(region);
      return false;
    }
    if (!result) result = new CPolygon;
    result->AddLoop(offset->Clone());
    kora::Free(region);
  }
  if (result && !IsStrictlyValid(*result)) {
    kora::Free(result);
    result = nullptr;
  }
  return result != nullptr;
}

bool offsetPolygon(const CPolygon* polygon, Selection selection, double distance, CPolygon*& result) {
  std::vector<COffsetCoedgeMap*> maps;
  const bool ok = offsetPolygon(polygon, std::move(selection), distance, result, maps);
  for (COffsetCoedgeMap* map : maps) delete map;
  return ok;
}
