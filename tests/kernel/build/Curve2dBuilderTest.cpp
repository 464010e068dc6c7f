/*
 * Checks the three jobs of GCurve2dBuilder: an arc from two ends, a radius and a type, an arc
 * through three points, and a piece cut from a curve around a parameter. The caller owns each
 * returned raw pointer, so the tests wrap it in a unique_ptr at once, and null stands for a
 * refusal. Most cases are table rows holding the input and the expected geometry, and the cutting
 * rows run as separate parameterised tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "kora/curves/Arc2d.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/curves/Line2d.h"
#include "kernel/curves/CurveFixtures.h"
#include "kora/predicates/CurveParam.h"
#include "kora/build/Curve2dBuilder.h"
#include "kora/values/Pi.h"

namespace {

using kora::CArc2d;
using kora::CCurve2d;
using kora::CEllipse2d;
using kora::CLine2d;
using kora::CVec2d;
using kora::GCurve2dBuilder;

using kora::kPi;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Takes ownership of the curve. One that is not an arc is deleted and null returned, so the
// callers' null check catches a refusal and a wrong curve type alike. Null input passes through
// harmlessly.
std::unique_ptr<CArc2d> AsArc(CCurve2d* c) {
  auto* arc = dynamic_cast<CArc2d*>(c);
  if (!arc) delete c;
  return std::unique_ptr<CArc2d>(arc);
}

TEST(Curve2dBuilder, ArcFromEndsRadiusAndType) {
  const CVec2d s(0, 0), e(2, 0);
  // Half the chord over the radius is the sine of half the sweep, so the minor arc turns 2 *
  // asin(1/2) = 60 degrees. The centre is sqrt(4 - 1) from the chord: above it for the
  // counter-clockwise minor arc, and below it for the major arc of the same sense, which turns the
  // other 300 degrees.
  const double minor = 2 * std::asin(0.5);  // chord 2, radius 2
  struct Case {
    double radius;
    CArc2d::ArcType type;
    int sense;
    double sweep;
    double centreY;  // the centre lies on x = 1
  } cases[] = {
      {2, CArc2d::ArcCCW, 1, minor, std::sqrt(3.0)},
      {2, CArc2d::ArcCW, -1, minor, -std::sqrt(3.0)},
      {2, CArc2d::MajorArcCCW, 1, 2 * kPi - minor, -std::sqrt(3.0)},
      {2, CArc2d::MajorArcCW, -1, 2 * kPi - minor, std::sqrt(3.0)},
      {1, CArc2d::ArcCCW, 1, kPi, 0},             // exactly half the chord
      {1 - 5e-7, CArc2d::MajorArcCW, -1, kPi, 0},  // short by less than the tolerance
      {1 + 1e-13, CArc2d::ArcCW, -1, kPi, 0},      // the sweep within the angle tolerance of half a turn
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "radius " << c.radius << " type " << c.type);
    auto arc = AsArc(GCurve2dBuilder::CreateCurve(s, e, c.radius, c.type, kora::g_DistEpsilon, kora::g_AngleEpsilon));
    ASSERT_NE(arc, nullptr);
    EXPECT_TRUE(arc->IsValid());
    EXPECT_LT(arc->StartPoint().Distance(s), 1e-12);
    EXPECT_LT(arc->EndPoint().Distance(e), 1e-12);
    EXPECT_EQ(arc->ClockSign(), c.sense);
    EXPECT_NEAR(arc->SweepAngle(), c.sweep, 1e-9);
    EXPECT_NEAR(arc->Center().x, 1, 1e-12);
    // Looser than the x check because of the row with radius 1 + 1e-13: its exact centre is
    // sqrt(2e-13), about 4.5e-7, off the chord, while the table expects 0.
    EXPECT_NEAR(arc->Center().y, c.centreY, 1e-6);
  }
}

TEST(Curve2dBuilder, ArcFromEndsRefusesWhatNoArcFits) {
  const CVec2d s(0, 0), e(2, 0);
  // The type comes in as an int so that values such as 0 and 5, which must be refused, can be
  // passed too.
  const auto make = [&](CVec2d a, CVec2d b, double r, int type) {
    return std::unique_ptr<CCurve2d>(
        GCurve2dBuilder::CreateCurve(a, b, r, static_cast<CArc2d::ArcType>(type), kora::g_DistEpsilon, kora::g_AngleEpsilon));
  };
  // Here the radius misses half the chord by 0.1, far more than the 5e-7 that is forgiven in the
  // table above.
  EXPECT_EQ(make(s, e, 0.9, 1), nullptr);  // shorter than half the chord
  EXPECT_EQ(make(s, e, -2, 1), nullptr);
  EXPECT_EQ(make(s, e, 0, 1), nullptr);
  EXPECT_EQ(make(s, s + CVec2d(5e-7, 0), 2, 1), nullptr);  // coincident ends
  EXPECT_EQ(make(s, e, kNaN, 1), nullptr);
  EXPECT_EQ(make(s, {kNaN, 0}, 2, 1), nullptr);
  EXPECT_EQ(make(s, e, std::numeric_limits<double>::infinity(), 1), nullptr);
  EXPECT_EQ(make(s, e, 2, 0), nullptr);
  EXPECT_EQ(make(s, e, 2, 5), nullptr);
}

TEST(Curve2dBuilder, ArcThroughThreePoints) {
  // The last row lies 1e5 from the origin, where squared coordinates reach 1e10 and rounding would
  // show in the centre. Relative to its first point the centre is at x = 4, halfway to (8, 0), and
  // equal distance to (3, 4) gives 16 + y² = 1 + (4 - y)², so y = 0.125.
  struct Case {
    CVec2d p1, p2, p3;
    int sense;
    CVec2d centre;
  } cases[] = {
      {{0, 0}, {1, 1}, {2, 0}, -1, {1, 0}},
      {{2, 0}, {1, 1}, {0, 0}, 1, {1, 0}},
      {{1, 0}, {0, 1}, {0, -1}, 1, {0, 0}},  // more than half a turn
      {{1e5, 0}, {1e5 + 3, 4}, {1e5 + 8, 0}, -1, {1e5 + 4, 0.125}},
  };
  for (const Case& c : cases) {
    auto arc = AsArc(GCurve2dBuilder::CreateCurve(c.p1, c.p2, c.p3, kora::g_DistEpsilon, kora::g_AngleEpsilon));
    ASSERT_NE(arc, nullptr);
    EXPECT_LT(arc->StartPoint().Distance(c.p1), 1e-9);
    EXPECT_LT(arc->EndPoint().Distance(c.p3), 1e-9);
    double t = 0;
    EXPECT_TRUE(kora::getCurve2dT(arc.get(), c.p2, t));  // passes through the middle point
    EXPECT_EQ(arc->ClockSign(), c.sense);
    EXPECT_LT(arc->Center().Distance(c.centre), 1e-9);
  }
  const auto make = [](CVec2d a, CVec2d b, CVec2d c) {
    return std::unique_ptr<CCurve2d>(GCurve2dBuilder::CreateCurve(a, b, c, kora::g_DistEpsilon, kora::g_AngleEpsilon));
  };
  EXPECT_EQ(make({0, 0}, {1, 0}, {2, 0}), nullptr);
  EXPECT_EQ(make({0, 0}, {1, 5e-7}, {2, 0}), nullptr);  // within the distance tolerance of straight
  EXPECT_EQ(make({0, 0}, {3, 0}, {2, 0}), nullptr);     // collinear, middle point beyond the end
  EXPECT_EQ(make({0, 0}, {1, 1}, {0, 0}), nullptr);     // ends coincide
  EXPECT_EQ(make({0, 0}, {0, 0}, {2, 0}), nullptr);
  EXPECT_EQ(make({0, 0}, {1, kNaN}, {2, 0}), nullptr);
}

struct CutCase {
  // Also becomes the test's name suffix, so it must be unique within the table and use only
  // letters and digits.
  std::string name;
  std::function<CCurve2d*()> make;
  // t as a length from the start, then the lengths before and after it.
  double at, before, after;
  // Expected piece: the lengths of its ends from the start (a closed curve may
  // run past the seam) and its length; a negative length means null.
  double from, length;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name; without
// it a failing row would show up as raw bytes.
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class CutTable : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutTable, PieceLiesOnTheCurveAroundTheParameter) {
  const CutCase& c = GetParam();
  std::unique_ptr<CCurve2d> curve(c.make());
  const double t = curve->ParamAtLength(c.at);
  std::unique_ptr<CCurve2d> piece(GCurve2dBuilder::CutCurve(curve.get(), t, c.before, c.after));
  // A refused cut leaves no piece to measure, so the test ends here.
  if (c.length < 0) {
    EXPECT_EQ(piece, nullptr);
    return;
  }
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->Type(), curve->Type());
  EXPECT_NEAR(piece->Length(), c.length, 1e-7);
  // The expected start may be negative: -0.5 on a closed curve means half a unit back across the
  // seam.
  EXPECT_LT(piece->StartPoint().Distance(curve->PointAtLength(c.from)), 1e-7);
  // Same carrier and direction: the piece's middle is a point of the curve's carrier.
  const CVec2d mid = piece->GetPoint(piece->Range().Middle());
  EXPECT_LT(curve->GetPoint(curve->GetNearestT(mid)).Distance(mid), 1e-7);
  // A piece running backwards would pass the length check, but its start direction would give a
  // dot product near -1 here.
  EXPECT_GT(piece->StartVt().Dot(curve->GetFirstDer(curve->GetNearestT(piece->StartPoint())).Normalized()), 0.999999);
}

const auto kLine = [] { return new CLine2d({1, 1}, {7, 9}); };  // length 10
const auto kQuarter = [] { return new CArc2d({0, 0}, 4, 0, kPi / 2, -1); };
const auto kCircle = [] { return new CArc2d({0, 0}, 1, 0.3, 0.3 + 2 * kPi, 1); };
const auto kEllipse = [] { return new CEllipse2d({0, 0}, {1, 0}, 3, 1, 0, 2 * kPi); };
const double kCircleLength = 2 * kPi;

// Open curves are clipped at their ends: at 1 with 2 before and 3 after, the line yields 0 to 4.
// Closed curves wrap: at 0.5 with 1 on each side, the circle yields -0.5 to 1.5. Asking for 4 + 4
// = 8 on a circumference of about 6.28 is refused, not trimmed to a full turn, while exactly one
// turn is accepted.
INSTANTIATE_TEST_SUITE_P(
    Curve2dBuilder, CutTable,
    ::testing::Values(CutCase{"LineMiddle", kLine, 5, 2, 3, 3, 5}, CutCase{"LineClippedAtStart", kLine, 1, 2, 3, 0, 4},
                      CutCase{"LineClippedAtBothEnds", kLine, 5, 20, 20, 0, 10},
                      CutCase{"LineAtEnd", kLine, 10, 2, 2, 8, 2}, CutCase{"ParameterOffTheLine", kLine, -1, 2, 3, 0, -1},
                      CutCase{"NothingLeft", kLine, 5, 0, 0, 0, -1}, CutCase{"NegativeLength", kLine, 5, -1, 3, 0, -1},
                      CutCase{"NaNLength", kLine, 5, kNaN, 3, 0, -1},
                      CutCase{"ClockwiseArc", kQuarter, 3, 1, 2, 2, 3},
                      CutCase{"AcrossTheSeam", kCircle, 0.5, 1, 1, -0.5, 2},
                      CutCase{"FullTurn", kCircle, 1, kCircleLength / 2, kCircleLength / 2, 1 - kCircleLength / 2, kCircleLength},
                      CutCase{"MoreThanATurn", kCircle, 1, 4, 4, 0, -1},
                      CutCase{"EllipseAcrossTheSeam", kEllipse, 0.5, 1, 1, -0.5, 2},
                      CutCase{"Spline", [] { return kora::testing::MakeSpline(); }, 3, 1, 2, 2, 3}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return info.param.name; });

TEST(Curve2dBuilder, CutRefusesBrokenCurves) {
  const CLine2d degenerate({1, 1}, {1, 1});
  EXPECT_EQ(GCurve2dBuilder::CutCurve(nullptr, 0, 1, 1), nullptr);
  EXPECT_EQ(GCurve2dBuilder::CutCurve(&degenerate, 0, 1, 1), nullptr);
  const CLine2d line({0, 0}, {10, 0});
  EXPECT_EQ(GCurve2dBuilder::CutCurve(&line, kNaN, 1, 1), nullptr);
  std::unique_ptr<CCurve2d> nearEnd(GCurve2dBuilder::CutCurve(&line, 10 + 5e-7, 1, 1));  // within the tolerance
  ASSERT_NE(nearEnd, nullptr);
  // The parameter counts as the line's end at 10, so the piece runs from 9 to 10 and nothing is
  // left for the length after it.
  EXPECT_NEAR(nearEnd->Length(), 1, 1e-12);
}

}  // namespace
