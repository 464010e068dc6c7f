/*
 * Builds the solids of a slope laid beside a coedge: a body along the coedge, a body for the
 * corner towards the next slope, and a trim body swept from a profile. init has to run first,
 * since it empties the cached bodies, looks up the twin coedge and the related neighbours, and
 * derives the offset distance and effective height that the later calls read. The bodies are then
 * built on demand and kept. createBody unites the first two, while createTrimBody stands apart and
 * uses the neighbours' offsets to bound its range in plan.
 */
#include <cmath>

#include "earthwork/detail/OuterPlacement.h"
#include "earthwork/detail/SlopeProfiles.h"
#include "kora/values/Pi.h"
#include "kora/values/Tolerance.h"
#include "tova/EdgeSlopeSections.h"

using kora::CBody;
using kora::CCoedge;
using kora::CCurve3d;
using kora::CPolygon;
using kora::CRefPtr;
using kora::g_AngleEpsilon;
using kora::g_DistEpsilon;

namespace {

constexpr int kOuterSlope = 5;

bool isZero(double v) { return std::fabs(v) < g_DistEpsilon; }

// The id decides whether the static_cast is valid, so the constant must equal what that class
// returns from id(). Null is accepted and gives null.
TovaEdgeSlopeOuterSlopeSection* asOuterSlope(TovaEdgeSlopeSection* section) {
  return section && section->id() == kOuterSlope ? static_cast<TovaEdgeSlopeOuterSlopeSection*>(section) : nullptr;
}

bool isWall(double width, double angle) { return isZero(width) && tova::detail::isVertical(angle); }

}  // namespace

// One sum tests seven figures at once, because a NaN or an infinity in one of them leaves the
// total non-finite. m_angle is not in the sum, but a NaN there fails its comparisons. Keeping
// m_midAngle smaller in size than m_angle holds the sine that init divides by away from zero.
bool TovaEdgeSlopeOuterSlopeSection::isSound() const {
  const double figures = m_width + m_startHeight + m_midHeight + m_endHeight + m_startAngle + m_midAngle + m_endAngle;
  return std::isfinite(figures) && m_width >= 0 && m_startHeight >= 0 && m_midHeight >= 0 && m_endHeight >= 0 &&
         m_angle > g_AngleEpsilon && m_angle < kora::kHalfPi + g_AngleEpsilon &&
         std::fabs(m_midAngle) < m_angle - g_AngleEpsilon;
}

void TovaEdgeSlopeOuterSlopeSection::init(TovaEdgeSlopeBuilder* builder, CCoedge* coedge) {
  m_builder = builder;
  m_coedge = coedge;
  // The cached bodies belong to the former coedge; if they stayed, the create methods would return
  // them for the new one.
  m_body = m_coedgeBody = m_cornerBody = m_trimBody = nullptr;
  m_twinCoedge = nullptr;
  m_prevRelated = m_nextRelated = nullptr;
  m_effectiveHeight = m_offsetDist = 0;
  if (!builder || !coedge || !builder->shapeParam()) return;
  m_twinCoedge = builder->getTwinCoedgeEx(m_slopePoly, coedge);
  const double u = builder->refVec().z;
  // Both results divide by u, so unsound figures or a reference vector with almost no z leave the
  // offset and the effective height at 0.
  if (isSound() && std::fabs(u) > g_DistEpsilon) {
    // The slope's foot and top on ground that inclines at midAngle across the coedge.
    const double run = tova::detail::isVertical(m_angle) ? 0 : m_midHeight / std::tan(m_angle);
    const double S = std::sin(m_angle) * (run + m_width);
    const double D = std::sin(m_angle - m_midAngle);
    // Example for the bottom side with u = 1, width 1, mid height 2, a 45 degree slope and ground
    // that rises 1 in 2: run is 2, S / D about 6.71, the offset -6 and the effective height 2 + 3
    // = 5. The figures agree, as a 45 degree slope of height 5 runs 5, and the width adds 1.
    m_offsetDist = -(std::cos(m_midAngle) * S / D / u);
    const bool level = m_isTop ? m_midAngle > -g_DistEpsilon : m_midAngle < g_DistEpsilon;
    m_effectiveHeight = level ? m_midHeight : m_midHeight + std::sin(m_midAngle) * S / D / u;
  }
  auto related = [this](TovaEdgeSlopeSection* s) { return isRelated(s); };
  m_prevRelated = builder->findRelateInfo(coedge->GetPrevCoedge(), related);
  m_nextRelated = builder->findRelateInfo(coedge->GetNextCoedge(), related);
  m_prevIsOuterSlope = asOuterSlope(m_prevRelated) != nullptr;
  m_nextIsOuterSlope = asOuterSlope(m_nextRelated) != nullptr;
  m_startAngleType = builder->getAngleType(coedge->GetPrevCoedge());
  m_endAngleType = builder->getAngleType(coedge);
}

bool TovaEdgeSlopeOuterSlopeSection::isRelated(TovaEdgeSlopeSection* other) const {
  if (!other || other == this || other->isTop() != m_isTop) return false;
  // A slope of unusable figures builds nothing and so meets no one.
  const auto* outer = asOuterSlope(other);
  return outer && outer->isSound();
}

// A neighbour's distance is derived in its own init, so that must have run before this value is
// used.
double TovaEdgeSlopeOuterSlopeSection::getSectionOffset(TovaEdgeSlopeSection* other) const {
  const auto* outer = asOuterSlope(other);
  return outer ? outer->offsetDist() : 0.0;
}

