/*
 * Checks the volumes, boxes and null results of the TovaPolyhedron3d builders. Flat and prismatic
 * bodies are compared with hand-worked products. The curved slabs are compared with height fields
 * that Integral and VolumeOver sum numerically, or with cap and cone formulas. Each curved shape
 * is tried over a rectangle inside its base and over one reaching past it, where a flat rim joins
 * the shell. Bodies go through ValidBody before they are measured, so a null result stops the test
 * instead of being dereferenced.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "SolidFixtures.h"
#include "kora/body/ExtrudedBody.h"
#include "kora/curves/Line2d.h"
#include "kora/curves/Plane.h"
#include "kora/values/Pi.h"
#include "tova/Polyhedron3d.h"

using namespace kora;
using namespace solids_test;
using P = TovaPolyhedron3d;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Simpson's rule on [a, b] with n (even) intervals.
double Integral(const std::function<double(double)>& f, double a, double b, int n = 400) {
  // n must be even, since the inner weights run 4, 2, 4 and must end on 4. With n = 4 the weights
  // are 1, 4, 2, 4, 1.
  const double h = (b - a) / n;
  double s = f(a) + f(b);
  for (int i = 1; i < n; ++i) s += f(a + i * h) * (i % 2 ? 4 : 2);
  return s * h / 3;
}

// The volume under h(x, y) ≥ 0 over the rectangle [x0, x1] × [y0, y1].
double VolumeOver(const std::function<double(double, double)>& h, double x0, double x1, double y0, double y1) {
  return Integral([&](double x) { return Integral([&](double y) { return h(x, y); }, y0, y1); }, x0, x1);
}

// A NaN also gives 0, because it compares false with everything. A square root taken past the edge
// of a sphere therefore counts as no height.
double Positive(double v) { return v > 0 ? v : 0; }

TEST(Polyhedron3d, DeclaredMembersGiveNull) {
  auto rect = Rect(1, 1);
  CLine2d line(CVec2d(0, 0), CVec2d(1, 0));
  CVec2d p(0, 0);
  CVec3d v(0, 0, 1);
  CPlane plane(CVec3d(0, 0, 0), v);
  CCoedgeList list;
  // The pointer is null, so the conditional below picks nullptr and the createByFace call is
  // compiled but not run.
  CFace* noFace = nullptr;
  int code = 0;
  const CBody* results[] = {
      P::createSlabOpening(rect, p, v, v, 1), P::createSpinBody(&list, p), P::createPile(rect, 1, 2, 3, 4, 5),
      P::createEarth(&plane, 1, rect, rect, &code), P::createEarth(line, 1, 2, 3, 4, 5, 6, 7),
      P::createFace(rect, 1, true), P::createByWall(line, 1, 2, 3, 4, 5, 6),
      P::createWall(line, 1, 2, 3, 4, line, 1, 2, 3, 4), P::createBeam(rect, line, p, 1, 2, 3),
      P::createBeam(rect, p, line, 1, 2, line, 3, 4), P::createOpening(rect, line, 1, 2, 3),
      noFace ? P::createByFace(*noFace, 1, 2) : nullptr, P::createByPolygon(rect, 1, 2),
      P::createSweptBody(rect, v, 1), P::createSweptBody(rect, v, v, 1), P::createObliqueBody(rect, rect, 1, 2),
      P::createObliqueBody(line, line, line, line, 1, 2, 3, 4),
      P::createObliqueBody(line, line, line, line, 1, 2, 3, 4, 5, 6, 7, 8)};
  for (const CBody* body : results) EXPECT_EQ(body, nullptr);
}

TEST(Polyhedron3d, BoxesAndPointPrisms) {
  CRefPtr<CBody> body(P::createByBox(CBox3d(CVec3d(0, 0, 0), CVec3d(2, 3, 1))));
  ASSERT_TRUE(ValidBody(body));
  EXPECT_NEAR(body->Volume(), 6, 1e-9);
  // The sloped top: 1.5 high along y = 0, 2 along y = 3.
  body = P::createByBox(CBox3d(CVec3d(0, 0, 0), CVec3d(2, 3, 1)), 0.5, 1);
  ASSERT_TRUE(ValidBody(body));
  // The base is 2 × 3 = 6 and the mean height (1.5 + 2) / 2 = 1.75, which gives 10.5.
  EXPECT_NEAR(body->Volume(), 6 * 1.75, 1e-9);
  EXPECT_NEAR(body->Box().max.z, 2, 1e-9);
  EXPECT_EQ(P::createByBox(CBox3d(CVec3d(0, 0, 0), CVec3d(0, 3, 1))), nullptr);

  CVec3d triangle[3] = {{0, 0, 1}, {2, 0, 1}, {0, 2, 1}};
  CVec3d offset(0, 0, 3);
  body = P::createByPoints(triangle, offset, 3);
  ASSERT_TRUE(ValidBody(body));
  EXPECT_NEAR(body->Volume(), 6, 1e-9);
  EXPECT_EQ(P::createByPoints(nullptr, offset, 3), nullptr);
  // Two points cannot bound a face, so a count below three is refused.
  EXPECT_EQ(P::createByPoints(triangle, offset, 2), nullptr);
}

TEST(Polyhedron3d, ColumnsAndFlatSlabs) {
  auto rect = Rect(2, 1);
  CRefPtr<CBody> body(P::createColumn(rect, 1, 3));
  ASSERT_TRUE(ValidBody(body));
  // The last argument is a height and not a top level: 2 × 1 × 3 = 6, where a column from 1 up to
  // 3 would hold only 4.
  EXPECT_NEAR(body->Volume(), 6, 1e-9);
  EXPECT_NEAR(body->Box().min.z, 1, 1e-9);
  body = P::createColumn(rect, 0, 0.25, kPi / 4);
  ASSERT_TRUE(ValidBody(body));
  EXPECT_EQ(P::createColumn(rect, 0, 0.25, static_cast<double*>(nullptr)), nullptr);

  // A plane tilted by 60°: 0.2 across it is 0.4 upright.
  CPlane plane(CVec3d(0, 0, 2), CVec3d(0, std::sin(kPi / 3), std::cos(kPi / 3)));
  body = P::createSlab(rect, plane, 0.2, false);
  ASSERT_TRUE(ValidBody(body));
  ASSERT_EQ(body->Type(), CBody::kExtrudedBody);
  EXPECT_NEAR(static_cast<const CExtrudedBody*>(body.get())->ExtrusionLength(), 0.4, 1e-12);
  EXPECT_NEAR(body->Volume(), 2 * 0.4, 1e-9);
  // Along the normal the level section leans: 0.2 along it rises 0.1.
  body = P::createSlab(rect, plane, 0.2, true);
  ASSERT_TRUE(ValidBody(body));
  // A leaning prism holds its level area times its rise, whatever the lean: 2 × 0.2 · cos 60° =
  // 0.2.
  EXPECT_NEAR(body->Volume(), 2 * 0.1, 1e-9);
}

TEST(Polyhedron3d, SpiralsAndFlights) {
  // Equal radii of 2 leave the slab no width.
  EXPECT_EQ(P::createSpiralSlab(0, 1, 0, 1, 2, 2, 0.2, CVec2d(0, 0)), nullptr);
  CRefPtr<CBody> body(P::createSpiralSlab(kPi, kPi / 2, 0, 2, 2, 3, 0.2, CVec2d(1, 1)));
  ASSERT_TRUE(ValidBody(body));
  // By Pappus, the 1 × 0.2 section travels the quarter arc at the mean radius 2.5, about 3.93, so
  // the volume is about 0.785.
  EXPECT_NEAR(body->Volume(), 1 * 0.2 * (kPi / 2) * 2.5, 1e-4);

  // A flight starting at a quarter turn lies in the second quadrant.
  body = P::createSpiralFlight(kPi / 2, kPi, 0, 2, 1, 2, 0.2, 8, CVec2d(0, 0), false);
  ASSERT_TRUE(ValidBody(body));
  EXPECT_LT(body->Box().max.x, 1e-6);
  EXPECT_GT(body->Box().max.y, 1.9);
  EXPECT_LT(body->Box().min.y, 1e-6 + 0);

  // Step counts and depths are taken whole.
  CRefPtr<CPolygon> plan(Rect(1, 3, {0.5, 1.5}));
  CRefPtr<CBody> whole(P::createTrapezoidFlight(plan, 2, 0, 2, 0.1, true));
  CRefPtr<CBody> cut(P::createTrapezoidFlight(plan, 2.9, 0, 2, 0.1, true));
  ASSERT_TRUE(ValidBody(whole));
  ASSERT_TRUE(ValidBody(cut));
  // 2.9 steps give the same body as 2, so the count is cut down and not rounded to 3.
  EXPECT_NEAR(whole->Volume(), cut->Volume(), 1e-9);

  CLine2d axis(CVec2d(0, 0), CVec2d(4, 0));
  body = P::createWall(&axis, 0.2, 0.1, 0, 3, 0, 3);
  ASSERT_TRUE(ValidBody(body));
  EXPECT_NEAR(body->Volume(), 4 * 0.2 * 3, 1e-9);
}

// The dome of the sphere of radius 10, rise 3 and thickness 0.5: outer
// radius 10 about (0, 0, −7), inner 9.5.
struct Dome {
  // rho is R − T and d is R − f. They are separate literals, so a change to R, f or T must be
  // carried into them by hand.
  double R = 10, f = 3, T = 0.5, rho = 9.5, d = 7;
  double outer(double x, double y) const { return Positive(std::sqrt(R * R - x * x - y * y) - d); }
  // The inner Positive keeps the root real beyond radius 9.5; the outer one drops what lies below
  // the base plane. At the centre the heights are 3 and 2.5, which differ by T.
  double inner(double x, double y) const { return Positive(std::sqrt(Positive(rho * rho - x * x - y * y)) - d); }
};

TEST(CurvedSlabs, DomeAgainstTheSphericalCapShell) {
  const Dome dome;
  auto inside = Rect(6, 6);
  CRefPtr<CBody> body(P::createSlab(inside, CVec2d(0, 0), 0.5, 0, 10, 3, false));
  ASSERT_TRUE(ValidBody(body));
  // The square's corners lie 3√2 ≈ 4.24 from the centre, inside the inner sphere's base circle of
  // √41.25 ≈ 6.42, so no rim enters this volume.
  const double expected =
      VolumeOver([&](double x, double y) { return dome.outer(x, y) - dome.inner(x, y); }, -3, 3, -3, 3);
  EXPECT_NEAR(body->Volume(), expected, expected * 1e-6);

  // Beyond the base circle (radius √51) the flat slab of 0.5 joins the rim.
  auto beyond = Rect(20, 20);
  body = P::createSlab(beyond, CVec2d(0, 0), 0.5, 0, 10, 3, false);
  ASSERT_TRUE(ValidBody(body));
  const double c = dome.rho * dome.rho - dome.d * dome.d;  // inner circle at the base
  // Each cap holds π h² (3r − h) / 3: the outer one with h = 3 and r = 10, less the inner one with
  // h = 2.5 and r = 9.5.
  const double shell = kPi * dome.f * dome.f * (3 * dome.R - dome.f) / 3 -
                       kPi * (dome.f - dome.T) * (dome.f - dome.T) * (3 * dome.rho - (dome.f - dome.T)) / 3;
  // The ring between the inner base circle and the outer sphere, over the slab's 0.5, belongs to
  // both the shell and the flat slab. It is taken off once below.
  const double overlap =
      Integral([&](double z) { return kPi * Positive(dome.R * dome.R - (z + dome.d) * (z + dome.d) - c); }, 0, 0.5);
  const double full = shell + (400 - kPi * c) * 0.5 - overlap;
  EXPECT_NEAR(body->Volume(), full, full * 1e-6);
}

TEST(CurvedSlabs, ConeAgainstTheConicalShell) {
  // Base diameter 10, apex 4 high, 0.5 thick.
  const double rho = 5, f = 4, T = 0.5, alpha = std::atan(f / rho);
  // The thickness is measured square to the slope, so it takes T / sin α off the radius and T /
  // cos α off the height. That leaves about 4.20 and 3.36, still in the ratio 4 : 5 of the outer
  // cone.
  const double rho1 = rho - T / std::sin(alpha), h1 = f - T / std::cos(alpha);
  auto inside = Rect(4, 4);
  CRefPtr<CBody> body(P::createSlab(inside, CVec2d(0, 0), T, 0, 10, f, true));
  ASSERT_TRUE(ValidBody(body));
  auto height = [&](double x, double y) {
    const double r = std::hypot(x, y);
    return Positive(f * (1 - r / rho)) - Positive(h1 * (1 - r / rho1));
  };
  const double expected = VolumeOver(height, -2, 2, -2, 2);
  // The height has a kink at the apex, where Simpson's rule converges more slowly than on the
  // smooth dome.
  EXPECT_NEAR(body->Volume(), expected, expected * 1e-4);

  auto beyond = Rect(20, 20);
  body = P::createSlab(beyond, CVec2d(0, 0), T, 0, 10, f, true);
  ASSERT_TRUE(ValidBody(body));
  const double shell = kPi / 3 * (rho * rho * f - rho1 * rho1 * h1);
  const double overlap = Integral(
      [&](double z) { return kPi * Positive(std::pow(rho * (1 - z / f), 2) - rho1 * rho1); }, 0, T);
  const double full = shell + (400 - kPi * rho1 * rho1) * T - overlap;
  EXPECT_NEAR(body->Volume(), full, full * 1e-6);
}

TEST(CurvedSlabs, ArchAgainstTheCylindricalShell) {
  const Dome arch;  // the same section across the axis
  CLine2d axis(CVec2d(-5, 0), CVec2d(5, 0));
  auto inside = Rect(8, 6);
  CRefPtr<CBody> body(P::createSlab(inside, &axis, 0.5, 0, 10, 3));
  ASSERT_TRUE(ValidBody(body));
  const double expected = 8 * Integral([&](double y) { return arch.outer(0, y) - arch.inner(0, y); }, -3, 3);
  EXPECT_NEAR(body->Volume(), expected, expected * 1e-6);

  auto beyond = Rect(8, 20);
  body = P::createSlab(beyond, &axis, 0.5, 0, 10, 3);
  ASSERT_TRUE(ValidBody(body));
  const double g = std::sqrt(arch.rho * arch.rho - arch.d * arch.d);
  // The integral runs past the arch's edge at √51 ≈ 7.14, where both heights are clamped to 0. The
  // finer step limits the error at those kinks.
  const double band = 8 * Integral([&](double y) { return arch.outer(0, y) - arch.inner(0, y); }, -10, 10, 4000);
  // The arch meets the flat slab along two straight edges, hence the factor 2 on the shared width.
  const double overlap =
      8 * Integral([&](double z) { return 2 * Positive(std::sqrt(100 - (z + arch.d) * (z + arch.d)) - g); }, 0, 0.5);
  const double full = band + (160 - 8 * 2 * g) * 0.5 - overlap;
  EXPECT_NEAR(body->Volume(), full, full * 1e-4);
}

TEST(CurvedSlabs, BadInputGivesNull) {
  auto rect = Rect(6, 6);
  CLine2d axis(CVec2d(-5, 0), CVec2d(5, 0));
  const CCoord3d world;
  EXPECT_EQ(P::createSlab(nullptr, CVec2d(0, 0), 0.5, 0, 10, 3, false), nullptr);
  EXPECT_EQ(P::createSlab(nullptr, &axis, 0.5, 0, 10, 3), nullptr);
  EXPECT_EQ(P::createSlab(rect, nullptr, 0.5, 0, 10, 3), nullptr);
  // NaN is tried beside zero because it passes a plain "t <= 0" test.
  for (double t : {0.0, kNaN}) {
    EXPECT_EQ(P::createSlab(rect, CVec2d(0, 0), t, 0, 10, 3, false), nullptr);
    EXPECT_EQ(P::createSlab(rect, CVec2d(0, 0), t, 0, 10, 3, true), nullptr);
    EXPECT_EQ(P::createSlab(rect, &axis, t, 0, 10, 3), nullptr);
  }
  // A rise beyond the radius, and an arch whose radius cannot hold the chord.
  EXPECT_EQ(P::createSlab(rect, CVec2d(0, 0), 0.5, 0, 10, 12, false), nullptr);
  EXPECT_EQ(P::createSlab(rect, &axis, 0.5, 0, 10, 12), nullptr);
  EXPECT_EQ(P::createArchSlabBody(rect, &axis, 0.5, 10, 0.1, 40, world, true), nullptr);
  CPolygon open;
  open.NewLoop()->AddCurve(new CLine2d(CVec2d(0, 0), CVec2d(1, 0)));
  EXPECT_EQ(P::createSlab(&open, CVec2d(0, 0), 0.5, 0, 10, 3, false), nullptr);
}

}  // namespace
