// The range polygons: the plan strip that belongs to one coedge's slope.
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "earthwork/detail/SlopeCurves.h"
#include "kora/build/PolygonBuilder.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/offset/Offset.h"
#include "kora/values/Tolerance.h"
#include "tova/EdgeSlopeBuilder.h"
#include "tova/IntersectFunc2d.h"

using kora::CCoedge;
using kora::CCurve2d;
using kora::CInterval;
using kora::CLoop;
using kora::CPolygon;
using kora::CRefPtr;
using kora::CVec2d;
using kora::g_DistEpsilon;

namespace {

constexpr double kOffsetTolerance = 0.0001;

// Distances within the tolerance count as 0. The signs are compared directly with corner types and
// with the side of a strip.
int signOf(double v) { return v > g_DistEpsilon ? 1 : (v < -g_DistEpsilon ? -1 : 0); }
bool isZero(double v) { return std::fabs(v) <= g_DistEpsilon; }

// A line of no length across the chain at p (tangent t): next to an offset
// coedge it ends the strip square at p.
CCurve2d* newStop(const CVec2d& p, const CVec2d& t) {
  return new kora::CLine2d(p, CVec2d(-t.y, t.x), CInterval<double>(0, 0));
}

// An offset of some coedges of a polygon, each at its own distance.
struct Offset {
  // A null map means that the offset failed, while a map without a result means that nothing was
  // left; strip treats the two differently.
  CRefPtr<CPolygon> result;
  std::unique_ptr<kora::COffsetCoedgeMap> map;
  // The result curve that the coedge (loop, index) became, or null.
  const CCurve2d* curveOf(int loop, int index) const {
    kora::CoedgeIndexStru at;
    if (!map || !result || !map->GetCOffsetCoedge(loop, index, at)) return nullptr;
    const CLoop* l = result->GetLoop(at.loop);
    return l ? l->GetCurve(at.coedge) : nullptr;
  }
};

struct Moved {
  const CCoedge* coedge;
  double dist;
};

// Each coedge has one entry in a flat list over the loops, and entries not named in moved stay 0,
// so loops of 4 and 3 coedges start as 7 zeros. Loops are matched by pointer: a coedge of another
// polygon, even of the clone's source, is ignored without notice. If a coedge is named twice, the
// later distance wins.
Offset offsetCoedges(const CPolygon& polygon, std::initializer_list<Moved> moved) {
  std::vector<double> distances;
  for (int i = 0; i < polygon.LoopCount(); ++i) distances.resize(distances.size() + polygon.GetLoop(i)->CoedgeCount());
  for (const Moved& m : moved) {
    const CLoop* loop = static_cast<const CLoop*>(m.coedge->GetCoedgeList());
    for (int i = 0; i < polygon.LoopCount(); ++i)
      if (polygon.GetLoop(i) == loop) distances[kora::CCoedgeIndexMap::FlatBase(polygon, i) + m.coedge->GetIndex()] = m.dist;
  }
  Offset out;
  CPolygon* result = nullptr;
  out.map.reset(kora::PolygonOffset(&polygon, result, distances, kora::kOffsetConnectExtend, kOffsetTolerance));
  out.result = result;
  return out;
}

// The region between a polygon and its offset: inward strips lie in the
// polygon, outward ones outside it. A failed offset gives none; one that
// left nothing, the whole polygon (unless that polygon is itself beyond
// measure: coordinates so large that its area overflows).
CRefPtr<CPolygon> strip(TovaEdgeSlopeBuilder& builder, CPolygon& polygon, const Offset& offset, double dist) {
  if (!offset.map) return nullptr;
  if (!offset.result && !std::isfinite(polygon.Area())) return nullptr;
  // A square of side 10 with one side moved by 2 gives a 10 by 2 strip inside; moved by -2, it
  // gives one outside.
  return dist > g_DistEpsilon ? builder.subtractPoly(&polygon, offset.result)
                              : builder.subtractPoly(offset.result, &polygon);
}

}  // namespace

