/*
 * Runs the 2D curves through degenerate, non-finite and extreme input in two parameterised suites.
 * BadInput takes its curves from BadCurveCases: the constructors still produce an object, which
 * must call itself invalid and survive a series of queries and changes. HugeRequests takes the
 * curves of AllCurveCases, which have to stay valid, and asks them for absurd extensions and for
 * points far away. In both, Make turns a case into a new curve that the test owns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CurveFixtures.h"

using namespace kora;
using namespace kora::testing;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Each row holds a function and not a curve, so that every Make can build a new one and no test
// meets what another has changed.
std::vector<CurveCase> BadCurveCases() {
  // Some rows fail only in combination. In LineHugeOverflow both ends are finite, but their
  // difference of 2e308 exceeds the largest double, about 1.8e308. In NurbsKnotCount, three points
  // of degree 2 need 3 + 2 + 1 = 6 knots and only 4 are given. In NurbsEmptyDomain the count is
  // right, but all knots are 1, so the parameter range has no length.
  return {
      {"LineNaN", [] { return new CLine2d({kNaN, 0}, {1, 1}); }, true},
      {"LineInf", [] { return new CLine2d({0, 0}, {kInf, 1}); }, true},
      {"LineZeroLength", [] { return new CLine2d({1, 1}, {1, 1}); }, true},
      {"LineZeroDirection", [] { return new CLine2d({1, 1}, {0, 0}, {0, 1}); }, true},
      {"LineHugeOverflow", [] { return new CLine2d({-1e308, 0}, {1e308, 0}); }, true},
      {"LineNaNRange", [] { return new CLine2d({0, 0}, {1, 0}, {0, kNaN}); }, true},
      {"ArcZeroRadius", [] { return new CArc2d({0, 0}, 0.0, 0.0, 1.0, 1); }, true},
      {"ArcNegativeRadius", [] { return new CArc2d({0, 0}, -1.0, 0.0, 1.0, 1); }, true},
      {"ArcNaNAngle", [] { return new CArc2d({0, 0}, 1.0, kNaN, 1.0, 1); }, true},
      {"ArcInfCentre", [] { return new CArc2d({kInf, 0}, 1.0, 0.0, 1.0, 1); }, true},
      {"ArcStartAtCentre", [] { return new CArc2d({0, 0}, {0, 0}, {1, 0}, 1); }, true},
      {"ArcCoincidentEnds", [] { return new CArc2d({1, 1}, {1, 1}, 2.0, CArc2d::ArcCCW); }, true},
      {"ArcNaNRadius", [] { return new CArc2d({0, 0}, {1, 1}, kNaN, CArc2d::ArcCW); }, true},
      {"ArcCollinear", [] { return new CArc2d(CVec2d(0, 0), CVec2d(1, 1), CVec2d(2, 2)); }, true},
      {"ArcThreeSamePoints", [] { return new CArc2d(CVec2d(1, 0), CVec2d(1, 0), CVec2d(1, 0)); }, true},
      {"ArcNaNPoint", [] { return new CArc2d(CVec2d(0, 0), CVec2d(kNaN, 1), CVec2d(2, 0)); }, true},
      {"EllipseZeroRadius", [] { return new CEllipse2d({0, 0}, {1, 0}, 2.0, 0.0, 0.0, 1.0); }, false},
      {"EllipseZeroAxis", [] { return new CEllipse2d({0, 0}, {0, 0}, 2.0, 1.0, 0.0, 1.0); }, false},
      {"EllipseNaNCentre", [] { return new CEllipse2d({kNaN, 0}, {1, 0}, 2.0, 1.0, 0.0, 1.0); }, false},
      {"EllipseInfAngle", [] { return new CEllipse2d({0, 0}, {1, 0}, 2.0, 1.0, kInf, 1.0); }, false},
      {"NurbsKnotCount", [] { return new CNurbsCurve2d(2, {0, 0, 1, 1}, {1, 1, 1}, {{0, 0}, {1, 1}, {2, 0}}); }, false},
      {"NurbsDecreasingKnots",
       [] { return new CNurbsCurve2d(2, {0, 0, 0, 1, 0.5, 1}, {1, 1, 1}, {{0, 0}, {1, 1}, {2, 0}}); }, false},
      {"NurbsEmptyDomain", [] { return new CNurbsCurve2d(2, {1, 1, 1, 1, 1, 1}, {1, 1, 1}, {{0, 0}, {1, 1}, {2, 0}}); }, false},
      {"NurbsZeroWeight", [] { return new CNurbsCurve2d(2, {0, 0, 0, 1, 1, 1}, {1, 0, 1}, {{0, 0}, {1, 1}, {2, 0}}); }, false},
      {"NurbsNaNWeight", [] { return new CNurbsCurve2d(2, {0, 0, 0, 1, 1, 1}, {1, kNaN, 1}, {{0, 0}, {1, 1}, {2, 0}}); }, false},
      {"NurbsInfPoint",
       [] { return new CNurbsCurve2d(2, {0, 0, 0, 1, 1, 1}, {1, 1, 1}, {{0, 0}, {kInf, 1}, {2, 0}}); }, false},
      {"NurbsNaNKnot", [] { return new CNurbsCurve2d(1, {0, kNaN, 1, 1}, {1, 1}, {{0, 0}, {1, 1}}); }, false},
      {"NurbsDegreeZero", [] { return new CNurbsCurve2d(0, {0, 1}, {1}, {{0, 0}}); }, false},
      {"NurbsDegreeTooHigh",
       [] { return new CNurbsCurve2d(17, std::vector<double>(36, 0.0), std::vector<double>(18, 1.0),
                                     std::vector<CVec2d>(18, CVec2d(1, 1))); }, false},
      {"NurbsNoPoints", [] { return new CNurbsCurve2d(3, {}, {}, {}); }, false},
  };
}

class BadInput : public ::testing::TestWithParam<CurveCase> {};

// Every query answers (possibly NaN) without crashing or hanging.
TEST_P(BadInput, IsInvalidAndSafeToQuery) {
  // All calls below run on this one object in turn, so each change meets whatever state the one
  // before has left.
  std::unique_ptr<CCurve2d> c = Make(GetParam());
  EXPECT_FALSE(c->IsValid());
  // An ordinary point, so that trouble in the queries below can come only from the curve itself.
  const CVec2d p(0.5, 0.5);
  (void)c->StartPoint();
  (void)c->EndVt();
  (void)c->GetNearestT(p);
  // An arbitrary value that a refused call must leave in place.
  CVec2d foot(7, 7);
  EXPECT_FALSE(c->GetPerpPt(p, foot, g_DistEpsilon));
  EXPECT_EQ(foot, CVec2d(7, 7));
  (void)c->LengthAtPoint(p);
  (void)c->PointAtLength(1);
  (void)c->Box();
  (void)c->IsClosed();
  (void)c->GetCurvature(c->StartT());
  (void)c->AreaTerm();
  (void)c->CentroidTerm();
  (void)c->DoubleExtend();
  (void)c->Extend();
  (void)c->Extend(1, true);
  (void)c->Offset(0.1);
  (void)c->Move({1, 1});
  (void)c->Rotate({0, 0}, 1);
  // The caller owns the returned curve. Deleting null does nothing, so a refusal needs no check
  // here or in the next line.
  delete c->Subdivide(c->GetRange().Middle());
  delete c->GenExtension(1, false);
  c->Reverse();
  // None of the changes above may turn an invalid curve into one that claims to be valid.
  EXPECT_FALSE(c->IsValid());
}

// The case name becomes the end of the test name, as in
// Curves/BadInput.IsInvalidAndSafeToQuery/LineNaN. GoogleTest requires it to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Curves, BadInput, ::testing::ValuesIn(BadCurveCases()),
                         [](const ::testing::TestParamInfo<CurveCase>& info) { return info.param.name; });

}  // namespace

namespace {

// Needs a fixture of its own: an instantiation feeds every test of its fixture, so sharing
// BadInput would run these tests on the invalid curves as well.
class HugeRequests : public ::testing::TestWithParam<CurveCase> {};

// Far queries and absurd prolongations: finite answers or a refusal, quickly.
TEST_P(HugeRequests, AnswerOrRefuse) {
  for (double length : {1e12, 1e300}) {
    for (bool atStart : {true, false}) {
      // Built anew for each length and end, because a successful Extend changes the curve.
      std::unique_ptr<CCurve2d> c = Make(GetParam());
      const CInterval<double> before = c->GetRange();
      if (c->Extend(length, atStart)) {
        EXPECT_TRUE(std::isfinite(c->StartT()) && std::isfinite(c->EndT()));
      } else {
        // Either outcome is accepted, but a refusal must leave the range exactly as it was.
        EXPECT_EQ(c->GetRange(), before);
      }
    }
  }
  std::unique_ptr<CCurve2d> c = Make(GetParam());
  // 1e300 squared overflows a double, while 1e150 squared still fits. The answers are not checked,
  // only that the calls return and that the curve is still valid afterwards.
  for (const CVec2d& p : {CVec2d(1e300, 1e300), CVec2d(-1e150, 3), CVec2d(kNaN, 0)}) (void)c->GetNearestT(p);
  (void)c->ParamAtLength(1e15);
  EXPECT_TRUE(c->IsValid());
}

INSTANTIATE_TEST_SUITE_P(AllKinds, HugeRequests, ::testing::ValuesIn(AllCurveCases()),
                         [](const ::testing::TestParamInfo<CurveCase>& info) { return info.param.name; });

}  // namespace
