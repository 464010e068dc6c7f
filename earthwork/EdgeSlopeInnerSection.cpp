#include <algorithm>
#include <cmath>
#include <vector>

#include "earthwork/detail/SlopeProfiles.h"
#include "kora/values/Pi.h"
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

TovaEdgeSlopeInnerSlopeSection* asInnerSlope(TovaEdgeSlopeSection* section) {
  return section && section->id() == 4 ? static_cast<TovaEdgeSlopeInnerSlopeSection*>(section) : nullptr;
}

bool isLine(const CCoedge* coedge) {
  return coedge && coedge->GetCurve() && coedge->GetCurve()->Type() == CCurve2d::kLine;
}

}  // namespace

double TovaEdgeSlopeInnerSlopeSection::depth() const {
  return m_builder && m_builder->shapeParam() ? std::fabs(m_builder->shapeParam()->elevationOffset) : 0.0;
}

void TovaEdgeSlopeInnerSlopeSection::init(TovaEdgeSlopeBuilder* builder, CCoedge* coedge) {
  m_builder = builder;
  m_coedge = coedge;
  m_body = nullptr;
  m_trimBody = nullptr;
  if (!builder || !coedge) return;
  const double run = tova::detail::isVertical(m_angle) ? 0 : (depth() + m_height) / std::tan(m_angle);
  m_offsetDist = isSound() ? run + m_width : 0;
  auto related = [this](TovaEdgeSlopeSection* s) { return isRelated(s); };
  m_prevRelated = builder->findRelateInfo(coedge->GetPrevCoedge(), related);
  m_nextRelated = builder->findRelateInfo(coedge->GetNextCoedge(), related);
  m_prevIsInnerSlope = asInnerSlope(m_prevRelated) != nullptr;
  m_nextIsInnerSlope = asInnerSlope(m_nextRelated) != nullptr;
  m_startAngleType = builder->getAngleType(coedge->GetPrevCoedge());
  m_endAngleType = builder->getAngleType(coedge);
}

bool TovaEdgeSlopeInnerSlopeSection::isRelated(TovaEdgeSlopeSection* other) const {
  if (!other || other == this || other->isTop() != m_isTop) return false;
  if (other->id() == 1) return m_relatesExtend;
  // A slope of unusable figures builds nothing and so meets no one.
  const auto* inner = asInnerSlope(other);
  return inner && inner->isSound();
}

bool TovaEdgeSlopeInnerSlopeSection::isSound() const {
  return std::isfinite(m_width) && std::isfinite(m_height) && m_width >= 0 && m_height >= 0 &&
         m_angle > kora::g_AngleEpsilon && m_angle < kora::kHalfPi + kora::g_AngleEpsilon;
}

double TovaEdgeSlopeInnerSlopeSection::getSectionOffset(TovaEdgeSlopeSection* other) const {
  const auto* inner = asInnerSlope(other);
  return inner ? inner->offsetDist() : 0.0;
}

CRefPtr<CBody> TovaEdgeSlopeInnerSlopeSection::createBody(bool add) {
  if (!add || !m_builder || !m_coedge) return nullptr;
  if (m_body) return m_body;
  // Only inner slope partners shape the corners; a partner of another kind counts as none.
  struct Partner {
    bool related = false;
    double height = 0, offset = 0, angle = kora::kHalfPi;
  };
  auto partner = [](TovaEdgeSlopeSection* s) {
    Partner p;
    if (const auto* inner = asInnerSlope(s)) p = {true, inner->height(), inner->offsetDist(), inner->angle()};
    return p;
  };
  const Partner prev = partner(m_prevRelated), next = partner(m_nextRelated);
  m_body = m_builder->createInnerSlopeBody(m_coedge, m_isTop, m_width, m_angle, m_height, depth(), false, false,
                                           prev.related, prev.height, prev.offset, prev.angle, next.related,
                                           next.height, next.offset, next.angle);
  doTrim(m_prevRelated, m_startAngleType);
  doTrim(m_nextRelated, m_endAngleType);
  return m_body;
}

void TovaEdgeSlopeInnerSlopeSection::doTrim(TovaEdgeSlopeSection* other, int angleType) {
  auto* inner = asInnerSlope(other);
  if (!m_body || !inner || angleType != TovaEdgeSlopeBuilder::TurnRight) return;
  CRefPtr<CBody> trim = inner->createTrimBody(depth() + m_height);
  m_body = m_builder->subtractBody(m_body, trim);
}

CRefPtr<CBody> TovaEdgeSlopeInnerSlopeSection::createTrimBody(double h) {
  if (m_trimBody) return m_trimBody;
  if (!m_builder || !m_coedge || !std::isfinite(h) || tova::detail::isVertical(m_angle) ||
      !(m_angle > kora::g_AngleEpsilon))
    return nullptr;
  const double o = depth();
  double x0 = m_width, H = m_height + o;
  if (h > m_height + g_DistEpsilon) {
    x0 = (m_height - h) / std::tan(m_angle) + m_width;
    H = h + o;
  }
  const double run = H / std::tan(m_angle);
  if (std::fabs(run) < g_DistEpsilon) return nullptr;
  CRefPtr<CPolygon> triangle = m_isTop ? tova::detail::newPointPolygon({{x0, H}, {x0 + run, 0}, {x0 + run, H}})
                                       : tova::detail::newPointPolygon({{x0, -H}, {x0 + run, -H}, {x0 + run, 0}});
  if (!triangle) return nullptr;
  const auto* param = m_builder->shapeParam();
  CRefPtr<CCurve3d> path = m_builder->createPlaneCurve3d(param->coord, m_coedge->GetCurve(), true);
  CRefPtr<CBody> trim = m_builder->sweepBody(triangle, {path.get()}, m_builder->refVec());
  if (trim && !(isLine(m_coedge) && isLine(m_coedge->GetPrevCoedge()) && isLine(m_coedge->GetNextCoedge()))) {
    CRefPtr<CPolygon> range = m_builder->createOffsetPoly(m_coedge, m_offsetDist, getSectionOffset(m_prevRelated),
                                                          getSectionOffset(m_nextRelated), m_prevIsInnerSlope,
                                                          m_nextIsInnerSlope);
    trim = range ? m_builder->cutBodyByPoly(trim, param->coord, range, m_builder->refVec()) : nullptr;
    std::vector<CRefPtr<CBody>> pieces;
    if (trim && m_builder->bodyBuilder()->DecomposedIntoConnectedBodys(trim, pieces) > 1) {
      trim = pieces.front();
      for (const auto& piece : pieces)
        if (piece->Volume() > trim->Volume()) trim = piece;
    }
  }
  m_trimBody = trim;
  return m_trimBody;
}
