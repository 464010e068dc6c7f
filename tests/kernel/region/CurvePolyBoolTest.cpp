/*
 * Cuts lines and arcs by a region and checks the pieces that come back. Each call names the curve
 * and the region, then one flag for inside or outside pieces and one for pieces lying along the
 * boundary. The pieces land in a Cut, which frees them when the test ends, while the curve that
 * was cut stays untouched on the stack.
 */
#include <vector>

#include "kernel/region/RegionFixtures.h"
#include "kora/region/CurvePolyBoolOperator.h"
#include "kora/values/Pi.h"

namespace kora::test {
namespace {

// Owns the pieces handed back, so a copy of a Cut would free them twice.
struct Cut {
  std::vector<CCurve2d*> pieces;
  ~Cut() {
    for (CCurve2d* c : pieces) Free(c);
  }
  std::vector<double> Lengths() const {
    std::vector<double> out;
    for (const CCurve2d* c : pieces) out.push_back(c->Length());
    return out;
  }
};

TEST(CurvePolyBool, LineThroughARegionWithAHole) {
  const CRefPtr<CPolygon> square = Region({Rect(0, 0, 4, 4), Hole(Rect(1, 1, 3, 3))});
  const CLine2d line({-1, 2}, {5, 2});
  CCurvePolyBoolOperator op;
  Cut in, out;
  ASSERT_TRUE(op.Intersect(&line, square, true, true, in.pieces));
  ASSERT_TRUE(op.Intersect(&line, square, false, false, out.pieces));
  ASSERT_EQ(in.pieces.size(), 2u);
  EXPECT_NEAR(in.pieces[0]->StartPoint().x, 0, 1e-12);
  EXPECT_NEAR(in.pieces[0]->EndPoint().x, 1, 1e-12);
  EXPECT_NEAR(in.pieces[1]->StartPoint().x, 3, 1e-12);
  // Outside are -1 to 0, the hole from 1 to 3, and 4 to 5. The hole counts as outside.
  EXPECT_EQ(out.Lengths(), std::vector<double>({1, 2, 1}));
}

TEST(CurvePolyBool, PiecesAlongTheBoundaryFollowTheFlag) {
  const CRefPtr<CPolygon> square = Region({Rect(0, 0, 4, 4)});
  // Along the bottom edge, then up into the square.
  const CLine2d along({-1, 0}, {5, 0});
  CCurvePolyBoolOperator op;
  Cut with, without;
  ASSERT_TRUE(op.Intersect(&along, square, true, true, with.pieces));
  ASSERT_TRUE(op.Intersect(&along, square, true, false, without.pieces));
  EXPECT_EQ(with.Lengths(), std::vector<double>({4}));
  EXPECT_TRUE(without.pieces.empty());
}

TEST(CurvePolyBool, ArcPiecesKeepTheirCircle) {
  const CRefPtr<CPolygon> square = Region({Rect(0, -2, 4, 2)});
  // The arc runs 0.5 radians past the vertical at both ends, where x is negative. Inside the
  // square remains the half circle of length pi.
  const CArc2d arc({0, 0}, 1, -kPi / 2 - 0.5, kPi / 2 + 0.5, 1);
  CCurvePolyBoolOperator op;
  Cut in;
  ASSERT_TRUE(op.Intersect(&arc, square, true, false, in.pieces));
  ASSERT_EQ(in.pieces.size(), 1u);
  const auto* piece = dynamic_cast<const CArc2d*>(in.pieces[0]);
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->Center(), arc.Center());
  EXPECT_NEAR(piece->Length(), kPi, 1e-12);
}

TEST(CurvePolyBool, RefusesMissingInput) {
  const CRefPtr<CPolygon> square = Region({Rect(0, 0, 1, 1)});
  const CLine2d line({0, 0}, {1, 1});
  const CLine2d nan({0, 0}, {std::nan(""), 1});
  CCurvePolyBoolOperator op;
  Cut cut;
  EXPECT_FALSE(op.Intersect(nullptr, square, true, true, cut.pieces));
  EXPECT_FALSE(op.Intersect(&line, nullptr, true, true, cut.pieces));
  EXPECT_FALSE(op.Intersect(&nan, square, true, true, cut.pieces));
  // The three calls share one Cut, so a piece from any of them would show here.
  EXPECT_TRUE(cut.pieces.empty());
}

}  // namespace
}  // namespace kora::test