// Where a coedge of a polygon stands; the polygon may be a clone that the
// operations below edit.
struct TovaEdgeSlopeBuilder::RangePlace {
  CPolygon* polygon = nullptr;
  int loop = -1;
  int index = -1;
  CLoop* loopOf() const { return polygon->GetLoop(loop); }
  CCoedge* coedge() const { return loopOf()->GetCoedge(index); }
  // The loop and index stay valid because the clone is a copy in the same order. The caller's
  // holder owns the clone and must outlive the returned place.
  RangePlace inClone(CRefPtr<CPolygon>& holder) const {
    holder = polygon->Clone();
    return RangePlace{holder.get(), loop, index};
  }
};

bool TovaEdgeSlopeBuilder::locate(CCoedge* coedge, RangePlace& place) {
  kora::CCoedgePlace found;
  if (!m_coedgeIndex.Find(coedge, found) || !coedge->GetCurve()) return false;
  // The const is cast away although the polygon belongs to others, so the operations below clone
  // it before they insert, split or delete anything.
  place = RangePlace{const_cast<CPolygon*>(found.polygon), found.loop, found.coedge};
  return true;
}

CRefPtr<CPolygon> TovaEdgeSlopeBuilder::getCommonOffsetPoly(CCoedge* coedge, double dist) {
  RangePlace place;
  if (!locate(coedge, place)) return nullptr;
  return commonOffset(place, dist);
}

// Here the neighbours are simply prolonged to meet the moved coedge, whatever the corners look
// like; customOffset decides when that is good enough.
CRefPtr<CPolygon> TovaEdgeSlopeBuilder::commonOffset(const RangePlace& place, double dist) {
  if (isZero(dist) || !std::isfinite(dist)) return nullptr;
  return strip(*this, *place.polygon, offsetCoedges(*place.polygon, {{place.coedge(), dist}}), dist);
}

CRefPtr<CPolygon> TovaEdgeSlopeBuilder::getCustomOffsetPoly(CCoedge* coedge, double dist) {
  RangePlace place;
  if (!locate(coedge, place)) return nullptr;
  return customOffset(place, dist);
}

// The strip ends square at a corner unless the corner's type is the opposite of the strip's sign.
// For dist = 2 with a start type of 1 and an end type of -1, a stop goes in at the start, and at
// the end the neighbour bounds the strip.
CRefPtr<CPolygon> TovaEdgeSlopeBuilder::customOffset(const RangePlace& place, double dist) {
  if (isZero(dist) || !std::isfinite(dist)) return nullptr;
  const int s = dist > 0 ? 1 : -1;
  CCoedge* coedge = place.coedge();
  // The corner types are read before the stops go in, because a stop becomes the coedge's new
  // neighbour.
  const int startType = getAngleType(coedge->GetPrevCoedge());
  const int endType = getAngleType(coedge);
  if (place.loopOf()->CoedgeCount() == 1 || (startType == -s && endType == -s)) return commonOffset(place, dist);
  CRefPtr<CPolygon> work;
  RangePlace clone = place.inClone(work);
  CLoop* loop = clone.loopOf();
  CCoedge* own = clone.coedge();
  const CCurve2d* curve = own->GetCurve();
  if (endType != -s) loop->InsertCurve(own->GetIndex() + 1, newStop(curve->EndPoint(), curve->EndVt()));
  if (startType != -s) loop->InsertCurve(own->GetIndex(), newStop(curve->StartPoint(), curve->StartVt()));
  return strip(*this, *work, offsetCoedges(*work, {{own, dist}}), dist);
}

