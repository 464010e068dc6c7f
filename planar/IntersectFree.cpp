#include <cmath>

#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Ellipse2d.h"
#include "planar/IntersectSupport.h"
#include "tova/Intersect2d.h"

using kora::CCurvCurvInt;
using kora::CCurvCurvIntersector;
using kora::CCurve2d;
using kora::CLine2d;
using kora::CPolygon;
using kora::CRefPtr;
using kora::CVec2d;

namespace {

// A clone of the line prolonged at both ends by the width plus the height of
// box (left as it is where that cannot be done).
CRefPtr<CLine2d> prolongedOver(const CLine2d& line, kora::CBox2d box) {
  box.Extend(line.Box());
  CRefPtr<CLine2d> clone(line.Clone());
  const double reach = box.Width() + box.Height();
  clone->Extend(reach, true);
  clone->Extend(reach, false);
  return clone;
}

// Prolongs x toward y for the free extIntersect.
void prolongToward(CCurve2d& x, const CCurve2d& y) {
  auto* line = dynamic_cast<CLine2d*>(&x);
  if (!line) {
    if (dynamic_cast<kora::CArc2d*>(&x) || dynamic_cast<kora::CEllipse2d*>(&x)) x.Extend();
    return;
  }
  if (const auto* other = dynamic_cast<const CLine2d*>(&y)) {
    const CVec2d dx = line->Dir(), dy = other->Dir();
    const double k = dy.y * dx.x - dx.y * dy.x;
    if (!(std::fabs(k) > std::sin(kora::g_ParallelEpsilon))) return;
    const CVec2d p = line->Pos() - other->Pos();
    // The parameter on x where the two carriers cross.
    const double t = (dy.x * p.y - dy.y * p.x) / k;
    if (line->StartT() > t)
      line->SetStartT(t - 1);
    else if (line->EndT() < t)
      line->SetEndT(t + 1);
    return;
  }
  if (dynamic_cast<const kora::CArc2d*>(&y) || dynamic_cast<const kora::CEllipse2d*>(&y)) {
    // Over the box of y's whole circle or ellipse and of the line itself:
    // the size of that box alone would not reach a circle far away.
    CRefPtr<CCurve2d> whole(y.Clone());
    whole->Extend();
    kora::CBox2d box = whole->Box();
    box.Extend(line->Box());
    const double reach = box.Width() + box.Height();
    line->Extend(reach, true);
    line->Extend(reach, false);
  }
}

}  // namespace

void curveCurveIntersect(const CCurve2d* a, const CCurve2d* b, std::vector<CVec2d>& out) {
  CCurvCurvIntersector intersector;
  CCurvCurvInt* list = nullptr;
  intersector.Intersect(a, b, &list);
  const tova::detail::RecordList records(list);
  for (const CCurvCurvInt* r = list; r; r = r->next) out.push_back(r->first.point);
}

void lineCurveIntersect(const CLine2d* line, const CCurve2d* c, std::vector<CVec2d>& out) {
  if (!line || !c) return;
  curveCurveIntersect(prolongedOver(*line, c->Box()), c, out);
}

void curvePolyIntersect(const CCurve2d* c, const CPolygon* poly, std::vector<CVec2d>& out) {
  if (!c || !poly) return;
  for (int i = 0; i < poly->LoopCount(); ++i) {
    const kora::CLoop* loop = poly->GetLoop(i);
    for (int j = 0; loop && j < loop->CoedgeCount(); ++j) curveCurveIntersect(c, loop->GetCurve(j), out);
  }
}

void linePolyIntersect(const CLine2d* line, const CPolygon* poly, std::vector<CVec2d>& out) {
  if (!line || !poly) return;
  curvePolyIntersect(prolongedOver(*line, poly->Box()), poly, out);
}

void extIntersect(const CCurve2d* a, const bool& extendA, const CCurve2d* b, const bool& extendB,
                  CCurvCurvInt** list) {
  if (!a || !b || !list) return;
  CRefPtr<CCurve2d> x(a->Clone()), y(b->Clone());
  if (extendA) prolongToward(*x, *b);
  if (extendB) prolongToward(*y, *a);
  CCurvCurvIntersector intersector;
  intersector.Intersect(x, y, list);
}