CRefPtr<CBody> TovaEdgeSlopeOuterSlopeSection::createBody(bool add) {
  if (!add || !m_builder || !m_coedge) return nullptr;
  m_builder->noteCache(this, 0, m_body);
  if (m_body) return m_body;
  CRefPtr<CBody> along = createCoedgeBody();
  CRefPtr<CBody> corner = createCornerBody();
  // The tilt is cut from the body along the coedge before the union, so the corner body is not
  // touched by this plane. m_coedgeBody keeps the uncut body, since just the local pointer is
  // replaced.
  if (along && !isZero(m_midAngle)) {
    const kora::CCoord3d frame = tova::detail::outerPlacementFrame(*m_builder, m_isTop);
    along = m_builder->cutBodyByAngle(along, m_isTop, frame, m_coedge->GetCurve(), m_midHeight, m_midAngle);
  }
  m_body = m_builder->uniteBody(along, corner);
  return m_body;
}

CRefPtr<CBody> TovaEdgeSlopeOuterSlopeSection::createCoedgeBody() {
  if (m_builder) m_builder->noteCache(this, 4, m_coedgeBody);
  if (m_coedgeBody) return m_coedgeBody;
  if (!m_builder || !m_coedge || !m_twinCoedge || !isSound() || isWall(m_width, m_angle)) return nullptr;
  CCoedge* outline = tova::detail::outlineCoedgeFacing(*m_builder, m_coedge, m_twinCoedge);
  if (!outline) return nullptr;
  const auto* prev = asOuterSlope(m_prevRelated);
  const auto* next = asOuterSlope(m_nextRelated);
  // An end without a related neighbour is passed as width 0 and a right angle, the same figures
  // that isWall accepts as a wall.
  m_coedgeBody = m_builder->createOuterSlopeBody(
      tova::detail::outerPlacementFrame(*m_builder, m_isTop), m_builder->shapeParam()->useWorldUp, outline,
      m_twinCoedge, m_isTop, m_width, m_effectiveHeight, m_angle, 0, prev != nullptr, prev ? prev->width() : 0,
      prev ? prev->angle() : kora::kHalfPi, next != nullptr, next ? next->width() : 0,
      next ? next->angle() : kora::kHalfPi);
  return m_coedgeBody;
}

// A corner belongs to the section before it: this one joins its own end figures to the start
// figures of the next. The corner at this section's start is therefore left to the previous
// section, and no corner is made twice.
CRefPtr<CBody> TovaEdgeSlopeOuterSlopeSection::createCornerBody() {
  if (m_builder) m_builder->noteCache(this, 5, m_cornerBody);
  if (m_cornerBody) return m_cornerBody;
  auto* next = asOuterSlope(m_nextRelated);
  if (!m_builder || !m_coedge || !next || !isSound() || m_endAngleType == TovaEdgeSlopeBuilder::TurnRight)
    return nullptr;
  // Both slopes must reach the corner at the same height; an end height of 2 against a start
  // height of 2.5 gives no corner body.
  if (std::fabs(m_endHeight - next->startHeight()) >= g_DistEpsilon) return nullptr;
  if (isZero(m_endHeight) && isZero(m_endAngle) && isZero(next->startHeight()) && isZero(next->startAngle()))
    return nullptr;
  if (isWall(m_width, m_angle) && isWall(next->width(), next->angle())) return nullptr;
  const auto* param = m_builder->shapeParam();
  m_cornerBody = m_builder->createCornerBody(tova::detail::outerPlacementFrame(*m_builder, m_isTop), param->useWorldUp,
                                             m_coedge, m_isTop, param->outline, m_endHeight, next->startAngle(),
                                             m_endAngle, m_width, m_angle, next->width(), next->angle());
  return m_cornerBody;
}

// The swept profile is limited to the coedge's range polygon. A vertical slope or an effective
// height of 0 has no run, so the type 2 profile is null and no trim body results. A null result is
// not remembered, and the next call tries again.
CRefPtr<CBody> TovaEdgeSlopeOuterSlopeSection::createTrimBody() {
  if (m_builder) m_builder->noteCache(this, 1, m_trimBody);
  if (m_trimBody) return m_trimBody;
  if (!m_builder || !m_coedge || !m_twinCoedge || !isSound()) return nullptr;
  TovaEdgeSlopeBuilder::StageScope trimming(m_builder, TovaEdgeSlopeBuilder::Stage::kTrim);
  const auto* param = m_builder->shapeParam();
  // Asked after the run, the builder has forgotten the polygons of its coedges.
  m_builder->registerPolygon(param->outline);
  m_builder->registerPolygon(m_slopePoly);
  const auto* prev = asOuterSlope(m_prevRelated);
  const auto* next = asOuterSlope(m_nextRelated);
  CRefPtr<CPolygon> range =
      m_builder->createRangePoly(m_coedge, m_twinCoedge, m_offsetDist, prev ? prev->offsetDist() : 0,
                                 next ? next->offsetDist() : 0, m_prevIsOuterSlope, m_nextIsOuterSlope);
  CRefPtr<CPolygon> profile =
      TovaEdgeSlopeBuilder::createOuterSlopeSection(2, m_isTop, m_width, m_effectiveHeight, m_angle, m_midAngle, true);
  if (!range || !profile) return nullptr;
  kora::CCoord3d frame = param->coord;
  // The bottom side starts from the lower face, so its frame moves along the reference vector by
  // the elevation offset before the path and the cut use it.
  if (!m_isTop) frame.O = frame.O + m_builder->refVec() * param->elevationOffset;
  CRefPtr<CCurve3d> path = m_builder->createPlaneCurve3d(frame, m_twinCoedge->GetCurve(), true);
  CRefPtr<CBody> swept = m_builder->sweepBody(profile, {path.get()}, m_builder->refVec());
  m_trimBody = swept ? m_builder->cutBodyByPoly(swept, frame, range, m_builder->refVec()) : nullptr;
  return m_trimBody;
}