// Returns the band beside a curve, leftDist to its left and rightDist to its right. The caller
// takes over the polygon. The negated comparison also turns away a length that is NaN.
CPolygon* TovaEdgeSlopeBuilder::createPolygon(CCurve2d* curve, double leftDist, double rightDist) {
  if (!curve || !(curve->GetRange().Length() >= g_DistEpsilon)) return nullptr;
  if (const auto* arc = dynamic_cast<const kora::CArc2d*>(curve)) {
    const bool left = arc->ClockSign() == 1;
    // A band past the centre is the sector up to the far offset.
    if ((left && arc->Radius() - g_DistEpsilon < leftDist) || (!left && arc->Radius() - g_DistEpsilon < rightDist)) {
      CRefPtr<CCurve2d> rim = arc->Clone();
      if (!rim->Offset(left ? -rightDist : leftDist)) return nullptr;
      CRefPtr<CPolygon> sector = new CPolygon;
      CLoop* loop = sector->NewLoop();
      loop->AddCurve(rim);
      if (!rim->IsClosed()) {
        loop->AddCurve(new kora::CLine2d(rim->EndPoint(), arc->Center()));
        loop->AddCurve(new kora::CLine2d(arc->Center(), rim->StartPoint()));
      }
      // An arc that turns right gives a clockwise loop, which is reversed to serve as an outer
      // loop.
      if (!left) loop->Reverse();
      return sector.release();
    }
  }
  return kora::GPolygonBuilder::CreatePolygon(curve, leftDist, rightDist);
}

// A loop with clock sign 1 goes when both ends of the curve are judged to be at position 3; a
// different answer for one end keeps it. A region of a single loop is left as it is. The loops are
// walked backwards so that a deletion does not shift those still to be visited.
void TovaEdgeSlopeBuilder::dropFarLoops(CPolygon* region, const CCurve2d* curve) {
  if (!region || region->LoopCount() < 2) return;
  const CVec2d ends[2] = {curve->StartPoint(), curve->EndPoint()};
  for (int i = region->LoopCount() - 1; i >= 0; --i) {
    const CLoop* loop = region->GetLoop(i);
    if (loop->ClockSign() != 1) continue;
    if (m_posJudge->GetPointCoedgeListPosition(ends[0], loop) == kora::ValuePosition(3) &&
        m_posJudge->GetPointCoedgeListPosition(ends[1], loop) == kora::ValuePosition(3))
      region->DeleteLoop(i);
  }
}

CRefPtr<CPolygon> TovaEdgeSlopeBuilder::createOffsetPoly(CCoedge* coedge, double dist, double startOffset,
                                                         double endOffset, bool startFlag, bool endFlag) {
  RangePlace place;
  if (!locate(coedge, place)) return nullptr;
  return offsetPoly(place, dist, startOffset, endOffset, startFlag, endFlag);
}

