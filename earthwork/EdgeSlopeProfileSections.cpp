/*
 * Sweeps a section profile along its coedge to make material that is added or cut away. init clips
 * the profiles and finds the related neighbours; the first sweep then prepares a path curve and a
 * range body, which the main profile and the miss profiles share. profileBody stores the swept
 * body and subtracts from it what doTrim obtains from the neighbour at each end. Trims between two
 * sections of the same kind come from the neighbour's miss profile, not from its finished body, so
 * neither has to wait for the other.
 */
#include <algorithm>
#include <cmath>

#include "earthwork/detail/SlopeProfiles.h"
#include "kora/body/ExtrudedBody.h"
#include "kora/values/Tolerance.h"
#include "tova/EdgeSlopeSections.h"

using kora::CBody;
using kora::CCoedge;
using kora::CPolygon;
using kora::CRefPtr;
using kora::g_DistEpsilon;

namespace {

// These numbers are compared with id() and select the target of a static_cast, so they must stay
// equal to the ids that the section classes return.
enum Kind { kLimit = 0, kExtend = 1, kAdd = 2, kSub = 3, kInnerSlope = 4, kOuterPlace = 6 };

bool isZero(double v) { return std::fabs(v) < g_DistEpsilon; }

bool isTurn(int angleType) { return angleType == TovaEdgeSlopeBuilder::TurnRight || angleType == TovaEdgeSlopeBuilder::TurnLeft; }

}  // namespace

void TovaEdgeSlopeProfileSection::init(TovaEdgeSlopeBuilder* builder, CCoedge* coedge) {
  m_builder = builder;
  m_coedge = coedge;
  // A null path is the sign that the range has not been prepared. It must be cleared together with
  // the bodies, or initRangeBody would keep the range of the former coedge.
  m_pathCurve = nullptr;
  m_body = m_rangeBody = m_leftTrimBody = m_rightTrimBody = nullptr;
  if (!builder || !coedge) return;
  // The clipped polygons replace the members, so a further init starts from profiles that are
  // already clipped, not from the ones first given.
  m_section = builder->clipSectionByCoedge(m_section, coedge);
  m_leftMiss = builder->clipSectionByCoedge(m_leftMiss, coedge);
  m_rightMiss = builder->clipSectionByCoedge(m_rightMiss, coedge);
  auto related = [this](TovaEdgeSlopeSection* s) { return isRelated(s); };
  m_prevRelated = builder->findRelateInfo(coedge->GetPrevCoedge(), related);
  m_nextRelated = builder->findRelateInfo(coedge->GetNextCoedge(), related);
  m_startAngleType = builder->getAngleType(coedge->GetPrevCoedge());
  m_endAngleType = builder->getAngleType(coedge);
}

// The result is signed: an inner profile with x from 0 to 2 gives 2, an outer one from -2 to 0
// gives -2. createOffsetPoly takes the sign as the side of the strip, with positive meaning into
// the polygon.
double TovaEdgeSlopeProfileSection::width() const {
  if (!m_section || m_section->IsEmpty()) return 0;
  const kora::CBox2d box = m_section->Box();
  return m_isInner ? box.max.x : box.min.x;
}

bool TovaEdgeSlopeProfileSection::isRelated(TovaEdgeSlopeSection* other) const {
  if (!other || other == this || other->isTop() != m_isTop) return false;
  const int kind = other->id();
  if (kind == id()) return true;
  if (kind == kExtend) return m_relatesExtend;
  if (kind == kLimit) return m_relatesLimit;
  // A cut also ends where an inner or placed slope of its corner does.
  return id() == kSub && (kind == kInnerSlope || kind == kOuterPlace) && m_relatesLimit;
}

// For a neighbour of the same kind this reads the box of its profile, which its own init clips, so
// the neighbours should be initialised before a body is asked for.
double TovaEdgeSlopeProfileSection::getSectionOffset(TovaEdgeSlopeSection* other) const {
  if (!other) return 0;
  if (other->id() == kLimit) return static_cast<TovaEdgeSlopeLimitSection*>(other)->limitDist();
  if (other->id() == id()) return static_cast<TovaEdgeSlopeProfileSection*>(other)->width();
  if (other->id() == kExtend) return static_cast<TovaEdgeSlopeExtendSection*>(other)->getExtendDist(other == m_nextRelated);
  return 0;
}

