#include "kora/offset/detail/OffsetCleanup.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/arrangement/Arrangement.h"
#include "kora/predicates/detail/UniformGrid.h"
#include "kora/topology/detail/LoopJoints.h"
#include "kora/topology/detail/RegionChecks.h"

namespace kora {
namespace {

CLoop* MakeLoop(const CRawOffset& raw) {
  auto* loop = new CLoop;
  for (const CRawOffsetCurve& c : raw.curves) loop->AddCurve(c.curve.get());
  return loop;
}

std::vector<CoedgeIndexStru> Sources(const CRawOffsetLoop& loop) {
  std::vector<CoedgeIndexStru> s;
  for (const CRawOffsetCurve& c : loop.raw.curves)
    s.push_back(c.source >= 0 ? CoedgeIndexStru{loop.inputLoop, c.source} : CoedgeIndexStru{});
  return s;
}

// The input coedge of each curve of the result loops, from the sources the
// arrangement tags its pieces with. A curve lies on the pieces of its first
// edge; where several raw curves run together there, the one running the
// curve's way wins, then one of an input coedge over a joining line.
class CPieceSources {
 public:
  CPieceSources(const CArrangement& arr, const std::vector<CRawOffsetLoop>& loops, int sign)
      : m_arr(arr), m_loops(loops), m_sign(sign) {
    const auto& pieces = arr.Pieces();
    m_piecesOf.Build(static_cast<int>(arr.Edges().size()), static_cast<int>(pieces.size()),
                     [&](int i, auto&& onEdge) { onEdge(pieces[i].edge); });
  }

  // Per curve of MakeLoop(loop), its input coedge, in the result's direction.
  std::vector<CoedgeIndexStru> Of(const CArrLoop& loop) const {
    std::vector<std::pair<int, int>> runs;
    m_arr.CurveRuns(loop, runs);
    std::vector<CoedgeIndexStru> sources;
    for (const auto& run : runs) {
      const auto [edge, dir] = loop.edges[run.first];
      const int representative = m_arr.Edges()[edge].piece;
      CoedgeIndexStru best;
      int bestRank = -1;
      for (int k = m_piecesOf.start[edge]; k < m_piecesOf.start[edge + 1]; ++k) {
        const int p = m_piecesOf.items[k];
        const CArrPiece& piece = m_arr.Pieces()[p];
        const CoedgeIndexStru source = RawSource(m_arr.Source(piece.input));
        const bool along = (piece.reversed ? -dir : dir) * m_sign > 0;
        const int rank = 4 * along + 2 * (source.loop >= 0) + (p == representative);
        if (rank > bestRank) {
          bestRank = rank;
          best = source;
        }
      }
      sources.push_back(best);
    }
    return sources;
  }

 private:
  // The input coedge of a raw curve the arrangement took in (none for a
  // joining line, or a line the arrangement added to close a gap).
  CoedgeIndexStru RawSource(const CArrSource& s) const {
    if (s.loop < 0 || s.coedge < 0) return {};
    const CRawOffsetLoop& loop = m_loops[s.loop];
    const int source = loop.raw.curves[s.coedge].source;
    return source >= 0 ? CoedgeIndexStru{loop.inputLoop, source} : CoedgeIndexStru{};
  }