// Builds the strip of one coedge with regard to its partners' offsets. If neither partner's offset
// applies, customOffset does the work. Otherwise the coedge and its partners are moved together on
// a clone with stops, the difference to the old outline is taken, and the result is narrowed by a
// band along the coedge and by a cut through the corner points.
CRefPtr<CPolygon> TovaEdgeSlopeBuilder::offsetPoly(const RangePlace& outline, double dist, double startOffset,
                                                   double endOffset, bool startFlag, bool endFlag) {
  if (isZero(dist) || !std::isfinite(dist) || !std::isfinite(startOffset) || !std::isfinite(endOffset))
    return nullptr;
  const int s = dist > 0 ? 1 : -1;
  const bool multiLoop = outline.polygon->LoopCount() >= 2;

  // Holes of other outer loops play no part in this coedge's strip.
  RangePlace work = outline;
  CRefPtr<CPolygon> workHolder;
  if (multiLoop) {
    work = outline.inClone(workHolder);
    for (int i = work.polygon->LoopCount() - 1; i >= 0; --i) {
      if (i == work.loop || work.polygon->GetLoop(i)->ClockSign() != -1) continue;
      work.polygon->DeleteLoop(i);
      // A deletion below the coedge's own loop moves that loop down: with loop 3 and hole 1
      // deleted, the place becomes loop 2.
      if (i < work.loop) --work.loop;
    }
  }
  CCoedge* own = work.coedge();
  CCoedge* prev = own->GetPrevCoedge();
  CCoedge* next = own->GetNextCoedge();
  // A loop that is not closed has no corner at its ends.
  if (!prev || !next || !prev->GetCurve() || !next->GetCurve()) return nullptr;
  // In a loop of two coedges both ends meet the same partner, so a missing offset is taken over
  // from the other end.
  if (prev == next) {
    if (isZero(startOffset))
      startOffset = endOffset;
    else if (isZero(endOffset))
      endOffset = startOffset;
  }
  const int tS = getAngleType(prev), tE = getAngleType(own);
  // Together with the sign test below, a positive offset takes effect when the flag is set and the
  // corner type is 1, and a negative one when the corner type is -1, whatever the flag says.
  if (startOffset > g_DistEpsilon && ((startFlag && tS == -1) || (!startFlag && tS != -1))) startOffset = 0;
  if (endOffset > g_DistEpsilon && ((endFlag && tE == -1) || (!endFlag && tE != -1))) endOffset = 0;
  int mS = signOf(startOffset), mE = signOf(endOffset);
  const bool useStart = mS != 0 && mS == tS;
  const bool useEnd = mE != 0 && mE == tE;

  CRefPtr<CPolygon> region;
  if (!useStart && !useEnd) {
    region = customOffset(work, dist);
  } else {
    CRefPtr<CPolygon> stopHolder;
    RangePlace stopped = work.inClone(stopHolder);
    CLoop* loop = stopped.loopOf();
    CCoedge* c = stopped.coedge();
    CCoedge* p = c->GetPrevCoedge();
    CCoedge* n = c->GetNextCoedge();
    // The outer corners of the partners are read before the insertions, since a stop would change
    // which coedge stands there.
    const int prevStartType = getAngleType(p->GetPrevCoedge());
    const int nextEndType = getAngleType(n);
    const CCurve2d* cc = c->GetCurve();
    const CCurve2d* pc = p->GetCurve();
    const CCurve2d* nc = n->GetCurve();
    // Without the flag the partner's moved part has to end square at its far end; with the flag,
    // the stop goes between the partner and this coedge. Indices are asked again for each
    // insertion because earlier ones shift them.
    if (!startFlag && useStart && prevStartType != -1)
      loop->InsertCurve(p->GetIndex(), newStop(pc->StartPoint(), pc->StartVt()));
    if (startFlag && tS != -s) loop->InsertCurve(c->GetIndex(), newStop(cc->StartPoint(), cc->StartVt()));
    if (!endFlag && useEnd && nextEndType != -1)
      loop->InsertCurve(n->GetIndex() + 1, newStop(nc->EndPoint(), nc->EndVt()));
    if (endFlag && tE != -s) loop->InsertCurve(c->GetIndex() + 1, newStop(cc->EndPoint(), cc->EndVt()));

    // The coedge itself comes last: in a loop of one coedge p, n and c are the same, and the later
    // entry keeps dist.
    const Offset offset = offsetCoedges(*stopHolder, {{p, useStart ? startOffset : 0.0},
                                                      {n, useEnd ? endOffset : 0.0},
                                                      {c, dist}});
    if (!offset.map) return nullptr;
    if (s == -1) {
      region = subtractPoly(offset.result, stopHolder);
    } else {
      region = stopHolder->Clone();
      // A partner that moves outward leaves the old outline, so its strip is added first; the
      // subtraction then has the full area to work on. Clearing the sign keeps this partner out of
      // the corner search below.
      if (mS == -1) {
        RangePlace prevPlace{stopHolder.get(), stopped.loop, p->GetIndex()};
        if (CRefPtr<CPolygon> side = commonOffset(prevPlace, startOffset)) region = unitePoly(region, side);
        mS = 0;
      }
      if (mE == -1) {
        RangePlace nextPlace{stopHolder.get(), stopped.loop, n->GetIndex()};
        if (CRefPtr<CPolygon> side = commonOffset(nextPlace, endOffset)) region = unitePoly(region, side);
        mE = 0;
      }
      region = subtractPoly(region, offset.result);
    }

    // Where the strip ends on a partner's offset, the corner points close it.
    const CCurve2d* offC = offset.curveOf(stopped.loop, c->GetIndex());
    const CCurve2d* offP = offset.curveOf(stopped.loop, p->GetIndex());
    const CCurve2d* offN = offset.curveOf(stopped.loop, n->GetIndex());
    std::vector<CVec2d> points;
    auto meets = [&points](const CCurve2d* a, const CCurve2d* b) {
      points.clear();
      return TovaIntersectFunc2d::extIntersect(a, b, points, g_DistEpsilon) != IntersectNone;
    };
    bool hasStart = false, hasEnd = false;
    CVec2d startCorner, endCorner;
    // A corner is sought when the partner moves to the same side as the strip. If the partner's
    // offset has vanished, the start of this coedge's own offset is used.
    if (mS == s) {
      if (!offP && offC) {
        hasStart = true;
        startCorner = offC->StartPoint();
      } else if (offP && offC && !meets(offP, cc) && meets(pc, offC)) {
        hasStart = true;
        // The smaller of the two offsets decides: dist 2 against a partner offset of 3 takes the
        // start of this coedge's offset, while dist 4 against 3 takes the end of the partner's.
        startCorner = std::fabs(dist) < std::fabs(startOffset) + g_DistEpsilon ? offC->StartPoint() : offP->EndPoint();
      }
    }
    if (mE == s) {
      if (!offN && offC) {
        hasEnd = true;
        endCorner = offC->EndPoint();
      } else if (offN && offC && !meets(offN, cc) && meets(nc, offC)) {
        hasEnd = true;
        endCorner = std::fabs(dist) < std::fabs(endOffset) + g_DistEpsilon ? offC->EndPoint() : offN->StartPoint();
      }
    }

    // The offset difference also holds ground of the partners. The band along the prolonged coedge
    // cuts that off: dist 2 covers 2 to the left, dist -2 covers 2 to the right.
    CRefPtr<CCurve2d> carrier = tova::detail::newProlongedCurve(*cc);
    CRefPtr<CPolygon> band = createPolygon(carrier, s == 1 ? dist : 0, s == -1 ? -dist : 0);
    region = intersectPoly(region, band);

    if (region && (hasStart || hasEnd)) {
      // The cutting line runs from the start corner along the coedge to the end corner. A corner
      // that coincides with the coedge's end adds no line, as it would have no length.
      CRefPtr<kora::CCoedgeList> cutter = new kora::CCoedgeList;
      if (hasStart && startCorner.SqDistance(cc->StartPoint()) > g_DistEpsilon * g_DistEpsilon)
        cutter->AddCurve(new kora::CLine2d(startCorner, cc->StartPoint()));
      cutter->AddCurve(const_cast<CCurve2d*>(cc), true);
      if (hasEnd && endCorner.SqDistance(cc->EndPoint()) > g_DistEpsilon * g_DistEpsilon)
        cutter->AddCurve(new kora::CLine2d(cc->EndPoint(), endCorner));
      CPolygon* left = nullptr;
      CPolygon* right = nullptr;
      if (m_splitOpr.BinarySplit(region, cutter, &left, &right, nullptr, kora::kExtendCurve)) {
        // Both halves are put into counted pointers so that the unwanted one is released. Positive
        // strips lie to the left of the coedge, hence the choice. If the split fails, the region
        // stays uncut.
        CRefPtr<CPolygon> keepLeft = left, keepRight = right;
        region = s == 1 ? keepLeft : keepRight;
      }
    }
  }

  if (region && s == 1 && multiLoop && mS != -1 && mE != -1) region = intersectPoly(region, work.polygon);
  if (!region) return nullptr;
  dropFarLoops(region, own->GetCurve());
  region->MergeCoedges();
  return region;
}

