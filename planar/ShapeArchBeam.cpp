#include <cmath>

#include "foundation/Compare.h"
#include "foundation/Numeric.h"
#include "planar/SectionChain.h"
#include "tova/ShapeBuilders.h"

using kora::CLoop;
using kora::CPolygon;
using kora::CRefPtr;
using kora::CVec2d;
using kora::g_DistEpsilon;
using tova::detail::addLine;
using tova::detail::arcTo;
using tova::detail::lineTo;
using tova::detail::safeSqrt;

namespace {

// The band between the circles of radius r and k about one centre; a radial
// cut joins an outer point to its inner image.
struct RingBand {
  CVec2d centre;
  double r;
  double k;
  CVec2d inner(const CVec2d& outer) const { return centre + (outer - centre) * (k / r); }
  // Half the chord of the outer circle at the horizontal distance dx from the centre.
  double rise(double dx) const { return r > std::fabs(dx) ? safeSqrt(r * r - dx * dx) : 0.0; }
};

// The straight beam between heights −d and 0 left of the arch, drawn from
// (top, 0) leftward round to (bottom, −d); a single line when nothing of
// the straight part is left.
void leftBeamEnd(CLoop& loop, double topX, double bottomX, double d, bool straightPart) {
  if (straightPart) {
    addLine(loop, {topX, 0}, {0, 0});
    lineTo(loop, {0, -d});
    lineTo(loop, {bottomX, -d});
  } else {
    addLine(loop, {topX, 0}, {bottomX, -d});
  }
}

// The straight beam right of the arch, when the span ends short of w, then
// the line back to the arch's other circle.
void rightBeamEnd(CLoop& loop, double w, double d, double s, double c, const CVec2d& back) {
  if (s + c + g_DistEpsilon < w) {
    lineTo(loop, {w, -d});
    lineTo(loop, {w, 0});
  }
  lineTo(loop, back);
}

CLoop* raisedBeam(double w, double d, double c, double s, double p, const RingBand& band) {
  auto* loop = new CLoop;
  if (std::fabs(c) <= s + g_DistEpsilon) {
    const CVec2d outer(0, band.centre.y + band.rise(c));
    addLine(*loop, outer, band.inner(outer));
  } else {
    const double x1 = c > s ? c - s : 0, x2 = c > p ? c - p : 0;
    leftBeamEnd(*loop, x1, x2, d, x1 > g_DistEpsilon);
  }
  const CVec2d start = loop->StartPoint();
  if (s + c >= w - g_DistEpsilon) {
    const CVec2d outer(w, band.centre.y + band.rise(w - c));
    arcTo(*loop, band.centre, band.inner(outer), -1);
    lineTo(*loop, outer);
  } else {
    arcTo(*loop, band.centre, {c + p, -d}, -1);
    rightBeamEnd(*loop, w, d, s, c, {s + c, 0});
  }
  arcTo(*loop, band.centre, start, 1);
  if (!tova::detail::isSamePoint(loop->EndPoint(), start, g_DistEpsilon)) lineTo(*loop, start);
  return loop;
}

CLoop* loweredBeam(double w, double d, double c, double s, double p, const RingBand& band) {
  auto* loop = new CLoop;
  if (std::fabs(c) <= s + g_DistEpsilon) {
    const CVec2d outer(0, band.centre.y - band.rise(c));
    addLine(*loop, band.inner(outer), outer);
  } else {
    const double x1 = c > s ? c - s : 0, x2 = c > s ? c - p : 0;
    leftBeamEnd(*loop, x2, x1, d, x1 > g_DistEpsilon);
  }
  const CVec2d start = loop->StartPoint();
  if (w - g_DistEpsilon <= s + c) {
    const CVec2d outer(w, band.centre.y - band.rise(w - c));
    arcTo(*loop, band.centre, outer, 1);
    lineTo(*loop, band.inner(outer));
  } else {
    arcTo(*loop, band.centre, {s + c, -d}, 1);
    rightBeamEnd(*loop, w, d, s, c, {c + p, 0});
  }
  arcTo(*loop, band.centre, start, -1);
  if (!loop->IsClosed()) lineTo(*loop, start);
  loop->MakeClosed();
  return loop;
}

}  // namespace

CPolygon* createRingArchBeamSeciton(double w, double d, double c, double r, double f, double s) {
  using tova::detail::compareWithTolerance;
  if (compareWithTolerance(c, -s, g_DistEpsilon) == -1 || compareWithTolerance(s + w, c, g_DistEpsilon) == -1)
    return createWallSeciton(w, d, 0, d, 0);
  const double k = d < r ? r - d : 0;
  const double p = d < r ? s * k / r : 0;
  const RingBand band{f > 0 ? CVec2d(c, f - r) : CVec2d(c, r + f - d), r, k};
  const CRefPtr<CLoop> loop = f > 0 ? raisedBeam(w, d, c, s, p, band) : loweredBeam(w, d, c, s, p, band);
  return tova::detail::polygonOfValidLoop(loop);
}

CLoop* createAbnormityArchBeamCoedge(double w, double y, bool arched, double x1, double x2, double r, double f) {
  auto* chain = new CLoop;
  if (!arched || x1 < 0 || x2 < 0 || w < x1 || x2 < x1) {
    addLine(*chain, {0, y}, {w, y});
    return chain;
  }
  // A stop rather than a degenerate line when the arch springs at 0.
  chain->AddCurve(new kora::CLine2d({0, 0}, {1, 0}, {0, x1}));
  const CVec2d centre((x1 + x2) / 2, f - r);
  const int sense = r > 0 ? -1 : 1;
  if (x2 <= w - g_DistEpsilon) {
    tova::detail::addArc(*chain, centre, {x1, 0}, {x2, 0}, sense);
    lineTo(*chain, {w, 0});
  } else {
    const double h = safeSqrt(r * r - (w - centre.x) * (w - centre.x));
    tova::detail::addArc(*chain, centre, {x1, 0}, {w, r > 0 ? centre.y + h : centre.y - h}, sense);
  }
  chain->Translate({0, y});
  return chain;
}