void TovaEdgeSlopeProfileSection::initRangeBody() {
  // The path doubles as a done flag. Even if the range comes out empty, later calls return here
  // and sweepInRange gives null.
  if (m_pathCurve || !m_builder || !m_coedge) return;
  const auto* param = m_builder->shapeParam();
  m_pathCurve = m_builder->createPlaneCurve3d(param->coord, m_coedge->GetCurve(), true);
  const bool startFlag = m_prevRelated && m_prevRelated->id() == id();
  const bool endFlag = m_nextRelated && m_nextRelated->id() == id();
  CRefPtr<CPolygon> range = m_builder->createOffsetPoly(m_coedge, width(), getSectionOffset(m_prevRelated),
                                                        getSectionOffset(m_nextRelated), startFlag, endFlag);
  // An inner strip may not leave the outline, except over the slope polygons of extending
  // neighbours, which are united with the outline before the clip.
  if (range && m_isInner) {
    CRefPtr<CPolygon> clip = param->outline;
    for (TovaEdgeSlopeSection* partner : {m_prevRelated, m_nextRelated})
      if (partner && partner->id() == kExtend && clip)
        clip = m_builder->unitePoly(clip, static_cast<TovaEdgeSlopeExtendSection*>(partner)->slopePoly());
    range = m_builder->intersectPoly(range, clip);
  }
  if (range && !range->IsEmpty())
    m_rangeBody = new kora::CExtrudedBody(m_builder->rangeCoord(), m_builder->rangeHeight(), range, true);
}

// The sweep follows the whole path and knows nothing of the corners; the intersection with the
// range body gives the ends their shape. An empty range means no body at all.
CRefPtr<CBody> TovaEdgeSlopeProfileSection::sweepInRange(CPolygon* profile) {
  if (!profile || !m_builder || !m_coedge) return nullptr;
  initRangeBody();
  if (!m_pathCurve || !m_rangeBody || m_rangeBody->IsEmpty()) return nullptr;
  CRefPtr<CBody> swept = m_builder->sweepBody(profile, {m_pathCurve.get()}, m_builder->refVec());
  return m_builder->intersectBody(swept, m_rangeBody);
}

CRefPtr<CBody> TovaEdgeSlopeProfileSection::profileBody() {
  if (m_builder) m_builder->noteCache(this, 0, m_body);
  if (m_body) return m_body;
  // The body has to be stored before the trims, because doTrim reads and replaces m_body. If the
  // sweep gave nothing, both calls return at once.
  m_body = sweepInRange(m_section);
  TovaEdgeSlopeBuilder::StageScope trimming(m_builder, TovaEdgeSlopeBuilder::Stage::kTrim);
  doTrim(m_prevRelated, m_startAngleType);
  doTrim(m_nextRelated, m_endAngleType);
  return m_body;
}

CRefPtr<CBody> TovaEdgeSlopeProfileSection::extendTrimBody(TovaEdgeSlopeSection* other, int angleType) {
  if (!other || other->id() != kExtend || angleType != TovaEdgeSlopeBuilder::TurnLeft || !m_section ||
      m_section->IsEmpty())
    return nullptr;
  const kora::CBox2d box = m_section->Box();
  // The distance reaches from the profile's far edge to its own face. On the bottom side, an
  // elevation offset of -0.3 and a lowest y of -0.5 give 0.2.
  const double x = m_isTop ? box.max.y : m_builder->shapeParam()->elevationOffset - box.min.y;
  return static_cast<TovaEdgeSlopeExtendSection*>(other)->createTrimBody(std::fabs(x));
}

CRefPtr<CBody> TovaEdgeSlopeAddSection::createBody(bool add) { return add ? profileBody() : nullptr; }

CRefPtr<CBody> TovaEdgeSlopeAddSection::createLeftTrimBody() { return missBody(m_leftMiss, m_leftTrimBody, 2); }

CRefPtr<CBody> TovaEdgeSlopeAddSection::createRightTrimBody() { return missBody(m_rightMiss, m_rightTrimBody, 3); }

// The cache comes in by reference, so the left and right bodies share this code but keep separate
// results and slots.
CRefPtr<CBody> TovaEdgeSlopeAddSection::missBody(CPolygon* miss, CRefPtr<CBody>& cache, int slot) {
  if (!m_builder || !miss) return nullptr;
  m_builder->noteCache(this, slot, cache);
  if (cache) return cache;
  TovaEdgeSlopeBuilder::StageScope trimming(m_builder, TovaEdgeSlopeBuilder::Stage::kTrim);
  cache = sweepInRange(miss);
  return cache;
}

