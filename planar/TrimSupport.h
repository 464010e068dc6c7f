#pragma once
// What the interrupting and trimming functions share.
#include <vector>

#include "foundation/Compare.h"
#include "kora/curves/Curve2d.h"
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

// Moves the curves of from to the end of to (shared, not cloned) and frees
// from, which must be nobody else's.
inline void appendChain(kora::CCoedgeList& to, kora::CCoedgeList* from) {
  for (int i = 0; i < from->CoedgeCount(); ++i) to.AddCurve(from->GetCurve(i));
  kora::Free(from);
}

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
