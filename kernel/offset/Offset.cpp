#include "kora/offset/Offset.h"

#include <cmath>
#include <vector>

#include "kora/offset/detail/OffsetCleanup.h"
#include "kora/offset/detail/RawOffset.h"

namespace kora {
namespace {

double WorkingTolerance(double tolerance) {
  return std::isfinite(tolerance) && tolerance > g_DistEpsilon ? tolerance : g_DistEpsilon;
}

// Offsets the listed loops of a polygon (or one chain taken as a loop) into
// one region. distances holds, per listed loop, one entry per coedge; the
// map's input loops are counts (by loop index, 0 for loops not listed).
COffsetCoedgeMap* OffsetLoops(const std::vector<const CCoedgeList*>& chains, const std::vector<int>& indices,
                              const std::vector<int>& counts, const double* distances, int sign, double tolerance,
                              CPolygon*& result) {
  const double tol = WorkingTolerance(tolerance);
  std::vector<CRawOffsetLoop> raws;
  const double* d = distances;
  for (size_t k = 0; k < chains.size(); ++k) {
    const CCoedgeList& chain = *chains[k];
    CRawOffsetLoop raw;
    raw.inputLoop = indices[k];
    raw.sign = chain.ClockSign();
    if (!BuildRawOffset(chain, d, true, tol, raw.raw)) return nullptr;
    d += chain.CoedgeCount();
    // A loop of no area bounds nothing, offset or not.
    if (raw.sign != 0 && !raw.raw.curves.empty()) raws.push_back(std::move(raw));
  }
  std::vector<std::vector<CoedgeIndexStru>> sources;
  bool ok = true;
  CPolygon* region = raws.empty() ? nullptr : CleanOffsetLoops(raws, sign, tol, sources, ok);
  if (!ok) return nullptr;
  auto* map = new COffsetCoedgeMap(counts);
  for (const auto& s : sources) map->AddResultLoop(s);
  result = region;
  return map;
}

bool Refused(const void* input, int connectOption) { return !input || connectOption != kOffsetConnectExtend; }

}  // namespace

COffsetCoedgeMap* PolygonOffset(const CPolygon* polygon, CPolygon*& result, const double* distances,
                                int connectOption, double tolerance) {
  result = nullptr;
  if (Refused(polygon, connectOption) || !distances) return nullptr;
  std::vector<const CCoedgeList*> chains;
  std::vector<int> indices, counts;
  for (int i = 0; i < polygon->LoopCount(); ++i) {
    chains.push_back(polygon->GetLoop(i));
    indices.push_back(i);
    counts.push_back(polygon->GetLoop(i)->CoedgeCount());
  }
  return OffsetLoops(chains, indices, counts, distances, 1, tolerance, result);
}

COffsetCoedgeMap* PolygonOffset(const CPolygon* polygon, CPolygon*& result, double distance, int connectOption,
                                double tolerance) {
  result = nullptr;
  if (Refused(polygon, connectOption)) return nullptr;
  int total = 0;
  for (int i = 0; i < polygon->LoopCount(); ++i) total += polygon->GetLoop(i)->CoedgeCount();
  const std::vector<double> distances(total, distance);
  return PolygonOffset(polygon, result, distances.data(), connectOption, tolerance);
}

COffsetCoedgeMap* PolygonOffsetLoop(const CPolygon* polygon, int loopIndex, CPolygon*& result, double distance,
                                    int connectOption, double tolerance) {
  result = nullptr;
  if (Refused(polygon, connectOption) || !polygon->GetLoop(loopIndex)) return nullptr;
  const CLoop* loop = polygon->GetLoop(loopIndex);
  std::vector<int> counts(loopIndex + 1, 0);
  counts[loopIndex] = loop->CoedgeCount();
  const std::vector<double> distances(loop->CoedgeCount(), distance);
  return OffsetLoops({loop}, {loopIndex}, counts, distances.data(), loop->ClockSign(), tolerance, result);
}

COffsetCoedgeMap* CoedgeListOffset(const CCoedgeList* chain, CPolygon*& result, const double* distances,
                                   int connectOption, double tolerance) {
  result = nullptr;
  if (Refused(chain, connectOption) || !distances) return nullptr;
  return OffsetLoops({chain}, {0}, {chain->CoedgeCount()}, distances, chain->ClockSign(), tolerance, result);
}

COffsetCoedgeMap* CoedgeListOffset(const CCoedgeList* chain, CPolygon*& result, double distance, int connectOption,
                                   double tolerance) {
  result = nullptr;
  if (Refused(chain, connectOption)) return nullptr;
  const std::vector<double> distances(chain->CoedgeCount(), distance);
  return CoedgeListOffset(chain, result, distances.data(), connectOption, tolerance);
}

COffsetCoedgeMap* CoedgeListOffset(const CCoedgeList* chain, CCoedgeList*& result, const double* distances,
                                   int connectOption, double tolerance) {
  result = nullptr;
  if (Refused(chain, connectOption) || !distances) return nullptr;
  CRawOffset raw;
  if (!BuildRawOffset(*chain, distances, chain->IsClosed(), WorkingTolerance(tolerance), raw)) return nullptr;
  auto* map = new COffsetCoedgeMap({chain->CoedgeCount()});
  if (raw.curves.empty()) return map;
  auto* out = new CCoedgeList;
  std::vector<CoedgeIndexStru> sources;
  for (const CRawOffsetCurve& c : raw.curves) {
    out->AddCurve(c.curve.get());
    sources.push_back(c.source >= 0 ? CoedgeIndexStru{0, c.source} : CoedgeIndexStru{});
  }
  map->AddResultLoop(sources);
  result = out;
  return map;
}

COffsetCoedgeMap* CoedgeListOffset(const CCoedgeList* chain, CCoedgeList*& result, double distance,
                                   int connectOption, double tolerance) {
  result = nullptr;
  if (Refused(chain, connectOption)) return nullptr;
  const std::vector<double> distances(chain->CoedgeCount(), distance);
  return CoedgeListOffset(chain, result, distances.data(), connectOption, tolerance);
}

}  // namespace kora