CRefPtr<CPolygon> TovaEdgeSlopeBuilder::createHalfOffsetPoly(CCoedge* coedge, bool firstHalf, double dist,
                                                             double endOffset) {
  RangePlace place;
  if (!locate(coedge, place)) return nullptr;
  return halfOffsetPoly(place, firstHalf, dist, endOffset);
}

// Splits the coedge in the middle of its parameter range and builds the strip of one half, square
// at the cut. endOffset belongs to the half's outer end, so it is passed as the start offset for
// the first half and as the end offset for the second.
CRefPtr<CPolygon> TovaEdgeSlopeBuilder::halfOffsetPoly(const RangePlace& place, bool firstHalf, double dist,
                                                       double endOffset) {
  if (isZero(dist) || !std::isfinite(dist)) return nullptr;
  CRefPtr<CPolygon> holder;
  RangePlace half = place.inClone(holder);
  CLoop* loop = half.loopOf();
  CCurve2d* curve = half.coedge()->GetCurve();
  // The point and tangent are taken before Subdivide, which changes the curve.
  const double middle = curve->GetRange().Middle();
  const CVec2d point = curve->GetPoint(middle);
  const CVec2d tangent = curve->GetFirstDer(middle).Normalized();
  CRefPtr<CCurve2d> second = curve->Subdivide(middle);
  if (!second) return nullptr;
  loop->Touch();
  loop->InsertCurve(half.index + 1, newStop(point, tangent));
  // With the coedge at index 3, the first half stays at 3, the stop stands at 4 and the second
  // half at 5. The stop keeps each half from reaching into the other.
  loop->InsertCurve(half.index + 2, second);
  if (firstHalf) return offsetPoly(half, dist, endOffset, 0, true, false);
  return offsetPoly(RangePlace{holder.get(), half.loop, half.index + 2}, dist, 0, endOffset, false, true);
}

