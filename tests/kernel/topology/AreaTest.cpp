/*
 * Checks signed area, orientation and barycentre of loops, open chains and polygons against
 * closed-form values. Table rows hold a factory, so each shape is built only when its row runs and
 * is then owned by a CRefPtr. Shapes far from the origin test precision, and empty, flat and NaN
 * input tests what is reported when there is no usable area.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "kora/core/RefPtr.h"
#include "kora/curves/Ellipse2d.h"
#include "kernel/topology/TopologyFixtures.h"

using namespace kora;
using namespace kora::testing;

TEST(LoopArea, ExactSignedAreaAndOrientation) {
  struct Case {
    std::string name;
    std::function<CLoop*()> make;
    double area;
  } cases[] = {
      {"square", [] { return Rectangle(0, 0, 10, 10); }, 100},
      {"reversed square", [] { return Rectangle(0, 0, 10, 10, false); }, -100},
      {"far square", [] { return Rectangle(1e7, 1e7, 1e7 + 3, 1e7 + 2); }, 6},
      {"circle of two arcs", [] { return Circle({1, -2}, 2); }, 4 * kPi},
      {"clockwise circle", [] { return Circle({1e6, 1e6}, 0.5, false); }, -0.25 * kPi},
      {"slot", [] { return Slot(10, 1); }, 20 + kPi},
      {"triangle", [] { return PolylineLoop({{0, 0}, {4, 0}, {0, 3}}); }, 6},
      {"ellipse curve", [] {
         CLoop* l = new CLoop;
         l->AddCurve(new CEllipse2d({3, 4}, {1, 2}, 2, 1, 0, 0));
         return l;
       }, 2 * kPi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRefPtr<CLoop> loop(c.make());
    // The tolerance is relative, so a row with area 0 would demand an exact result. For the far
    // square it is 6e-9, while doubles near 1e14, the size of its coordinate products, are about
    // 0.016 apart.
    EXPECT_NEAR(loop->Area(), c.area, 1e-9 * std::fabs(c.area));
    EXPECT_EQ(loop->ClockSign(), c.area > 0 ? 1 : -1);
    // Reverses the loop in place, so the checks of the original direction have to come first.
    loop->Reverse();
    EXPECT_NEAR(loop->Area(), -c.area, 1e-9 * std::fabs(c.area));
  }
}

TEST(LoopArea, OpenChainIsClosedByItsChord) {
  // Three sides of a square, clockwise: the chord closes it.
  CRefPtr<CCoedgeList> chain(new CCoedgeList(std::vector<CVec2d>{{0, 0}, {0, 5}, {5, 5}, {5, 0}}));
  EXPECT_FALSE(chain->IsClosed());
  EXPECT_NEAR(chain->Area(), -25, 1e-12);
  EXPECT_EQ(chain->ClockSign(), -1);
  // A half circle closed by its diameter.
  CRefPtr<CCoedgeList> half(new CCoedgeList);
  half->AddCurve(new CArc2d({0, 0}, {1, 0}, {-1, 0}, 1));
  EXPECT_NEAR(half->Area(), kPi / 2, 1e-12);
}

TEST(LoopArea, DegenerateChainsHaveNoOrientation) {
  CRefPtr<CLoop> empty(new CLoop);
  EXPECT_EQ(empty->Area(), 0);
  EXPECT_EQ(empty->ClockSign(), 0);
  // Back and forth along one line.
  CRefPtr<CLoop> flat(PolylineLoop({{0, 0}, {5, 0}, {2, 0}}));
  EXPECT_EQ(flat->ClockSign(), 0);
  // Comparisons with NaN are false, so a sign chosen by a single test such as area > 0 would come
  // out as -1 here instead of 0.
  CRefPtr<CLoop> nan(PolylineLoop({{0, 0}, {NAN, 1}, {0, 1}}));
  EXPECT_EQ(nan->ClockSign(), 0);
}

TEST(PolygonArea, HoleSubtractsAndBarycentreFollows) {
  // 10×10 square with a 2×2 clockwise hole near one corner.
  CRefPtr<CPolygon> p(PolygonOf({Rectangle(0, 0, 10, 10), Rectangle(1, 1, 3, 3, false)}));
  EXPECT_NEAR(p->Area(), 96, 1e-12);
  CVec2d c;
  ASSERT_TRUE(p->Barycentre(c));
  // Area-weighted mean of the centres, the hole counting negative: (500 - 8) / 96 = 5.125. Both
  // shapes are symmetric about the diagonal, so x and y share it.
  const double expected = (100 * 5 - 4 * 2) / 96.0;
  EXPECT_NEAR(c.x, expected, 1e-12);
  EXPECT_NEAR(c.y, expected, 1e-12);
}

TEST(PolygonArea, BarycentreOfArcsIsExact) {
  struct Case {
    std::string name;
    std::function<CLoop*()> make;
    CVec2d centre;
  } cases[] = {
      // A half disk of radius 3 above the x axis: centroid at 4r/3π.
      {"half disk", [] {
         CLoop* l = new CLoop;
         l->AddCurve(new CArc2d({0, 0}, {3, 0}, {-3, 0}, 1));
         l->MakeClosed();
         return l;
       }, {0, 4.0 / kPi}},
      {"far circle", [] { return Circle({-4e6, 2e6}, 1.5, false); }, {-4e6, 2e6}},
      {"slot", [] { return Slot(10, 1); }, {5, 0}},
      // A rectangle 0..4 × 0..2 with a half disk of radius 1 on its right side.
      {"D shape", [] {
         CLoop* l = new CLoop;
         l->AddCurve(new CLine2d({0, 0}, {4, 0}));
         // The half disk has area π/2 and its centroid at x = 4 + 4/(3π); weighted with the
         // rectangle's area 8 at x = 2, this gives about 2.398.
         l->AddCurve(new CArc2d({4, 1}, {4, 0}, {4, 2}, 1));
         l->AddCurve(new CLine2d({4, 2}, {0, 2}));
         l->MakeClosed();
         return l;
       }, {(8 * 2 + (kPi / 2) * (4 + 4 / (3 * kPi))) / (8 + kPi / 2), 1}},
      {"ellipse curve", [] {
         CLoop* l = new CLoop;
         l->AddCurve(new CEllipse2d({3, -4}, {1, 1}, 1, 2, 0.5, 0.5));
         return l;
       }, {3, -4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRefPtr<CPolygon> p(PolygonOf({c.make()}));
    CVec2d b;
    ASSERT_TRUE(p->Barycentre(b));
    // The added 1 keeps the tolerance above zero where the expected coordinate is 0, as for the
    // slot's y.
    EXPECT_NEAR(b.x, c.centre.x, 1e-9 * (1 + std::fabs(c.centre.x)));
    EXPECT_NEAR(b.y, c.centre.y, 1e-9 * (1 + std::fabs(c.centre.y)));
  }
}

TEST(PolygonArea, BarycentreFailsWithoutArea) {
  // A recognisable starting value, to show at the end that a failed Barycentre leaves its output
  // argument untouched.
  CVec2d c(7, 7);
  CRefPtr<CPolygon> empty(new CPolygon);
  EXPECT_FALSE(empty->Barycentre(c));
  CRefPtr<CPolygon> flat(PolygonOf({PolylineLoop({{0, 0}, {5, 0}})}));
  EXPECT_FALSE(flat->Barycentre(c));
  EXPECT_EQ(c, CVec2d(7, 7));
}
