#pragma once
// What the interrupting and trimming functions share.
#include <cmath>
#include <vector>

#include "foundation/Compare.h"
#include "kora/curves/Curve2d.h"
#include "kora/core/RefPtr.h"
#include "kora/predicates/CurvCurvIntersector.h"
#include "kora/topology/CoedgeList.h"
#include "kora/values/Box2.h"
#include "kora/values/Vec2.h"

namespace tova::detail {

// A closed arc or ellipse, cut round its seam.
inline bool isClosedConic(const kora::CCurve2d& c) {
  return (c.Type() == kora::CCurve2d::kArc || c.Type() == kora::CCurve2d::kEllipse) && c.IsClosed();
}

// A cut point at a curve's end: within 1e-5 of it.
inline bool isCutAtPoint(const kora::CVec2d& cut, const kora::CVec2d& end) {
  return cut.SqDistance(end) <= 1.0000000000000002e-10;
}

inline bool meets(const kora::CVec2d& a, const kora::CVec2d& b) { return isSamePoint(a, b, kora::g_DistEpsilon); }

// The box within which a curve can meet anything at the intersector's tolerance.
inline kora::CBox2d reachOf(const kora::CCurve2d& c) {
  kora::CBox2d box = c.Box();
  box.Inflate(kora::g_DistEpsilon);
  return box;
}

// A single pick (the points within g_DistEpsilon of each other) or the
// window box they span.
struct Pick {
  bool single;
  kora::CBox2d window;
};
inline Pick pickOf(const kora::CVec2d& p1, const kora::CVec2d& p2) {
  return {p1.SqDistance(p2) <= kora::g_DistEpsilon * kora::g_DistEpsilon,
          kora::CBox2d(std::fmin(p1.x, p2.x), std::fmin(p1.y, p2.y), std::fmax(p1.x, p2.x), std::fmax(p1.y, p2.y))};
}

// Pieces of an interrupted chain that make one output chain, in order.
using PieceRun = std::vector<kora::CRefPtr<kora::CCurve2d>>;
struct InterruptedRuns {
  // The pieces that continue the chain the caller had last in its vector.
  PieceRun prior;
  std::vector<PieceRun> runs;
};

// interruptCoedgeList into runs, the chain emptied: hasPrior says whether
// the pieces may continue a chain of the caller's, whose last curve is
// priorLast. True when the pieces make at least two chains.
bool interruptIntoRuns(kora::CCoedgeList& chain, const std::vector<kora::CCurve2d*>& cutters, bool hasPrior,
                       const kora::CCurve2d* priorLast, InterruptedRuns& out);
// A new chain of the run's pieces (shared with the run).
kora::CCoedgeList* chainOf(const PieceRun& run);

// Scratch the interruption of one curve reuses from call to call.
struct InterruptScratch {
  kora::CCurvCurvIntersector intersector;
  std::vector<double> params;
};

// interruptCurve2d over the cutters named by candidates (ascending indices);
// cutters whose boxes miss c may be left out, as they cannot cross it.
bool interruptBy(const kora::CCurve2d& c, const std::vector<kora::CCurve2d*>& cutters,
                 const std::vector<int>& candidates, InterruptScratch& scratch,
                 std::vector<kora::CCurve2d*>& pieces, std::vector<kora::CVec2d>& points);

}  // namespace tova::detail
