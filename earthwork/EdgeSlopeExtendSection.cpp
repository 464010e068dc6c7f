/*
 * Handles a slope section that reaches over to a neighbouring slope polygon through the twin of
 * its own edge. init() must come first: it finds the twin and clears the results kept from an
 * earlier run. The neighbouring edges are worked out once, by offsetting the outline, and
 * getExtendDist() judges them against the slope polygon. createTrimBody() sweeps one profile on
 * each side of the shared edge, unites the two and keeps the body for the last height asked for.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "earthwork/detail/SlopeProfiles.h"
#include "kora/body/ExtrudedBody.h"
#include "kora/offset/Offset.h"
#include "kora/offset/OffsetCoedgeMap.h"
#include "kora/values/Tolerance.h"
#include "tova/EdgeSlopeSections.h"

using kora::CBody;
using kora::CCoedge;
using kora::CCurve2d;
using kora::CCurve3d;
using kora::CPolygon;
using kora::CRefPtr;
using kora::g_DistEpsilon;

namespace {

int loopIndexOf(const CPolygon& polygon, const CCoedge* coedge) {
  for (int i = 0; i < polygon.LoopCount(); ++i)
    if (polygon.GetLoop(i) == coedge->GetCoedgeList()) return i;
  return -1;
}

// PolygonOffset() takes one distance per coedge, numbered through the loops in order, so its
// vector needs this total.
int coedgeCount(const CPolygon& polygon) {
  int count = 0;
  for (int i = 0; i < polygon.LoopCount(); ++i) count += polygon.GetLoop(i)->CoedgeCount();
  return count;
}

bool isReverseOf(const CCurve2d* a, const CCurve2d* b) {
  return a->EndPoint().SqDistance(b->StartPoint()) <= g_DistEpsilon * g_DistEpsilon &&
         a->StartPoint().SqDistance(b->EndPoint()) <= g_DistEpsilon * g_DistEpsilon;
}

}  // namespace

void TovaEdgeSlopeExtendSection::init(TovaEdgeSlopeBuilder* builder, CCoedge* coedge) {
  m_builder = builder;
  m_coedge = coedge;
  m_lastTrimHeight = 0;
  m_trimBody = nullptr;
  m_prevAdjCurve = m_nextAdjCurve = nullptr;
  m_twinCoedge = builder && coedge ? builder->getTwinCoedgeEx(m_slopePoly, coedge) : nullptr;
  // Without a twin there is nothing to reach, so the section falls back to no extension.
  if (!m_twinCoedge || !std::isfinite(m_extendDist)) m_extendDist = 0;
}

void TovaEdgeSlopeExtendSection::calcAdjExtendCurve() {
  // One curve found is enough to show that the work is done; init() resets both.
  if (m_prevAdjCurve || m_nextAdjCurve || !m_builder || !m_coedge || !m_builder->shapeParam()) return;
  CPolygon* outline = m_builder->shapeParam()->outline;
  const int base = m_builder->getCoedgeIndexBase(m_coedge);
  const int loop = outline ? loopIndexOf(*outline, m_coedge) : -1;
  if (base < 0 || loop < 0) return;
  std::vector<double> distances(coedgeCount(*outline), 0.0);
  // Just this edge moves. In a hole that follows a four-edge outer loop, the coedge with index 1
  // has base 4 and sets entry 5.
  distances[base + m_coedge->GetIndex()] = -m_extendDist;
  CPolygon* raw = nullptr;
  std::unique_ptr<kora::COffsetCoedgeMap> map(
      kora::PolygonOffset(outline, raw, distances, kora::kOffsetConnectExtend, 0.0001));
  CRefPtr<CPolygon> result = raw;
  if (!map || !result) return;
  auto became = [&](const CCoedge* c) -> CCurve2d* {
    kora::CoedgeIndexStru at;
    if (!c || !map->GetCOffsetCoedge(loop, c->GetIndex(), at)) return nullptr;
    const kora::CLoop* l = result->GetLoop(at.loop);
    const CCurve2d* curve = l ? l->GetCurve(at.coedge) : nullptr;
    // Cloned because the offset polygon is released when this function returns.
    return curve ? curve->Clone() : nullptr;
  };
  m_prevAdjCurve = became(m_coedge->GetPrevCoedge());
  m_nextAdjCurve = became(m_coedge->GetNextCoedge());
}

double TovaEdgeSlopeExtendSection::getExtendDist(bool fromPrevious) {
  calcAdjExtendCurve();
  if (!m_builder) return 0;
  const CCurve2d* curve = fromPrevious ? m_prevAdjCurve.get() : m_nextAdjCurve.get();
  const int position = m_builder->posJudge()->GetCurvePolygonPosition(curve, m_slopePoly);
  // An undetermined position is treated like one inside or on the boundary: no extension on that
  // side.
  if (position == kora::kCurvePolyUndetermined || position == kora::kCurvePolyInside ||
      position == kora::kCurvePolyOnBoundary)
    return 0;
  return -m_extendDist;
}

CRefPtr<CBody> TovaEdgeSlopeExtendSection::createTrimBody(double h) {
  // The profiles multiply and divide by tan(m_angle), so the angle must be positive and not
  // vertical.
  if (!m_builder || !m_twinCoedge || tova::detail::isVertical(m_angle) || !std::isfinite(h) ||
      !(m_angle > kora::g_AngleEpsilon))
    return nullptr;
  // The body is tested as well, because m_lastTrimHeight is 0 after init() and would match h = 0
  // with nothing built. For the same reason a height that gave no body is tried again.
  const bool cached = std::fabs(h - m_lastTrimHeight) < 1e-12 && m_trimBody;
  // One body per height: a new height is a new slot.
  m_builder->noteCache(this, static_cast<int>(std::hash<double>{}(h)), cached);
  if (cached) return m_trimBody;
  m_lastTrimHeight = h;
  TovaEdgeSlopeBuilder::StageScope trimming(m_builder, TovaEdgeSlopeBuilder::Stage::kTrim);
  const auto* param = m_builder->shapeParam();
  const double o = param->elevationOffset;
  const double e = m_extendDist, tanA = std::tan(m_angle), r = tanA * e;
  CRefPtr<CPolygon> a, b;
  // The second profile is left out when its height, the gap between t and w, would be zero.
  const bool noB = [&](double t, double w) { return std::fabs(h) < g_DistEpsilon || std::fabs(t - w) < g_DistEpsilon; }
      (m_isTop ? r + o : -r, m_isTop ? std::max(h, r + o) : std::min(-r, o - h));
  if (m_isTop) {
    const double t = r + o, w = std::max(h, t);
    // With a 45 degree slope, e = 2, o = 0 and h = 5, t is 2 and w is 5. Profile a is (2,5),
    // (0,5), (0,2), (2,0) on the twin's side, and b is the triangle (3,5), (0,5), (0,2), which
    // continues the slope on this side.
    a = tova::detail::newPointPolygon({{e, w}, {0, w}, {0, t}, {e, o}});
    if (!noB) b = tova::detail::newPointPolygon({{(w - t) / tanA, w}, {0, w}, {0, t}});
  } else {
    const double t = -r, w = std::min(t, o - h);
    a = tova::detail::newPointPolygon({{e, 0}, {0, t}, {0, w}, {e, w}});
    if (!noB) b = tova::detail::newPointPolygon({{0, t}, {0, w}, {(t - w) / tanA, w}});
  }
  CCoedge* along = m_coedge;
  CRefPtr<CPolygon> outlineCopy = param->outline;
  // When the ends of the two edges do not match, the outline's own counterpart of the twin is
  // used. It may be null, and piece() then gives no body.
  if (!isReverseOf(m_twinCoedge->GetCurve(), m_coedge->GetCurve()))
    along = m_builder->getTwinCoedgeEx(outlineCopy, m_twinCoedge);
  auto piece = [&](CPolygon* section, CCoedge* coedge) -> CRefPtr<CBody> {
    // A profile b that was left out arrives here as null and passes through as null.
    CRefPtr<CPolygon> clipped = coedge ? m_builder->clipSectionByCoedge(section, coedge) : nullptr;
    if (!clipped || std::fabs(clipped->Area()) < g_DistEpsilon) return nullptr;
    CRefPtr<CPolygon> range = m_builder->createOffsetPoly(coedge, clipped->Box().max.x, 0, 0, false, false);
    if (!range) return nullptr;
    CRefPtr<CBody> prism = new kora::CExtrudedBody(m_builder->rangeCoord(), m_builder->rangeHeight(), range, true);
    // The path is prolonged past the edge's ends, and the intersection with the range prism cuts
    // the surplus off again.
    CRefPtr<CCurve3d> path = m_builder->createPlaneCurve3d(param->coord, coedge->GetCurve(), true);
    CRefPtr<CBody> swept = m_builder->bodyBuilder()->SweepBody(clipped, {path.get()}, m_builder->refVec(), 0, nullptr);
    return m_builder->intersectBody(swept, prism);
  };
  CRefPtr<CBody> pb = piece(b, along), pa = piece(a, m_twinCoedge);
  m_trimBody = m_builder->uniteBody(pb, pa);
  return m_trimBody;
}
