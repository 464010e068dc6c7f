/*
 * Prepares, builds and trims the inner slope of one coedge. init has to run first: it clears both
 * cached bodies, finds the related neighbours and computes the offset distance that neighbouring
 * sections read later, so the neighbours need their own init before createBody runs. createBody
 * lets the builder make the raw solid, then doTrim subtracts the trim body that a neighbour
 * supplies through createTrimBody, if the corner turns the matching way. Where an extension
 * adjoins, the solid is finally cut to the united plan.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "earthwork/detail/SlopeProfiles.h"
#include "kora/body/ExtrudedBody.h"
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
using CCoord3d = kora::CCoord3<double>;

namespace {

TovaEdgeSlopeInnerSlopeSection* asInnerSlope(TovaEdgeSlopeSection* section) {
  // static_cast checks nothing at run time, so the id test is what makes the cast valid.
  return section && section->id() == 4 ? static_cast<TovaEdgeSlopeInnerSlopeSection*>(section) : nullptr;
}

TovaEdgeSlopeExtendSection* asExtend(TovaEdgeSlopeSection* section) {
  return section && section->id() == 1 ? static_cast<TovaEdgeSlopeExtendSection*>(section) : nullptr;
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
  // Width 500, height 1000 and depth 200 at 45 degrees give a run of 1200 and an offset distance
  // of 1700. An unsound slope gets 0, whatever the tangent yields.
  const double run = tova::detail::isVertical(m_angle) ? 0 : (depth() + m_height) / std::tan(m_angle);
  m_offsetDist = isSound() ? run + m_width : 0;
  // The test reads the other section's side, id and figures, none of which init computes, so it
  // does not depend on the order in which sections are initialised.
  auto related = [this](TovaEdgeSlopeSection* s) { return isRelated(s); };
  m_prevRelated = builder->findRelateInfo(coedge->GetPrevCoedge(), related);
  m_nextRelated = builder->findRelateInfo(coedge->GetNextCoedge(), related);
  m_prevIsInnerSlope = asInnerSlope(m_prevRelated) != nullptr;
  m_nextIsInnerSlope = asInnerSlope(m_nextRelated) != nullptr;
  // A corner's type is asked of the coedge that ends there, so the start corner goes through the
  // previous coedge.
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
  // Offsets count positive into the outline, so an extension comes back negative.
  if (const auto* extend = asExtend(other)) return -extend->extendDist();
  const auto* inner = asInnerSlope(other);
  return inner ? inner->offsetDist() : 0.0;
}

CRefPtr<CBody> TovaEdgeSlopeInnerSlopeSection::createBody(bool add) {
  if (!add || !m_builder || !m_coedge) return nullptr;
  // A null body is not remembered as a result, so a failed build is tried again on the next call.
  m_builder->noteCache(this, 0, m_body);
  if (m_body) return m_body;
  struct Partner {
    bool related = false;
    double height = 0, offset = 0, angle = kora::kHalfPi;
    bool isExtend = false;
  };
  // An extension whose neighbour stays on the extended outline is no partner for good.
  auto partner = [](TovaEdgeSlopeSection*& s, bool isNext) {
    Partner p;
    if (const auto* inner = asInnerSlope(s)) {
      p = {true, inner->height(), inner->offsetDist(), inner->angle(), false};
    } else if (auto* extend = asExtend(s)) {
      p.offset = extend->getExtendDist(isNext);
      // s refers to m_prevRelated or m_nextRelated itself. Clearing it makes the trims and the
      // plan union below skip this neighbour too, until init finds it again.
      if (std::fabs(p.offset) < g_DistEpsilon)
        s = nullptr;
      else
        p.related = p.isExtend = true;
    }
    return p;
  };
  const Partner prev = partner(m_prevRelated, false), next = partner(m_nextRelated, true);
  m_body = m_builder->createInnerSlopeBody(m_coedge, m_isTop, m_width, m_angle, m_height, depth(), prev.isExtend,
                                           next.isExtend, prev.related, prev.height, prev.offset, prev.angle,
                                           next.related, next.height, next.offset, next.angle);
  doTrim(m_prevRelated, m_startAngleType);
  doTrim(m_nextRelated, m_endAngleType);
  auto* prevExtend = asExtend(m_prevRelated);
  auto* nextExtend = asExtend(m_nextRelated);
  if (m_body && (prevExtend || nextExtend)) {
    const auto* param = m_builder->shapeParam();
    // The plan grows from the outline by the polygon of each adjoining extension; if a union
    // fails, no body is returned.
    CRefPtr<CPolygon> plan = param->outline;
    if (prevExtend) plan = m_builder->unitePoly(plan, prevExtend->slopePoly());
    if (nextExtend && plan) plan = m_builder->unitePoly(plan, nextExtend->slopePoly());
    m_body = plan ? m_builder->cutBodyByPoly(m_body, param->coord, plan, m_builder->refVec()) : nullptr;
  }
  return m_body;
}

void TovaEdgeSlopeInnerSlopeSection::doTrim(TovaEdgeSlopeSection* other, int angleType) {
  if (!m_body) return;
  TovaEdgeSlopeBuilder::StageScope trimming(m_builder, TovaEdgeSlopeBuilder::Stage::kTrim);
  // Against another inner slope a right turn is trimmed, against an extension a left turn; in
  // other cases the body stays as it is.
  if (auto* inner = asInnerSlope(other); inner && angleType == TovaEdgeSlopeBuilder::TurnRight) {
    CRefPtr<CBody> trim = inner->createTrimBody(depth() + m_height);
    m_body = m_builder->subtractBody(m_body, trim);
  } else if (auto* extend = asExtend(other); extend && angleType == TovaEdgeSlopeBuilder::TurnLeft) {
    CRefPtr<CBody> trim = extend->createTrimBody(m_height);
    m_body = m_builder->subtractBody(m_body, trim);
    const auto* param = m_builder->shapeParam();
    const double reach = m_builder->rangeHeight();
    // Below a shallower extension's ground (top: above it) nothing of this slope stays.
    if (m_body && depth() > extend->midHeight() + g_DistEpsilon && extend->slopePoly()) {
      CCoord3d frame = param->coord;
      frame.Z = m_builder->refVec();
      // With midHeight 300 and a reach of 10000 the top prism starts at -10300, so that its length
      // brings it to -300. The other case starts at 300 plus the signed elevation offset.
      const double base = m_isTop ? -(extend->midHeight() + reach) : extend->midHeight() + param->elevationOffset;
      frame.O = param->coord.O + frame.Z * base;
      CRefPtr<CBody> prism = new kora::CExtrudedBody(frame, reach, extend->slopePoly(), true);
      m_body = m_builder->subtractBody(m_body, prism);
    }
  }
}

// Builds the wedge beyond this slope's face; subtracting it makes a neighbour end at that face. A
// vertical face has no such wedge and gives null.
CRefPtr<CBody> TovaEdgeSlopeInnerSlopeSection::createTrimBody(double h) {
  if (m_builder) m_builder->noteCache(this, 1, m_trimBody);
  if (m_trimBody) return m_trimBody;
  if (!m_builder || !m_coedge || !std::isfinite(h) || tova::detail::isVertical(m_angle) ||
      !(m_angle > kora::g_AngleEpsilon))
    return nullptr;
  TovaEdgeSlopeBuilder::StageScope trimming(m_builder, TovaEdgeSlopeBuilder::Stage::kTrim);
  const double o = depth();
  double x0 = m_width, H = m_height + o;
  // A greater h extends the wedge along the same face line. Width 500, height 1000, depth 0 and h
  // = 1500 at 45 degrees give x0 = 0 and H = 1500, and the face still meets level 0 at 1500, just
  // as 500 + 1000 does without the extension.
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
  // If the coedge and both neighbours are straight, the wedge is used as swept. Otherwise it is
  // cut to its offset strip, and if that splits it, the piece of greatest volume stays.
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
