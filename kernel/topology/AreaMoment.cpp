#include "kora/topology/detail/AreaMoment.h"

#include <cmath>
#include <typeinfo>

#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/topology/CoedgeList.h"

namespace kora {

namespace {

CAreaMoment Triangle(const CVec2d& a, const CVec2d& b) {
  CAreaMoment t;
  t.area = 0.5 * a.Cross(b);
  t.moment = (a + b) * (t.area / 3.0);
  return t;
}

// The area of the segment between an arc and its chord, signed by the arc's sense.
double ArcSegmentArea(const CArc2d& arc) {
  const double r = arc.Radius(), sweep = arc.SweepAngle(), s = arc.ClockSign();
  // θ − sin θ by its series where θ is small: a nearly flat arc of a huge
  // radius would lose every digit of it.
  const double t2 = sweep * sweep;
  const double cut = sweep < 1e-2 ? sweep * t2 / 6 * (1 - t2 / 20 * (1 - t2 / 42 * (1 - t2 / 72))) : sweep - std::sin(sweep);
  return s * 0.5 * r * r * cut;
}

// The segment between an arc and its chord, with its moment.
CAreaMoment ArcSegment(const CArc2d& arc, const CVec2d& origin) {
  const double r = arc.Radius(), sweep = arc.SweepAngle(), s = arc.ClockSign();
  CAreaMoment seg;
  seg.area = ArcSegmentArea(arc);
  const CVec2d toMiddle = (arc.GetPoint(arc.Range().Middle()) - arc.Center()) / r;
  const double h = std::sin(0.5 * sweep);
  // Segment area times its centroid's distance from the centre, 4r·sin³(θ/2)/(3(θ − sin θ)).
  seg.moment = (arc.Center() - origin) * seg.area + toMiddle * (s * 2.0 / 3.0 * r * r * r * h * h * h);
  return seg;
}

// Converts a curve's own terms about (0, 0) to terms about origin.
CAreaMoment ShiftedTerms(const CCurve2d& c, const CVec2d& o) {
  const CVec2d s = c.StartPoint(), e = c.EndPoint();
  const double a0 = c.AreaTerm();
  const CVec2d m0 = c.CentroidTerm();
  const double xy = 0.5 * (e.x * e.y - s.x * s.y);
  const double xdy = a0 + xy, ydx = xy - a0;
  const double xdx = 0.5 * (e.x * e.x - s.x * s.x), ydy = 0.5 * (e.y * e.y - s.y * s.y);
  // ∫(o × dq)·q
  const CVec2d j(o.x * xdy - o.y * xdx, o.x * ydy - o.y * ydx);
  const double oCrossChord = o.Cross(e - s);
  CAreaMoment t;
  t.area = a0 - 0.5 * oCrossChord;
  t.moment = (m0 * 3.0 - o * (2 * a0) - j + o * oCrossChord) / 3.0;
  return t;
}

// Sums term(curve, start, end) over the chain's curves, the straight pieces
// across the gaps between them and the closing chord from its end back to its
// start (chord(a, b) for the piece from a to b, both about origin), so that
// the sum does not depend on where the chain starts.
template <class T, class Term, class Chord>
T SumChain(const CCoedgeList& chain, const CVec2d& origin, const Term& term, const Chord& chord) {
  T sum{};
  bool any = false;
  CVec2d lastEnd;
  for (int i = 0; i < chain.CoedgeCount(); ++i) {
    const CCurve2d* c = chain.GetCurve(i);
    if (!c) continue;
    const CVec2d start = c->StartPoint(), end = c->EndPoint();
    if (any) sum += chord(lastEnd - origin, start - origin);
    sum += term(*c, start, end);
    lastEnd = end;
    any = true;
  }
  sum += chord(chain.EndPoint() - origin, chain.StartPoint() - origin);
  return sum;
}

double HalfCross(const CVec2d& a, const CVec2d& b) { return 0.5 * a.Cross(b); }

// A curve's area term about origin, its end points given.
double CurveAreaTerm(const CCurve2d& curve, const CVec2d& start, const CVec2d& end, const CVec2d& origin) {
  if (typeid(curve) == typeid(CLine2d)) return HalfCross(start - origin, end - origin);
  const bool valid = curve.IsValid();
  const auto* arc = dynamic_cast<const CArc2d*>(&curve);
  if (valid && !arc && !dynamic_cast<const CLine2d*>(&curve)) return curve.AreaTerm() - 0.5 * origin.Cross(end - start);
  const double triangle = HalfCross(start - origin, end - origin);
  return valid && arc ? triangle + ArcSegmentArea(*arc) : triangle;
}

// A curve's area and moment terms about origin, its end points given.
CAreaMoment CurveTerms(const CCurve2d& curve, const CVec2d& start, const CVec2d& end, const CVec2d& origin) {
  if (typeid(curve) == typeid(CLine2d)) return Triangle(start - origin, end - origin);
  const bool valid = curve.IsValid();
  const auto* arc = dynamic_cast<const CArc2d*>(&curve);
  if (valid && !arc && !dynamic_cast<const CLine2d*>(&curve)) return ShiftedTerms(curve, origin);
  CAreaMoment t = Triangle(start - origin, end - origin);
  if (valid && arc) {
    const CAreaMoment seg = ArcSegment(*arc, origin);
    t.area += seg.area;
    t.moment += seg.moment;
  }
  return t;
}

}  // namespace

CAreaMoment& CAreaMoment::operator+=(const CAreaMoment& t) {
  area += t.area;
  moment += t.moment;
  return *this;
}

double CurveArea(const CCurve2d& curve, const CVec2d& origin) {
  return CurveAreaTerm(curve, curve.StartPoint(), curve.EndPoint(), origin);
}

double ChainArea(const CCoedgeList& chain, const CVec2d& origin) {
  return SumChain<double>(
      chain, origin,
      [&](const CCurve2d& c, const CVec2d& start, const CVec2d& end) { return CurveAreaTerm(c, start, end, origin); },
      HalfCross);
}

CChainFigures ChainFigures(const CCoedgeList& chain) {
  CChainFigures figures;
  if (chain.CoedgeCount() == 0) return figures;
  const CVec2d origin = chain.StartPoint();
  figures.area = SumChain<double>(
      chain, origin,
      [&](const CCurve2d& c, const CVec2d& start, const CVec2d& end) {
        // A line's box is its ends' box.
        if (typeid(c) == typeid(CLine2d)) {
          figures.box.Extend(start);
          figures.box.Extend(end);
        } else {
          figures.box.Extend(c.Box());
        }
        figures.length += c.Length();
        return CurveAreaTerm(c, start, end, origin);
      },
      HalfCross);
  return figures;
}

CAreaMoment CurveAreaMoment(const CCurve2d& curve, const CVec2d& origin) {
  return CurveTerms(curve, curve.StartPoint(), curve.EndPoint(), origin);
}

CAreaMoment ChainAreaMoment(const CCoedgeList& chain, const CVec2d& origin) {
  return SumChain<CAreaMoment>(
      chain, origin,
      [&](const CCurve2d& c, const CVec2d& start, const CVec2d& end) { return CurveTerms(c, start, end, origin); },
      Triangle);
}

}  // namespace kora
