/*
 * Builds the outline of a wall section, with a plain top or with an arch that rises above it or
 * dips into it. createArchWallSeciton falls back to createWallSeciton when the arch lies beside
 * the wall; otherwise one of three corner functions places the corners, and archLoop joins them
 * and closes the outline with the arc. The corner functions steer archLoop through exactly equal
 * coordinates, which make it leave out edges. D has to be set before them, since only
 * raisedCorners moves it.
 */
#include <cmath>
#include <cstdlib>

#include "foundation/Compare.h"
#include "foundation/Numeric.h"
#include "planar/SectionChain.h"
#include "tova/ShapeBuilders.h"

using kora::CLoop;
using kora::CPolygon;
using kora::CRefPtr;
using kora::CVec2d;
using kora::g_DistEpsilon;
using tova::detail::addArc;
using tova::detail::addLine;
using tova::detail::compareWithTolerance;
using tova::detail::safeSqrt;

namespace {

// NaN fails both comparisons and counts as 0, so createWallSeciton rejects a NaN width.
int signWithTolerance(double x) { return x > g_DistEpsilon ? 1 : (x < -g_DistEpsilon ? -1 : 0); }

// The corners of an arched wall section: A and F the ends of the arch (the
// arc runs from F to A), B and C the upper and lower left corners, D and E
// the lower and upper right corners.
struct ArchCorners {
  CVec2d A{0, 0}, B{0, 0}, C{0, 0}, D{0, 0}, E{0, 0}, F{0, 0};
};

void semicircleCorners(ArchCorners& k, double w, double top, double c, double r, double f) {
  if (std::fabs(c) >= r + g_DistEpsilon) {
    k.A = {c - r, top};
  } else {
    // The circle crosses the left edge x = 0, and A goes to the crossing: r 5 and c 3 give h 4, so
    // A lies 4 above or below top.
    const double h = safeSqrt(r * r - c * c);
    k.A = {0, f > 0 ? top + h : top - h};
  }
  k.B = {0, k.A.y};
  k.C = {0, 0};
  if (c + r >= w + g_DistEpsilon) {
    const double t = safeSqrt(r * r - (w - c) * (w - c));
    k.E = {w, top};
    k.F = {w, f > 0 ? top + t : top - t};
    if (!(f > 0)) k.E.y = k.F.y;
  } else {
    k.E = {w, top};
    k.F = {c + r, top};
  }
}

// Outside the circle the wall is cut down to the centre height.
void raisedCorners(ArchCorners& k, double w, double b, double top, double c, double r, double f) {
  const double y0 = top + f - r;
  // Half the circle's width at the centre height, or at y = 0 when the centre lies below that: r 5
  // and y0 -3 give the root of 8 * 2, which is 4.
  const double h = y0 >= 0 ? r : safeSqrt((r - y0) * (r + y0));
  if (std::fabs(c) >= h + g_DistEpsilon) {
    k.A.x = c - h;
    if (y0 > 0) {
      k.A.y = y0;
      k.B = {0, y0};
      k.C = {0, 0};
    } else {
      k.A.y = 0;
      // The wall left of the arch vanishes. With B and C equal to A, archLoop starts directly with
      // the bottom edge.
      k.B = k.C = {c - h, 0};
    }
  } else {
    // B keeps its initial (0, 0), so its x equals that of A and archLoop draws one edge from A
    // down to C.
    k.A = {0, y0 + safeSqrt(r * r - c * c)};
    k.C = {0, 0};
  }
  if (c + h <= w + g_DistEpsilon) {
    if (y0 > b) {
      k.E = {w, y0};
      k.F = {c + h, y0};
    } else {
      // The bottom edge now ends at the foot of the arch, and the equal corners leave no edge
      // between D and F.
      k.D = k.E = k.F = {c + h, b};
    }
  } else {
    const double y = y0 + safeSqrt(r * r - (w - c) * (w - c));
    k.E = k.F = {w, y > b + g_DistEpsilon ? y : b};
  }
}

void loweredCorners(ArchCorners& k, double w, double b, double top, double c, double r, double f) {
  const double y0 = top + f + r;
  // Half the chord the circle cuts at height top, from r * r - (r + f) * (r + f): r 5 and f -2
  // give the root of 2 * 8, which is 4.
  const double h = safeSqrt(-f * (f + 2 * r));
  if (std::fabs(c) >= h + g_DistEpsilon) {
    k.A = {c - h, top};
  } else {
    k.A = {0, std::fmin(top, y0 - safeSqrt(r * r - c * c))};
  }
  k.B = {0, k.A.y};
  k.C = {0, 0};
  if (c + h <= w + g_DistEpsilon) {
    k.E = {w, top};
    k.F = {c + h, top};
  } else {
    const double y = y0 - safeSqrt(r * r - (w - c) * (w - c));
    // F stays between b and top. At exactly b it coincides with D, and archLoop adds no right
    // edge.
    const double clamped = y <= b + g_DistEpsilon ? b : (y <= top ? y : top);
    k.E = k.F = {w, clamped};
  }
}

// Exact comparisons: a corner that a case sets equal to its neighbour adds no curve.
CLoop* archLoop(const ArchCorners& k, const CVec2d& centre, int sense) {
  auto* loop = new CLoop;
  if (k.A.x != k.B.x) {
    addLine(*loop, k.A, k.B);
    if (k.B.y != k.C.y) addLine(*loop, k.B, k.C);
  } else if (k.A.y != 0) {
    addLine(*loop, k.A, k.C);
  }
  addLine(*loop, k.C, k.D);
  if (k.E.x == k.F.x) {
    if (k.D.y != k.F.y) addLine(*loop, k.D, k.F);
  } else {
    if (k.E.y != k.D.y) addLine(*loop, k.D, k.E);
    addLine(*loop, k.E, k.F);
  }
  addArc(*loop, centre, k.F, k.A, sense);
  return loop;
}

}  // namespace

