/*
 * Moves the curves of polygon loops and coedge chains sideways by one distance per coedge and
 * returns a map between input and result coedges. Apart from PolygonOffsetLoop, which checks its
 * own input, the public functions go through a shared template that refuses bad input before
 * reading any geometry. For a polygon result, OffsetLoops builds a raw offset per loop and
 * CleanOffsetLoops turns them together into one region; for a chain result, the raw curves are
 * taken as joined, without clean-up. The map is allocated after the last check that can refuse the
 * call, so a null map comes with a null result.
 */
#include "kora/offset/Offset.h"

#include <cmath>
#include <vector>

#include "kora/core/detail/ReportError.h"
#include "kora/offset/detail/OffsetCleanup.h"
#include "kora/offset/detail/RawOffset.h"

namespace kora {
namespace {

// BuildRawOffset answers false for all of these alike, so one text has to name every cause.
const char* const kUnsoundInput = "a curve that is missing or not finite, or a distance that is not finite";

// NaN, infinite, zero and negative tolerances all come out as g_DistEpsilon; a finite value above
// it is kept.
double WorkingTolerance(double tolerance) {
  return std::isfinite(tolerance) && tolerance > g_DistEpsilon ? tolerance : g_DistEpsilon;
}

// Offsets the listed loops of a polygon (or one chain taken as a loop) into
// one region. distances holds, per listed loop, one entry per coedge; the
// map's input loops are counts (by loop index, 0 for loops not listed).
COffsetCoedgeMap* OffsetLoops(const char* name, const std::vector<const CCoedgeList*>& chains,
                              const std::vector<int>& indices, const std::vector<int>& counts,
                              const double* distances, int sign, double tolerance, CPolygon*& result) {
  const double tol = WorkingTolerance(tolerance);
  std::vector<CRawOffsetLoop> raws;
  const double* d = distances;
  for (size_t k = 0; k < chains.size(); ++k) {
    const CCoedgeList& chain = *chains[k];
    CRawOffsetLoop raw;
    raw.inputLoop = indices[k];
    raw.sign = chain.ClockSign();
    // Passing true joins the last curve to the first even where the chain's ends lie apart, since
    // the result must bound a region.
    if (!BuildRawOffset(chain, d, true, tol, raw.raw)) {
      ReportError(name, "%s", kUnsoundInput);
      return nullptr;
    }
    // Must advance for every loop, also one dropped below, or later loops would read their
    // neighbour's distances: with loops of 4 and 3 coedges the second reads entries 4 to 6.
    d += chain.CoedgeCount();
    // A loop of no area bounds nothing, offset or not.
    if (raw.sign != 0 && !raw.raw.curves.empty()) raws.push_back(std::move(raw));
  }
  std::vector<std::vector<CoedgeIndexStru>> sources;
  bool ok = true;
  // With no raw loop left, ok stays true: that is an offset that leaves nothing, not a failure,
  // and it still gets a map.
  CPolygon* region = raws.empty() ? nullptr : CleanOffsetLoops(raws, sign, tol, sources, ok);
  if (!ok) {
    ReportError(name, "offset curves not finite or too large for the tolerance %g", tol);
    return nullptr;
  }
  // Built from the counts of the input, not from raws, so the coedges of a dropped loop exist in
  // the map and read as vanished.
  auto* map = new COffsetCoedgeMap(counts);
  for (const auto& s : sources) map->AddResultLoop(s);
  result = region;
  return map;
}

bool Accepted(const char* name, const void* input, int connectOption) {
  if (!input) {
    ReportError(name, "null input");
    return false;
  }
  if (connectOption != kOffsetConnectExtend) {
    ReportError(name, "unknown connect option %d", connectOption);
    return false;
  }
  return true;
}

// The distances of a call as one per coedge of its input, or null (reported)
// when there are not as many. The pointer forms are read as given.
const double* PerCoedge(const char* name, const double* distances, int) {
  if (!distances) ReportError(name, "null distances");
  return distances;
}

// The distances are later read by plain index up to the coedge count, so a vector of another
// length is refused here.
const double* PerCoedge(const char* name, const std::vector<double>& distances, int coedges) {
  if (distances.size() == static_cast<size_t>(coedges)) return distances.data();
  ReportError(name, "%zu distances for %d coedges", distances.size(), coedges);
  return nullptr;
}

int CoedgeTotal(const CPolygon& polygon) {
  int total = 0;
  for (int i = 0; i < polygon.LoopCount(); ++i) total += polygon.GetLoop(i)->CoedgeCount();
  return total;
}

int CoedgeTotal(const CCoedgeList& chain) { return chain.CoedgeCount(); }

// The distances of a call, one per coedge of its input; null (reported) for
// input the call refuses. Sets result to null first.
template <class Input, class Result, class Distances>
const double* CheckedDistances(const char* name, const Input* input, Result*& result, const Distances& distances,
                               int connectOption) {
  result = nullptr;
  // Has to precede CoedgeTotal, which dereferences the input.
  if (!Accepted(name, input, connectOption)) return nullptr;
  return PerCoedge(name, distances, CoedgeTotal(*input));
}

// Loops are listed in index order, which is what makes the flat order of the distances match. Sign
// 1 keeps the region that the raw loops wind positively, so holes, which wind the other way, cut
// into it.
template <class Distances>
COffsetCoedgeMap* OffsetPolygon(const CPolygon* polygon, CPolygon*& result, const Distances& distances,
                                int connectOption, double tolerance) {
  const char* const name = "PolygonOffset";
  const double* d = CheckedDistances(name, polygon, result, distances, connectOption);
  if (!d) return nullptr;
  std::vector<const CCoedgeList*> chains;
  std::vector<int> indices, counts;
  for (int i = 0; i < polygon->LoopCount(); ++i) {
    chains.push_back(polygon->GetLoop(i));
    indices.push_back(i);
    counts.push_back(polygon->GetLoop(i)->CoedgeCount());
  }
  return OffsetLoops(name, chains, indices, counts, d, 1, tolerance, result);
}

// The chain's own ClockSign decides which winding counts as inside, so a clockwise chain yields a
// clockwise region. A chain of sign 0 never gets that far: OffsetLoops drops it and the result
// stays null.
template <class Distances>
COffsetCoedgeMap* OffsetChainAsLoop(const CCoedgeList* chain, CPolygon*& result, const Distances& distances,
                                    int connectOption, double tolerance) {
  const char* const name = "CoedgeListOffset";
  const double* d = CheckedDistances(name, chain, result, distances, connectOption);
  if (!d) return nullptr;
  return OffsetLoops(name, {chain}, {0}, {chain->CoedgeCount()}, d, chain->ClockSign(), tolerance, result);
}

template <class Distances>
COffsetCoedgeMap* OffsetChain(const CCoedgeList* chain, CCoedgeList*& result, const Distances& distances,
                              int connectOption, double tolerance) {
  const char* const name = "CoedgeListOffset";
  const double* d = CheckedDistances(name, chain, result, distances, connectOption);
  if (!d) return nullptr;
  CRawOffset raw;
  // An open chain keeps its two ends free; only a closed one has its last curve joined to its
  // first.
  if (!BuildRawOffset(*chain, d, chain->IsClosed(), WorkingTolerance(tolerance), raw)) {
    ReportError(name, "%s", kUnsoundInput);
    return nullptr;
  }
  auto* map = new COffsetCoedgeMap({chain->CoedgeCount()});
  // No result loop is added, so every input coedge reads as vanished.
  if (raw.curves.empty()) return map;
  auto* out = new CCoedgeList;
  std::vector<CoedgeIndexStru> sources;
  for (const CRawOffsetCurve& c : raw.curves) {
    out->AddCurve(c.curve.get());
    // One entry per curve, joining lines included, keeps sources parallel to the coedges of out; a
    // line that came from no coedge gets an index of −1.
    sources.push_back(c.source >= 0 ? CoedgeIndexStru{0, c.source} : CoedgeIndexStru{});
  }
  map->AddResultLoop(sources);
  result = out;
  return map;
}

}  // namespace

COffsetCoedgeMap* PolygonOffset(const CPolygon* polygon, CPolygon*& result, const double* distances,
                                int connectOption, double tolerance) {
  return OffsetPolygon(polygon, result, distances, connectOption, tolerance);
}

COffsetCoedgeMap* PolygonOffset(const CPolygon* polygon, CPolygon*& result, const std::vector<double>& distances,
                                int connectOption, double tolerance) {
  return OffsetPolygon(polygon, result, distances, connectOption, tolerance);
}

COffsetCoedgeMap* PolygonOffset(const CPolygon* polygon, CPolygon*& result, double distance, int connectOption,
                                double tolerance) {
  // A null polygon gives an empty vector here, and the null is reported by the checks in
  // OffsetPolygon.
  const std::vector<double> distances(polygon ? CoedgeTotal(*polygon) : 0, distance);
  return OffsetPolygon(polygon, result, distances, connectOption, tolerance);
}

COffsetCoedgeMap* PolygonOffsetLoop(const CPolygon* polygon, int loopIndex, CPolygon*& result, double distance,
                                    int connectOption, double tolerance) {
  const char* const name = "PolygonOffsetLoop";
  result = nullptr;
  if (!Accepted(name, polygon, connectOption)) return nullptr;
  const CLoop* loop = polygon->GetLoop(loopIndex);
  if (!loop) {
    ReportError(name, "no loop %d in a polygon of %d loops", loopIndex, polygon->LoopCount());
    return nullptr;
  }
  // The map needs entries only up to loopIndex: for loop 2 with 5 coedges counts is {0, 0, 5}, so
  // lookups in the other loops find nothing.
  std::vector<int> counts(loopIndex + 1, 0);
  counts[loopIndex] = loop->CoedgeCount();
  const std::vector<double> distances(loop->CoedgeCount(), distance);
  // Under its own sign the loop counts as an outer one, so a hole can be offset without the loop
  // around it.
  return OffsetLoops(name, {loop}, {loopIndex}, counts, distances.data(), loop->ClockSign(), tolerance, result);
}

// The type of result selects the path: a CPolygon takes the chain as a loop and cleans it, a
// CCoedgeList only joins it.
COffsetCoedgeMap* CoedgeListOffset(const CCoedgeList* chain, CPolygon*& result, const double* distances,
                                   int connectOption, double tolerance) {
  return OffsetChainAsLoop(chain, result, distances, connectOption, tolerance);
}

COffsetCoedgeMap* CoedgeListOffset(const CCoedgeList* chain, CPolygon*& result, const std::vector<double>& distances,
                                   int connectOption, double tolerance) {
  return OffsetChainAsLoop(chain, result, distances, connectOption, tolerance);
}

COffsetCoedgeMap* CoedgeListOffset(const CCoedgeList* chain, CPolygon*& result, double distance, int connectOption,
                                   double tolerance) {
  const std::vector<double> distances(chain ? chain->CoedgeCount() : 0, distance);
  return OffsetChainAsLoop(chain, result, distances, connectOption, tolerance);
}

COffsetCoedgeMap* CoedgeListOffset(const CCoedgeList* chain, CCoedgeList*& result, const double* distances,
                                   int connectOption, double tolerance) {
  return OffsetChain(chain, result, distances, connectOption, tolerance);
}

COffsetCoedgeMap* CoedgeListOffset(const CCoedgeList* chain, CCoedgeList*& result,
                                   const std::vector<double>& distances, int connectOption, double tolerance) {
  return OffsetChain(chain, result, distances, connectOption, tolerance);
}

COffsetCoedgeMap* CoedgeListOffset(const CCoedgeList* chain, CCoedgeList*& result, double distance,
                                   int connectOption, double tolerance) {
  const std::vector<double> distances(chain ? chain->CoedgeCount() : 0, distance);
  return OffsetChain(chain, result, distances, connectOption, tolerance);
}

}  // namespace kora
