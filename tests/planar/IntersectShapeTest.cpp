/*
 * Checks intShape, which classifies how two curves meet: not at all, end on end, an end on the
 * other's interior, or a true crossing, split by which curve is flatter. The result is seen from
 * the first argument, so swapping the curves can change it. The table uses lines only; the later
 * tests add the tolerance, null arguments and an arc.
 */
#include <gtest/gtest.h>

#include <string>

#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/values/Pi.h"
#include "tova/IntersectFunc2d.h"

using namespace kora;

namespace {

struct ShapeCase {
  std::string name;
  CVec2d as, ae, bs, be;
  TovaLineIntShape shape;
};

}  // namespace

TEST(IntersectShape, NineWaysTwoAxesMeet) {
  // In "flatter a" the slopes are 1/2 and 2, so a is the flat one. Only steepness counts, which is
  // why reversing both lines keeps ShapeCrossSteep.
  const ShapeCase cases[] = {
      {"apart", {0, 0}, {1, 0}, {0, 1}, {1, 1}, ShapeNone},
      {"start on b's end", {0, 0}, {1, 0}, {-1, 1}, {0, 0}, ShapeStartJoin},
      {"start on b's start", {0, 0}, {1, 0}, {0, 0}, {-1, 1}, ShapeStartJoin},
      {"end on b's start", {0, 0}, {1, 0}, {1, 0}, {2, 1}, ShapeEndJoin},
      {"both ends on b's ends", {0, 0}, {1, 0}, {1, 0}, {0, 0}, ShapeBothJoin},
      {"b's end on a's interior", {-1, 0}, {1, 0}, {0, 1}, {0, 0}, ShapeOtherEndOn},
      {"a's start on b's interior", {0, 0}, {0, 1}, {-1, 0}, {1, 0}, ShapeStartOn},
      {"a's end on b's interior", {0, 1}, {0, 0}, {-1, 0}, {1, 0}, ShapeEndOn},
      {"horizontal a crosses vertical b", {-1, 0}, {1, 0}, {0, -1}, {0, 1}, ShapeCrossFlat},
      {"vertical a crosses horizontal b", {0, -1}, {0, 1}, {-1, 0}, {1, 0}, ShapeCrossSteep},
      {"direction plays no part", {0, 1}, {0, -1}, {1, 0}, {-1, 0}, ShapeCrossSteep},
      {"flatter a", {-2, -1}, {2, 1}, {-1, -2}, {1, 2}, ShapeCrossFlat},
      // Diagonals equally steep: the tilted reference parts them.
      {"equal slopes, rising a", {-1, -1}, {1, 1}, {-1, 1}, {1, -1}, ShapeCrossFlat},
      {"equal slopes, falling a", {-1, 1}, {1, -1}, {-1, -1}, {1, 1}, ShapeCrossSteep},
      {"collinear overlap", {0, 0}, {3, 0}, {2, 0}, {5, 0}, ShapeCrossFlat},
  };
  for (const ShapeCase& c : cases) {
    CRefPtr<CCurve2d> a(new CLine2d(c.as, c.ae)), b(new CLine2d(c.bs, c.be));
    EXPECT_EQ(TovaIntersectFunc2d::intShape(a, b, 1e-6), c.shape) << c.name;
  }
}

TEST(IntersectShape, EndsCompareWithinTheTolerance) {
  CRefPtr<CCurve2d> a(new CLine2d({0, 0}, {1, 0})), b(new CLine2d({1.001, 0}, {2, 1}));
  // The end of a and the start of b are 0.001 apart: too far at 1e-6, joined at 1e-2.
  EXPECT_EQ(TovaIntersectFunc2d::intShape(a, b, 1e-6), ShapeNone);
  EXPECT_EQ(TovaIntersectFunc2d::intShape(a, b, 1e-2), ShapeEndJoin);
  EXPECT_EQ(TovaIntersectFunc2d::intShape(a, nullptr, 1e-6), ShapeNone);
  EXPECT_EQ(TovaIntersectFunc2d::intShape(nullptr, b, 1e-6), ShapeNone);
}

TEST(IntersectShape, ArcsByTheirChords) {
  // A half circle above the x axis from (1, 0) to (−1, 0) crossed by a vertical line.
  CRefPtr<CCurve2d> arc(new CArc2d({0, 0}, 1, 0, kPi)), up(new CLine2d({0, 0.5}, {0, 2}));
  // The chord runs along the x axis and is therefore flat. The line starts at y = 0.5, above the
  // chord, and meets the arc itself at (0, 1), so the meeting is found on the curve and only the
  // steepness comes from the chord.
  EXPECT_EQ(TovaIntersectFunc2d::intShape(arc, up, 1e-6), ShapeCrossFlat);
  EXPECT_EQ(TovaIntersectFunc2d::intShape(up, arc, 1e-6), ShapeCrossSteep);
}