  const CArrangement& m_arr;
  const std::vector<CRawOffsetLoop>& m_loops;
  int m_sign;
  // The pieces of each edge.
  CCellLists m_piecesOf;
};

// The region where the raw loops wind the way sign says, from the arrangement.
CPolygon* CleanUp(const std::vector<CRawOffsetLoop>& loops, const std::vector<CRefPtr<CLoop>>& raw, int sign,
                  double tol, std::vector<std::vector<CoedgeIndexStru>>& sources, bool& ok) {
  // Raw offsets of fine input cross densely (a star's thin spikes fold over
  // dozens of neighbours): the arrangement snaps at a finer tolerance than
  // the caller's, and loops thinner than the caller's go afterwards.
  CArrangement arr(std::min(tol, 0.01 * g_DistEpsilon));
  // Offsets by huge distances are refused before their crossings, of which
  // curves that far out have nearly every pair, are searched.
  for (const CRefPtr<CLoop>& loop : raw) {
    const CBox2d box = loop->Box();
    if (loop->CoedgeCount() > 0 && (!arr.Reaches(box.min) || !arr.Reaches(box.max))) {  // the offset reports it
      ok = false;
      return nullptr;
    }
  }
  for (size_t k = 0; k < raw.size(); ++k) arr.AddLoop(*raw[k], 0, static_cast<int>(k));
  arr.FindCrossings();
  if (!arr.SplitAndSnap(nullptr)) {  // the offset reports it
    ok = false;
    return nullptr;
  }
  arr.Classify();
  arr.Select([sign](const int* w) { return w[0] * sign > 0; });
  std::vector<CArrLoop> linked;
  arr.Link(linked);
  std::vector<CArrFace> faces;
  arr.AssembleFaces(linked, faces);
  const CPieceSources pieceSources(arr, loops, sign);
  CRefPtr<CPolygon> region(new CPolygon);
  auto add = [&](CLoop* loop, int index) {
    std::vector<CoedgeIndexStru> s = pieceSources.Of(linked[index]);
    // The finer snapping leaves pieces between crossings closer than
    // g_DistEpsilon, which no region may hold.
    if (!DropShortCurves(*loop, &s) || !(std::fabs(loop->Area()) > 0.5 * tol * loop->Length())) return false;
    if (sign < 0) {
      loop->Reverse();
      std::reverse(s.begin(), s.end());
    }
    region->AddLoop(loop);
    sources.push_back(std::move(s));
    return true;
  };
  for (const CArrFace& face : faces) {
    // A thin outer loop goes with its holes.
    if (!add(face.outer.get(), face.outerIndex)) continue;
    for (size_t h = 0; h < face.holes.size(); ++h) add(face.holes[h].get(), face.holeIndices[h]);
  }
  if (region->LoopCount() == 0) return nullptr;
  return region.release();
}

}  // namespace

CPolygon* CleanOffsetLoops(const std::vector<CRawOffsetLoop>& loops, int sign, double tol,
                           std::vector<std::vector<CoedgeIndexStru>>& sources, bool& ok) {
  sources.clear();
  ok = true;
  std::vector<CRefPtr<CLoop>> raw;
  std::vector<const CCoedgeList*> chains;
  bool folds = false;
  for (const CRawOffsetLoop& l : loops) {
    raw.emplace_back(MakeLoop(l.raw));
    // Curved neighbours prolonged to their meeting end on their own carriers.
    CloseJoints(*raw.back());
    chains.push_back(raw.back().get());
    folds = folds || l.raw.folds;
  }
  if (folds || HasSelfContact(chains.data(), static_cast<int>(chains.size()), tol))
    return CleanUp(loops, raw, sign, tol, sources, ok);

  // Simple raw loops are the result as they stand: those that still run
  // their input's way, holes only within a kept outer loop.
  CRefPtr<CPolygon> region(new CPolygon);
  bool outerKept = false;
  for (size_t k = 0; k < loops.size(); ++k) {
    const bool outer = loops[k].sign * sign > 0;
    std::vector<CoedgeIndexStru> s = Sources(loops[k]);
    const bool keep = DropShortCurves(*raw[k], &s) && raw[k]->CoedgeCount() > 0 &&
                      raw[k]->ClockSign() == loops[k].sign && (outer || outerKept);
    if (outer) outerKept = keep;
    if (!keep) continue;
    region->AddLoop(raw[k].get());
    sources.push_back(std::move(s));
  }
  if (region->LoopCount() == 0) return nullptr;
  // Loops that touch nothing may still lie wrongly nested (a hole grown
  // round its shrunk outer loop): the windings of the arrangement decide.
  if (region->LoopCount() > 1 && region->FailedChecks(CPolygon::kCheckNesting) != 0) {
    sources.clear();
    return CleanUp(loops, raw, sign, tol, sources, ok);
  }
  return region.release();
}

}  // namespace kora
