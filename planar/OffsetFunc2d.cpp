/*
 * Offsets curves, coedge chains, polygons and loops through the kernel. The overloads for chains,
 * polygons and loops differ only in how the distances are given, and forward to three templates
 * that share one join mode and one tolerance. Each template takes a missing map, a missing result
 * or an empty one as failure, frees what was built and returns null. The map is deleted here
 * unless a caller of the polygon form asks for it.
 */
#include "tova/OffsetFunc2d.h"

#include <memory>

#include "kora/offset/Offset.h"

using kora::CCoedgeList;
using kora::CCurve2d;
using kora::CLoop;
using kora::COffsetCoedgeMap;
using kora::CoedgeIndexStru;
using kora::CPolygon;

namespace {

constexpr int kConnect = kora::kOffsetConnectExtend;
constexpr double kTolerance = 0.0001;

// Distances as one value, a vector of one per coedge or a pointer to as many;
// the kernel has an overload for each.
template <typename Distance>
CCoedgeList* OffsetChain(const CCoedgeList* list, const Distance& d) {
  CCoedgeList* chain = nullptr;
  // The map only shows that the offset succeeded; it is deleted on return, while the chain passes
  // to the caller.
  const std::unique_ptr<COffsetCoedgeMap> map(kora::CoedgeListOffset(list, chain, d, kConnect, kTolerance));
  if (!map || !chain || chain->CoedgeCount() == 0) {
    kora::Free(chain);
    return nullptr;
  }
  return chain;
}

template <typename Distance>
CPolygon* OffsetRegion(const CPolygon* polygon, const Distance& d, COffsetCoedgeMap** mapOut) {
  if (mapOut) *mapOut = nullptr;
  CPolygon* region = nullptr;
  std::unique_ptr<COffsetCoedgeMap> map(kora::PolygonOffset(polygon, region, d, kConnect, kTolerance));
  // A map with nothing offset is a failure too: no map is handed out beside a null result.
  if (!map || !region || region->LoopCount() == 0) {
    kora::Free(region);
    return nullptr;
  }
  // Ownership moves to the caller only here, after every failure exit. Without mapOut the map dies
  // with its unique_ptr.
  if (mapOut) *mapOut = map.release();
  return region;
}

// Coedge indices through the map, −1 where it names nothing in result loop 0
// (the loop handed back).
template <typename Lookup>
int* IndexArray(int count, Lookup lookup) {
  // The caller must release the array with delete[]. A count of zero still gives a non-null, empty
  // array.
  int* indices = new int[count > 0 ? count : 0];
  for (int i = 0; i < count; ++i) {
    CoedgeIndexStru pair;
    indices[i] = lookup(i, pair) ? pair.coedge : -1;
  }
  return indices;
}

// On failure neither index pointer is written, so callers cannot rely on them unless the result is
// non-null.
template <typename Distance>
CLoop* OffsetLoop(const CLoop* loop, const Distance& d, int** offsetIndex, int** initIndex) {
  CPolygon* region = nullptr;
  const std::unique_ptr<COffsetCoedgeMap> map(kora::CoedgeListOffset(loop, region, d, kConnect, kTolerance));
  if (!map || !region || region->LoopCount() == 0) {
    kora::Free(region);
    return nullptr;
  }
  // Cloned first, so that the result outlives the region freed on the next line.
  CLoop* result = region->GetLoop(0)->Clone();
  kora::Free(region);
  if (offsetIndex)
    *offsetIndex = IndexArray(loop->CoedgeCount(), [&](int i, CoedgeIndexStru& pair) {
      // The input is a single loop, hence loop 0. A coedge that lands in result loop 1 at index 2
      // gives −1, since a bare 2 would be read as a coedge of the loop returned.
      return map->GetCOffsetCoedge(0, i, pair) && pair.loop == 0;
    });
  // The opposite direction, from result coedge to input coedge. Its length is the result's coedge
  // count, which may differ from the input's.
  if (initIndex)
    *initIndex = IndexArray(result->CoedgeCount(),
                            [&](int i, CoedgeIndexStru& pair) { return map->GetInitCoedge(0, i, pair); });
  return result;
}

}  // namespace

// Takes neither kConnect nor kTolerance, and hands back the kernel's result as it comes.
CCurve2d* TovaOffsetFunc2d::offSetCurve(const CCurve2d* curve, double distance) {
  return kora::Curve2dOffsetWithoutSelfIntersect(curve, distance);
}

CCoedgeList* TovaOffsetFunc2d::offSetCoedgeList(const CCoedgeList* list, double distance) {
  return OffsetChain(list, distance);
}

CCoedgeList* TovaOffsetFunc2d::offSetCoedgeList(const CCoedgeList* list, const std::vector<double>& distances) {
  return OffsetChain(list, distances);
}

// The array's length is not passed on, so the caller must supply a distance for every coedge of
// the list.
CCoedgeList* TovaOffsetFunc2d::offSetCoedgeList(const CCoedgeList* list, const double* distances) {
  return OffsetChain(list, distances);
}

CPolygon* TovaOffsetFunc2d::offsetPolygon(const CPolygon* polygon, double distance, COffsetCoedgeMap** map) {
  return OffsetRegion(polygon, distance, map);
}

CPolygon* TovaOffsetFunc2d::offsetPolygon(const CPolygon* polygon, const std::vector<double>& distances,
                                          COffsetCoedgeMap** map) {
  return OffsetRegion(polygon, distances, map);
}

CPolygon* TovaOffsetFunc2d::offsetPolygon(const CPolygon* polygon, const double* distances,
                                          COffsetCoedgeMap** map) {
  return OffsetRegion(polygon, distances, map);
}

CLoop* TovaOffsetFunc2d::offSetLoop(const CLoop* loop, double distance, int** offsetIndex, int** initIndex) {
  return OffsetLoop(loop, distance, offsetIndex, initIndex);
}

CLoop* TovaOffsetFunc2d::offSetLoop(const CLoop* loop, const std::vector<double>& distances, int** offsetIndex,
                                    int** initIndex) {
  return OffsetLoop(loop, distances, offsetIndex, initIndex);
}

CLoop* TovaOffsetFunc2d::offSetLoop(const CLoop* loop, const double* distances, int** offsetIndex,
                                    int** initIndex) {
  return OffsetLoop(loop, distances, offsetIndex, initIndex);
}
