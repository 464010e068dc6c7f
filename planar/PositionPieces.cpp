#include <memory>

#include "kora/curves/Ellipse2d.h"
#include "foundation/Compare.h"
#include "kora/predicates/CurvCurvIntersector.h"
#include "kora/predicates/Curve2dMindist.h"
#include "kora/predicates/CurveMerger.h"
#include "tova/PositionFunc2d.h"
#include "tova/Tolerance.h"
#include "kora/values/Pi.h"
#include "kora/values/Tolerance.h"

using kora::CArc2d;
using kora::CCurve2d;
using kora::CLine2d;
using kora::CVec2d;
using kora::g_DistEpsilon;
using tova::detail::isSamePoint;

namespace {

using kora::kTwoPi;

// A clone of c restricted to range, or null when the curve cannot take it.
// Null, as for a piece off the curve, where the piece is no curve (an arc
// of no length); a line of no length stays, as the valid stop it is.
std::unique_ptr<CCurve2d> cloneOver(const CCurve2d& c, double lo, double hi) {
  std::unique_ptr<CCurve2d> piece(c.Clone());
  if (!piece->SetRange({lo, hi}) || !piece->IsValid()) return nullptr;
  return piece;
}

// The parameter span of a whole turn of a circle or ellipse; 0 for other kinds.
double fullTurn(const CCurve2d& c) {
  if (c.Type() == CCurve2d::kArc) return kTwoPi * static_cast<const CArc2d&>(c).Radius();
  if (c.Type() == CCurve2d::kEllipse) return kTwoPi * static_cast<const kora::CEllipse2d&>(c).MajorRadius();
  return 0;
}

}  // namespace

// An invalid curve has no pieces: a line made from one point would give one
// along its made-up direction.
CCurve2d* TovaPositionFunc2d::subSeg(const CCurve2d* c, double a, double b, bool clamp) {
  if (!c || !c->IsValid()) return nullptr;
  const bool reverse = a > b;
  double lo = reverse ? b : a, hi = reverse ? a : b;
  if (clamp) {
    const double length = c->Length();
    if (lo < 0)
      lo = 0;
    else if (lo > length)
      return nullptr;
    if (hi < 0) return nullptr;
    if (hi > length) hi = length;
  }
  // Lengths become parameters by the curve's own measure: the same as
  // StartT() + length for lines and arcs, and right for the other kinds too.
  std::unique_ptr<CCurve2d> piece = cloneOver(*c, c->ParamAtLength(lo), c->ParamAtLength(hi));
  if (!piece) return nullptr;
  if (reverse) piece->Reverse();
  return piece.release();
}

CCurve2d* TovaPositionFunc2d::subSeg(const CCurve2d* c, const CVec2d& p1, const CVec2d& p2, bool bounded,
                                     bool keepSense) {
  if (!c || !c->IsValid()) return nullptr;
  kora::CCurve2dMindist mindist(c, bounded);
  mindist.SetQueryPoint(p1);
  const double t1 = mindist.GetParam();
  mindist.SetQueryPoint(p2);
  const double t2 = mindist.GetParam();
  if (tova::detail::isNearlyEqual(t1, t2, g_DistEpsilon)) return nullptr;

  const double turn = fullTurn(*c);
  std::unique_ptr<CCurve2d> piece;
  if (turn > 0 && (c->IsClosed() || !bounded)) {
    if (keepSense) {
      // From p1 on in the curve's sense, across the seam when p2 comes before p1.
      piece = cloneOver(*c, t1, t2 < t1 ? t2 + turn : t2);
    } else {
      // From p1 to p2 the other way round: the piece from p2 on to p1, reversed.
      piece = cloneOver(*c, t2, t1 < t2 ? t1 + turn : t1);
      if (piece) piece->Reverse();
    }
  } else if (t2 > t1) {
    piece = cloneOver(*c, t1, t2);
  } else {
    piece = cloneOver(*c, t2, t1);
    if (piece) piece->Reverse();
  }
  return piece.release();
}

CCurve2d* TovaPositionFunc2d::subSeg(const CCurve2d* a, const CCurve2d* b, bool) {
  kora::CCurvCurvIntersector intersector;
  kora::CCurvCurvInt* records = nullptr;
  intersector.Intersect(a, b, &records);
  std::unique_ptr<CCurve2d> piece;
  for (const kora::CCurvCurvInt* r = records; r; r = r->next) {
    if (!r->overlap) continue;
    piece = cloneOver(*a, r->rangeA.lo, r->rangeA.hi);
    break;
  }
  kora::CCurvCurvIntersector::ClearCurvCurvInt(records);
  return piece.release();
}