// An adding neighbour at a corner that does not turn falls through to extendTrimBody, which
// returns null for its kind, so nothing is cut there.
void TovaEdgeSlopeAddSection::doTrim(TovaEdgeSlopeSection* other, int angleType) {
  if (!m_body || !other) return;
  CRefPtr<CBody> trim = other->id() == kAdd && isTurn(angleType)
                            ? static_cast<TovaEdgeSlopeAddSection*>(other)->createRightTrimBody()
                            : extendTrimBody(other, angleType);
  if (trim) m_body = m_builder->subtractBody(m_body, trim);
}

CRefPtr<CBody> TovaEdgeSlopeSubSection::createBody(bool add) { return add ? nullptr : profileBody(); }

// Extends the miss profile by a rectangle as wide as its box before the sweep. For a box from (0,
// -1) to (2, 0) and up = 0.5, the rectangle covers x 0 to 2 and y 0 to 0.5. The work is done on a
// clone, since the miss polygon serves later requests with other amounts.
CRefPtr<CBody> TovaEdgeSlopeSubSection::grownTrimBody(CPolygon* miss, CRefPtr<CBody>& cache, double up,
                                                      double down) {
  if (!m_builder || !miss || miss->IsEmpty() || !std::isfinite(up) || !std::isfinite(down)) return nullptr;
  const bool plain = isZero(up) && isZero(down);
  // Only the plain body is cached; grown ones are new for each request.
  if (plain) m_builder->noteCache(this, miss == m_leftMiss ? 2 : 3, cache);
  if (plain && cache) return cache;
  TovaEdgeSlopeBuilder::StageScope trimming(m_builder, TovaEdgeSlopeBuilder::Stage::kTrim);
  CRefPtr<CPolygon> grown = miss->Clone();
  const kora::CBox2d box = miss->Box();
  if (!isZero(up)) {
    CRefPtr<CPolygon> above = tova::detail::newPointPolygon(
        {{box.min.x, box.max.y}, {box.max.x, box.max.y}, {box.max.x, box.max.y + up}, {box.min.x, box.max.y + up}});
    grown = m_builder->unitePoly(grown, above);
  }
  if (grown && !isZero(down)) {
    // The points start at the right so that the rectangle runs counterclockwise, like the one
    // above the box.
    CRefPtr<CPolygon> below = tova::detail::newPointPolygon(
        {{box.max.x, box.min.y}, {box.min.x, box.min.y}, {box.min.x, box.min.y - down}, {box.max.x, box.min.y - down}});
    grown = m_builder->unitePoly(grown, below);
  }
  // If a union failed, grown is null here and sweepInRange passes the null on.
  CRefPtr<CBody> body = sweepInRange(grown);
  if (plain) cache = body;
  return body;
}

CRefPtr<CBody> TovaEdgeSlopeSubSection::createLeftTrimBody(double up, double down) {
  return grownTrimBody(m_leftMiss, m_leftTrimBody, up, down);
}

CRefPtr<CBody> TovaEdgeSlopeSubSection::createRightTrimBody(double up, double down) {
  return grownTrimBody(m_rightMiss, m_rightTrimBody, up, down);
}

// The neighbour's kind decides what is removed: the full body of an inner slope, the trim body of
// a placed one, or the miss body of another cut. What remains goes to extendTrimBody, which
// answers for extending neighbours at a left turn and returns null otherwise.
void TovaEdgeSlopeSubSection::doTrim(TovaEdgeSlopeSection* other, int angleType) {
  if (!m_body || !other) return;
  CRefPtr<CBody> trim;
  if (other->id() == kInnerSlope) {
    trim = other->createBody(true);
  } else if (other->id() == kOuterPlace) {
    trim = static_cast<TovaEdgeSlopeOuterPlaceSection*>(other)->createTrimBody();
  } else if (other->id() == kSub && isTurn(angleType)) {
    const double o = std::fabs(m_builder->shapeParam()->elevationOffset);
    // The part of the profile's height beyond the elevation offset is added to the neighbour's
    // miss profile. A height of 0.5 with an offset of 0.3 gives 0.2, downwards for a top cut and
    // upwards for a bottom one. A shallower profile gives 0, which lets the neighbour use its
    // cached plain body.
    const double c = std::max(0.0, (m_section ? m_section->Box().max.y - m_section->Box().min.y : 0) - o);
    const double up = m_isTop ? 0 : c, down = m_isTop ? c : 0;
    auto* sub = static_cast<TovaEdgeSlopeSubSection*>(other);
    trim = angleType == TovaEdgeSlopeBuilder::TurnRight ? sub->createRightTrimBody(up, down)
                                                        : sub->createLeftTrimBody(up, down);
  } else {
    trim = extendTrimBody(other, angleType);
  }
  if (trim) m_body = m_builder->subtractBody(m_body, trim);
}