// With a second coedge, the flags choose which polygon supplies the strip: both set use the first
// coedge, neither uses the second with the sign of dist reversed, and one set takes a half from
// each. Without a second coedge the call is a plain offsetPoly.
CRefPtr<CPolygon> TovaEdgeSlopeBuilder::createRangePoly(CCoedge* coedge, CCoedge* secondCoedge, double dist,
                                                        double startOffset, double endOffset, bool startFlag,
                                                        bool endFlag) {
  RangePlace place;
  if (!locate(coedge, place)) return nullptr;
  if (!secondCoedge) return offsetPoly(place, dist, startOffset, endOffset, startFlag, endFlag);
  RangePlace twin;
  if (!locate(secondCoedge, twin)) return nullptr;
  const int tS = getAngleType(coedge->GetPrevCoedge()), tE = getAngleType(coedge);
  // At a corner of type 1 the partner's offset is dropped, so on this path an offset can take
  // effect at a corner of type -1.
  const double start = tS == 1 ? 0 : startOffset;
  const double end = tE == 1 ? 0 : endOffset;
  CRefPtr<CPolygon> region;
  if (startFlag && endFlag) {
    region = offsetPoly(place, dist, start, end, true, true);
  } else if (!startFlag && !endFlag) {
    region = offsetPoly(twin, -dist, 0, 0, false, false);
  } else if (startFlag) {
    CRefPtr<CPolygon> own = halfOffsetPoly(place, true, dist, start);
    // The first half of the second coedge is asked for too: when it runs against the first coedge,
    // that is the stretch near the first one's end.
    CRefPtr<CPolygon> other = halfOffsetPoly(twin, true, -dist, 0);
    region = unitePoly(own, other);
  } else {
    CRefPtr<CPolygon> other = halfOffsetPoly(twin, false, -dist, 0);
    CRefPtr<CPolygon> own = halfOffsetPoly(place, false, dist, end);
    region = unitePoly(other, own);
  }
  if (!region) return nullptr;
  // The united halves are tested against the whole coedge, as each half was tested against its own
  // part alone.
  dropFarLoops(region, coedge->GetCurve());
  region->MergeCoedges();
  return region;
}