namespace {

// An arc a whose ends lie on the arc b (same circle) lies wholly on b only if
// it runs from its start to its end without leaving b's range: forward along b
// when both turn the same way, backward when they do not. A full circle b
// holds every arc of its circle.
bool runsWithinArc(const CArc2d& a, const CArc2d& b, double ta, double tol) {
  if (b.IsClosed()) return a.Length() <= b.Length() + tol;
  if (a.ClockSign() == b.ClockSign()) return ta + a.Length() <= b.EndT() + tol;
  return ta - a.Length() >= b.StartT() - tol;
}

}  // namespace

bool TovaPositionFunc2d::isSubSeg(const CCurve2d* a, const CCurve2d* b, double tol) {
  if (!a || !b || a->Type() != b->Type()) return false;
  if (a->Type() != CCurve2d::kLine && a->Type() != CCurve2d::kArc) return false;
  const CVec2d as = a->StartPoint(), ae = a->EndPoint();
  const double t1 = b->GetNearestT(as, g_DistEpsilon);
  const double t2 = b->GetNearestT(ae, g_DistEpsilon);
  const bool endsInRange = b->Range().Contains(t1, tol) && b->Range().Contains(t2, tol);
  if (a->Type() == CCurve2d::kLine)
    return endsInRange && isSamePoint(b->GetPoint(t1), as, tol) && isSamePoint(b->GetPoint(t2), ae, tol);
  const auto& arcA = static_cast<const CArc2d&>(*a);
  const auto& arcB = static_cast<const CArc2d&>(*b);
  return isSamePoint(arcA.Center(), arcB.Center(), tol) && isEqual(arcA.Radius(), arcB.Radius(), tol) &&
         endsInRange && runsWithinArc(arcA, arcB, t1, tol);
}

bool TovaPositionFunc2d::isEqualCurve(const CCurve2d* a, const CCurve2d* b, bool anyDirection, double tol) {
  if (!a || !b || a->Type() != b->Type()) return false;
  if (a->Type() != CCurve2d::kLine && a->Type() != CCurve2d::kArc) return false;
  const CVec2d as = a->StartPoint(), ae = a->EndPoint(), bs = b->StartPoint(), be = b->EndPoint();
  const bool sameEnds = isSamePoint(as, bs, tol) && isSamePoint(ae, be, tol);
  const bool swappedEnds = isSamePoint(as, be, tol) && isSamePoint(ae, bs, tol);
  if (a->Type() == CCurve2d::kArc) {
    const auto& arcA = static_cast<const CArc2d&>(*a);
    const auto& arcB = static_cast<const CArc2d&>(*b);
    if (!isSamePoint(arcA.Center(), arcB.Center(), tol) ||
        !isSamePoint(a->GetPoint(a->Range().Middle()), b->GetPoint(b->Range().Middle()), tol))
      return false;
    if (!anyDirection) return arcA.ClockSign() == arcB.ClockSign() && sameEnds;
  }
  return sameEnds || (anyDirection && swappedEnds);
}

bool TovaPositionFunc2d::canMerge(const CCurve2d* a, const CCurve2d* b, double tol, bool flag) {
  const kora::CurveMerger merger({2, tol, kora::g_AngleEpsilon, flag, false, true});
  CCurve2d* merged = nullptr;
  if (merger.MergeCurves(a, b, &merged)) {
    delete merged;
    return true;
  }
  if (!a || !b) return false;
  const std::unique_ptr<CCurve2d> reversed(b->Clone());
  reversed->Reverse();
  if (merger.MergeCurves(a, reversed.get(), &merged)) {
    delete merged;
    return true;
  }
  return false;
}

bool TovaPositionFunc2d::setExactVertex(CCurve2d* c, const CVec2d& s, const CVec2d& e) {
  if (!c) return false;
  if (c->Type() == CCurve2d::kLine) {
    static_cast<CLine2d*>(c)->Set(s, e);
    return true;
  }
  if (c->Type() == CCurve2d::kArc) {
    auto* arc = static_cast<CArc2d*>(c);
    arc->Set(arc->Center(), s, e, arc->ClockSign());
    return true;
  }
  return false;
}
