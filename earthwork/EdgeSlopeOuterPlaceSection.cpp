/*
 * Builds the trim body of an outer slope placed against a coedge by reusing the builder's outer
 * slope routine with the two coedges swapped. init stores the builder and coedge and clears the
 * cached state, so it has to come before createTrimBody. That method finds the twin in the slope
 * polygon, shifts the placement frame by the slope's height and, for a tilted base, projects both
 * polygons onto the turned plane before it builds and caches the body.
 */
#include <cmath>

#include "earthwork/detail/OuterPlacement.h"
#include "earthwork/detail/SlopeProfiles.h"
#include "kora/body/PolygonProjection.h"
#include "kora/values/Pi.h"
#include "kora/values/Tolerance.h"
#include "tova/EdgeSlopeSections.h"

using kora::CBody;
using kora::CCoedge;
using kora::CPolygon;
using kora::CRefPtr;
using kora::CVec3d;
using kora::g_AngleEpsilon;
using kora::g_DistEpsilon;

namespace {

bool isZero(double v) { return std::fabs(v) < g_DistEpsilon; }

// A neighbour counts unless it is a wall without berm.
bool isPresent(double width, double angle) {
  // Width 0 at 90 degrees does not count; width 300 at 90 degrees or width 0 at 45 degrees does.
  return !(isZero(width) && std::fabs(angle - kora::kHalfPi) < g_AngleEpsilon);
}

// The coedge at the same loop and index in another polygon of the same shape.
CCoedge* sameCoedge(const CPolygon* polygon, const CCoedge* coedge, const CPolygon* from) {
  // The loop is matched by pointer and the coedge by index, so both polygons must share the same
  // loop and coedge order.
  if (!polygon || !coedge || !from) return nullptr;
  for (int i = 0; i < from->LoopCount() && i < polygon->LoopCount(); ++i)
    if (from->GetLoop(i) == coedge->GetCoedgeList() && coedge->GetIndex() < polygon->GetLoop(i)->CoedgeCount())
      return polygon->GetLoop(i)->GetCoedge(coedge->GetIndex());
  return nullptr;
}

}  // namespace

void TovaEdgeSlopeOuterPlaceSection::init(TovaEdgeSlopeBuilder* builder, CCoedge* coedge) {
  m_builder = builder;
  m_coedge = coedge;
  m_twinCoedge = nullptr;
  m_trimBody = nullptr;
  m_baseOutline = m_baseSlopePoly = nullptr;
}

CRefPtr<CBody> TovaEdgeSlopeOuterPlaceSection::createTrimBody() {
  if (m_builder) m_builder->noteCache(this, 1, m_trimBody);
  if (m_trimBody) return m_trimBody;
  if (!m_builder || !m_coedge || !m_builder->shapeParam()) return nullptr;
  TovaEdgeSlopeBuilder::StageScope trimming(m_builder, TovaEdgeSlopeBuilder::Stage::kTrim);
  // An infinite or NaN figure makes the sum non-finite, so one test covers five figures.
  const double figures = m_width + m_height + m_baseAngle + m_prevWidth + m_nextWidth;
  if (!std::isfinite(figures) || !(m_width >= 0) || !(m_height >= 0) || !(std::fabs(m_baseAngle) < kora::kHalfPi))
    return nullptr;
  if (isZero(m_width) && std::fabs(m_angle - kora::kHalfPi) < g_DistEpsilon) return nullptr;
  m_twinCoedge = m_builder->getTwinCoedgeEx(m_slopePoly, m_coedge);
  if (!m_twinCoedge) return nullptr;
  const auto* param = m_builder->shapeParam();
  const CVec3d up = m_builder->refVec();
  kora::CCoord3d frame = tova::detail::outerPlacementFrame(*m_builder, m_isTop);
  frame.O = frame.O + up * (m_isTop ? m_height : -m_height);
  CCoedge* outline = tova::detail::outlineCoedgeFacing(*m_builder, m_coedge, m_twinCoedge);
  CCoedge* twin = m_twinCoedge;
  if (!outline) return nullptr;
  if (!isZero(m_baseAngle)) {
    // The base plane turns about the coedge: carry both polygons onto it.
    const kora::CVec2d p = outline->GetCurve()->StartPoint(), t = outline->GetCurve()->StartVt();
    kora::CCoord3d base;
    // The origin lies on the coedge and X runs along its start tangent, so the turn about X leaves
    // that line in place.
    base.O = frame.PointToWorld(CVec3d(p.x, p.y, 0));
    base.X = frame.VectorToWorld(CVec3d(t.x, t.y, 0)).Normalized();
    const CVec3d y = frame.VectorToWorld(CVec3d(-t.y, t.x, 0)).Normalized();
    const CVec3d z = base.X.Cross(y);
    // At 30 degrees c is about 0.866 and s is -0.5, so Y becomes 0.866 y - 0.5 z and Z becomes
    // 0.866 z + 0.5 y.
    const double c = std::cos(-m_baseAngle), s = std::sin(-m_baseAngle);
    base.Y = y * c + z * s;
    base.Z = z * c - y * s;
    CPolygon* outlinePolygon = param->outline;
    m_baseOutline = kora::OrientProjectPolygon(frame, outlinePolygon, base, frame.Z);
    m_baseSlopePoly = kora::OrientProjectPolygon(frame, m_slopePoly, base, frame.Z);
    // Another coedge than m_coedge is not looked up in the projected outline and ends the build.
    outline = outline == m_coedge ? sameCoedge(m_baseOutline, outline, outlinePolygon) : nullptr;
    twin = sameCoedge(m_baseSlopePoly, twin, m_slopePoly);
    if (!outline || !twin) return nullptr;
    // createOuterSlopeBody asks ownerOf for the polygons of both coedges and builds nothing
    // without them, so registration comes before that call.
    m_builder->registerPolygon(m_baseOutline);
    m_builder->registerPolygon(m_baseSlopePoly);
    frame = base;
  }
  // Swept along the outline's coedge, the placed slope lies on the inner side.
  m_trimBody = m_builder->createOuterSlopeBody(frame, param->useWorldUp, twin, outline, m_isTop, m_width, m_height,
                                               m_angle, std::fabs(param->elevationOffset),
                                               isPresent(m_prevWidth, m_prevAngle), m_prevWidth, m_prevAngle,
                                               isPresent(m_nextWidth, m_nextAngle), m_nextWidth, m_nextAngle);
  return m_trimBody;
}