CPolygon* createWallSeciton(double w, double hl, double b, double hr, double tilt) {
  const int sw = signWithTolerance(w), sl = signWithTolerance(hl), sr = signWithTolerance(hr);
  if (sw != 1 || (sl != 1 && sr != 1)) return nullptr;
  // Heights are divided by the cosine of tilt while w stays as given; a cosine of 0.5 doubles
  // them.
  const double c = std::cos(tilt);
  auto* loop = new CLoop;
  const CVec2d bottomRight(w, b / c);
  if (sl == 1) addLine(*loop, {0, hl / c}, {0, 0});
  addLine(*loop, {0, 0}, bottomRight);
  if (sr == 1) addLine(*loop, bottomRight, {w, (b + hr) / c});
  loop->MakeClosed();
  auto* polygon = new CPolygon;
  polygon->AddLoop(loop);
  return polygon;
}

CPolygon* createArchWallSeciton(double w, double hl, double b, double hr, double c, double r, double f, double s,
                                double tilt) {
  // The arch spans c - s to c + s. With w 10 and s 2, a c of -3 or 13 leaves it wholly beside the
  // wall.
  if (compareWithTolerance(c, -s, g_DistEpsilon) == -1 || compareWithTolerance(w + s, c, g_DistEpsilon) == -1)
    return createWallSeciton(w, hl, b, hr, tilt);
  const double top = b + hr > hl ? b + hr : hl;
  ArchCorners k;
  k.D = {w, b};
  if (tova::detail::isNearlyEqual(r, s, g_DistEpsilon))
    semicircleCorners(k, w, top, c, r, f);
  else if (f > 0)
    raisedCorners(k, w, b, top, c, r, f);
  else
    loweredCorners(k, w, b, top, c, r, f);
  // The arc's extreme point lies at top + f either way. With top 10 and r 5, f 2 puts the centre
  // at 7 and the crown at 12, while f -2 puts the centre at 13 and the lowest point at 8.
  const CRefPtr<CLoop> loop =
      f > 0 ? archLoop(k, {c, top + f - r}, 1) : archLoop(k, {c, top + f + r}, -1);
  return tova::detail::polygonOfValidLoop(loop);
}
