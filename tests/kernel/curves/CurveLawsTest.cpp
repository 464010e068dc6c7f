/*
 * Holds lines, arcs, ellipses and a spline to the same laws. The fixture builds one curve from the
 * case it is given, and each law probes it at fractions of its range, against sampling, numeric
 * integration or another method of the same curve. Each test gets a fresh curve, so a law may cut,
 * extend or re-range it without touching the next. The last test needs no fixture and sums area
 * and centroid terms round closed chains.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CurveFixtures.h"
#include "support/ExpectPoint.h"
#include "kora/values/Matrix4.h"

using namespace kora;
using namespace kora::testing;

namespace {

// Distance from p to the curve within its range, by dense sampling.
double SampledDistance(const CCurve2d& c, const CVec2d& p) {
  // The result can exceed the true distance, since the nearest point may fall between two samples.
  // A circle 9.42 long has steps of 0.0024, so callers need a tolerance far wider than rounding.
  double best = 1e300;
  const int n = 4000;
  for (int i = 0; i <= n; ++i) best = std::min(best, c.GetPoint(c.StartT() + c.GetRange().Length() * i / n).Distance(p));
  return best;
}

class CurveLaws : public ::testing::TestWithParam<CurveCase> {
 protected:
  // GetParam already works here because the framework sets the parameter before it constructs the
  // fixture.
  std::unique_ptr<CCurve2d> curve = Make(GetParam());
  // Reads the range at the time of the call: after SetRange, Extend or Subdivide the same fraction
  // names another point.
  double At(double fraction) const { return curve->StartT() + curve->GetRange().Length() * fraction; }
};

TEST_P(CurveLaws, IsValidAndLengthMatchesPolyline) {
  ASSERT_TRUE(curve->IsValid());
  // Chords fall slightly short of a bent curve: on the circle of radius 1.5, 20000 of them lose
  // about 4e-8, well inside 1e-6.
  EXPECT_NEAR(curve->Length(), PolylineLength(*curve, curve->StartT(), curve->EndT()), 1e-6);
  EXPECT_NEAR(curve->Length(At(0.2), At(0.7)), curve->Length(At(0.7), At(0.2)), 1e-12);
  EXPECT_NEAR(curve->Length(At(0.1), At(0.4)) + curve->Length(At(0.4), At(0.9)), curve->Length(At(0.1), At(0.9)), 1e-9);
}

TEST_P(CurveLaws, NearestParameterOfPointsOnAndOffTheCurve) {
  for (double f : {0.0, 0.13, 0.5, 0.87, 1.0}) {
    const double t = At(f);
    const CVec2d p = curve->GetPoint(t);
    ExpectSamePoint(curve->GetPerpPt(p), p);
    // On a closed curve both ends are one point, so either parameter would be right; the ends are
    // compared as points only.
    if (f > 0 && f < 1) {
      EXPECT_NEAR(curve->GetNearestT(p), t, 1e-7);
    }
    // Off the curve, on its normal, nearer than the centre of curvature.
    const CVec2d normal = curve->GetFirstDer(t).Normalized().Perp();
    // The tightest of the ellipses bends at radius 1² / 2 = 0.5, so 0.05 to either side keeps p
    // the nearest point.
    for (double d : {0.05, -0.05}) {
      const CVec2d q = p + normal * d;
      const double u = curve->GetNearestT(q);
      const CVec2d foot = curve->GetPoint(u);
      EXPECT_NEAR((q - foot).Dot(curve->GetFirstDer(u).Normalized()), 0.0, 1e-7);
      ExpectSamePoint(foot, p, 1e-7);
      CVec2d checked(0, 0);
      ASSERT_TRUE(curve->GetPerpPt(q, checked, g_DistEpsilon));
      ExpectSamePoint(checked, p, 1e-7);
    }
  }
}

TEST_P(CurveLaws, LengthAtPointIsSignedFromTheStart) {
  EXPECT_NEAR(curve->LengthAtPoint(curve->GetPoint(At(0.5))), curve->Length(curve->StartT(), At(0.5)), 1e-7);
  if (!curve->IsClosed()) {
    // Splines answer within their range; the other carriers go on.
    const CVec2d before = curve->StartPoint() - curve->StartVt() * 0.01;
    if (curve->Type() == CCurve2d::kNurbs) {
      // The nearest point is held at the start of the range, so the length is exactly zero.
      EXPECT_EQ(curve->LengthAtPoint(before), 0);
    } else {
      // The point is on the tangent, not on a bent curve, so its foot is only nearly 0.01 back.
      EXPECT_NEAR(curve->LengthAtPoint(before), -0.01, 1e-4);
    }
  }
}

TEST_P(CurveLaws, BoxHoldsTheCurveTightly) {
  const CBox2d box = curve->Box();
  // Must start out empty: a box that began at the origin would fail the Line case, whose x runs
  // from 1 to 4.
  CBox2d sampled;
  for (int i = 0; i <= 2000; ++i) {
    const CVec2d p = curve->GetPoint(At(i / 2000.0));
    EXPECT_TRUE(box.Contains(p, 1e-9));
    sampled.Extend(p);
  }
  // The sampled box can only be too small, so these bounds catch a loose box, such as a whole
  // circle's given for part of it.
  EXPECT_NEAR(box.min.x, sampled.min.x, 1e-4);
  EXPECT_NEAR(box.min.y, sampled.min.y, 1e-4);
  EXPECT_NEAR(box.max.x, sampled.max.x, 1e-4);
  EXPECT_NEAR(box.max.y, sampled.max.y, 1e-4);
}

TEST_P(CurveLaws, SubdivideSplitsIntoMeetingParts) {
  // Taken first, because a successful Subdivide shortens the curve itself to the part before the
  // cut and returns the rest as a new curve the caller owns.
  const CVec2d start = curve->StartPoint(), end = curve->EndPoint();
  const double length = curve->Length();
  EXPECT_EQ(curve->Subdivide(curve->StartT()), nullptr);
  EXPECT_EQ(curve->Subdivide(curve->EndT()), nullptr);
  EXPECT_EQ(curve->Subdivide(curve->EndT() + 1), nullptr);
  std::unique_ptr<CCurve2d> after(curve->Subdivide(At(0.4)));
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->Type(), curve->Type());
  EXPECT_NEAR(curve->Length() + after->Length(), length, 1e-9);
  ExpectSamePoint(curve->StartPoint(), start);
  ExpectSamePoint(curve->EndPoint(), after->StartPoint());
  ExpectSamePoint(after->EndPoint(), end);
}

TEST_P(CurveLaws, ReverseKeepsThePointSetAndSwapsTheEnds) {
  std::unique_ptr<CCurve2d> reversed(curve->Clone());
  reversed->Reverse();
  ASSERT_TRUE(reversed->IsValid());
  ExpectSamePoint(reversed->StartPoint(), curve->EndPoint());
  ExpectSamePoint(reversed->EndPoint(), curve->StartPoint());
  ExpectSamePoint(reversed->StartVt(), -curve->EndVt());
  EXPECT_NEAR(reversed->Length(), curve->Length(), 1e-9);
  // Curvature is signed by the side the curve turns to, and running backwards swaps left and
  // right.
  EXPECT_NEAR(reversed->StartCurvature(), -curve->EndCurvature(), 1e-9);
  for (double f : {0.3, 0.6}) EXPECT_LT(SampledDistance(*reversed, curve->GetPoint(At(f))), 1e-3);
}

TEST_P(CurveLaws, SetRangeRestrictsAndRefusesBadRanges) {
  const CInterval<double> sub{At(0.2), At(0.6)};
  const CVec2d p = curve->GetPoint(sub.lo);
  ASSERT_TRUE(curve->SetRange(sub));
  ExpectSamePoint(curve->StartPoint(), p);
  EXPECT_EQ(curve->GetRange(), sub);
  // A NaN bound compares false with everything, so a plain test for lo above hi would let it
  // through.
  for (const CInterval<double>& bad : {CInterval<double>{sub.hi, sub.lo}, CInterval<double>{NAN, sub.hi},
                                       CInterval<double>{sub.lo, INFINITY}}) {
    EXPECT_FALSE(curve->SetRange(bad));
    EXPECT_EQ(curve->GetRange(), sub);
  }
}

TEST_P(CurveLaws, ExtendByLengthAtEitherEnd) {
  if (curve->IsClosed()) {
    EXPECT_FALSE(curve->Extend(0.1, true));
    return;
  }
  const double length = curve->Length();
  const CVec2d start = curve->StartPoint(), end = curve->EndPoint();
  // True extends before the start, false after the end. ArcCw, 2.5 radians at radius 3, grows from
  // 7.5 to 7.75 and then to 8.25.
  ASSERT_TRUE(curve->Extend(0.25, true));
  EXPECT_NEAR(curve->Length(), length + 0.25, 1e-7);
  ExpectSamePoint(curve->EndPoint(), end);
  EXPECT_NEAR(curve->LengthAtPoint(start), 0.25, 1e-6);
  ASSERT_TRUE(curve->Extend(0.5, false));
  EXPECT_NEAR(curve->Length(), length + 0.75, 1e-7);

  std::unique_ptr<CCurve2d> piece(curve->GenExtension(0.3, false));
  ASSERT_NE(piece, nullptr);
  EXPECT_NEAR(piece->Length(), 0.3, 1e-7);
  ExpectSamePoint(piece->StartPoint(), curve->EndPoint());
  EXPECT_EQ(curve->GenExtension(-1, true), nullptr);
}

TEST_P(CurveLaws, SimilaritiesKeepLengthsAndMapPoints) {
  const CVec2d mid = curve->GetPoint(At(0.5));
  const double length = curve->Length();
  // The plane holds the line y = x and the z axis, so the mirror swaps x and y.
  const CMatrix4d mirror = CMatrix4d::Reflection(CCoord3d({0, 0, 0}, {1, 1, 0}, {0, 0, 1}));
  const CMatrix4d maps[] = {CMatrix4d::Translation({3, -4, 0}), CMatrix4d::Rotation({0, 0, 1}, {1, 2, 0}, 0.7),
                            mirror};
  for (const CMatrix4d& m : maps) {
    std::unique_ptr<CCurve2d> image(curve->Clone());
    ASSERT_TRUE(image->Transform(m));
    EXPECT_NEAR(image->Length(), length, 1e-9);
    ExpectSamePoint(image->StartPoint(), m.TransformPoint(curve->StartPoint()));
    ExpectSamePoint(image->EndPoint(), m.TransformPoint(curve->EndPoint()));
    EXPECT_LT(SampledDistance(*image, m.TransformPoint(mid)), 1e-3);
    const bool reflects = m.LinearDeterminant() < 0;
    // Compared at half the length, which these maps keep, so the image need not share the
    // original's parameters. A reflection turns left bends into right ones, hence the sign.
    EXPECT_NEAR(image->GetCurvature(image->ParamAtLength(length / 2)),
                (reflects ? -1 : 1) * curve->GetCurvature(curve->ParamAtLength(length / 2)), 1e-7);
  }
  std::unique_ptr<CCurve2d> moved(curve->Clone());
  ASSERT_TRUE(moved->Move({1, 1}));
  ExpectSamePoint(moved->StartPoint(), curve->StartPoint() + CVec2d(1, 1));
  // A half turn about (1, 1) takes p to (2, 2) - p: the line's start (1, 2) moves to (2, 3) and
  // then turns to (0, -1).
  ASSERT_TRUE(moved->Rotate({1, 1}, kPi));
  ExpectSamePoint(moved->StartPoint(), CVec2d(1, 1) * 2.0 - (curve->StartPoint() + CVec2d(1, 1)));
}

// Arcs cannot take a shear; every other kind maps onto the image.
TEST_P(CurveLaws, ShearsMapOntoTheImageOrAreRefused) {
  // Maps x to x + 0.6y + 2 and keeps y, so (1, 2) goes to (4.2, 2).
  CMatrix4d shear;
  shear.m[1][0] = 0.6;
  shear.m[3][0] = 2;
  std::unique_ptr<CCurve2d> image(curve->Clone());
  if (curve->Type() == CCurve2d::kArc) {
    EXPECT_FALSE(image->Transform(shear));
    EXPECT_EQ(image->GetRange(), curve->GetRange());
    return;
  }
  // The area comparison further down takes off the triangle from the origin to the two ends,
  // leaving the area between curve and chord. AreaTerm alone depends on where the origin lies, so
  // the shift by 2 could change it.
  ASSERT_TRUE(image->Transform(shear));
  ASSERT_TRUE(image->IsValid());
  ExpectSamePoint(image->StartPoint(), shear.TransformPoint(curve->StartPoint()));
  ExpectSamePoint(image->EndPoint(), shear.TransformPoint(curve->EndPoint()));
  for (double f : {0.25, 0.5, 0.75}) EXPECT_LT(SampledDistance(*image, shear.TransformPoint(curve->GetPoint(At(f)))), 1e-2);
  // Shears keep areas.
  EXPECT_NEAR(image->AreaTerm() - image->StartPoint().Cross(image->EndPoint()) / 2,
              curve->AreaTerm() - curve->StartPoint().Cross(curve->EndPoint()) / 2, 1e-9);
  EXPECT_FALSE(image->Transform(CMatrix4d::Scaling(0)));
}

TEST_P(CurveLaws, AreaTermAgreesWithNumericIntegration) {
  // The qualified call skips virtual dispatch, so the base class's integration is set against the
  // override of the curve's own kind.
  EXPECT_NEAR(curve->AreaTerm(), curve->CCurve2d::AreaTerm(), 1e-9);
  const CVec2d c = curve->CentroidTerm(), numeric = curve->CCurve2d::CentroidTerm();
  ExpectSamePoint(c, numeric);
}

// The case name becomes part of the test name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(AllKinds, CurveLaws, ::testing::ValuesIn(AllCurveCases()),
                         [](const ::testing::TestParamInfo<CurveCase>& info) { return info.param.name; });

using LengthParameter = CurveLaws;

TEST_P(LengthParameter, LengthIsTheParameterDistance) {
  for (double f : {0.0, 0.25, 0.5, 1.0}) {
    const double s = curve->Length() * f;
    EXPECT_NEAR(curve->Length(curve->StartT(), curve->StartT() + s), s, 1e-12);
    ExpectSamePoint(curve->PointAtLength(s), curve->GetPoint(curve->StartT() + s));
    EXPECT_NEAR(curve->GetFirstDer(At(f)).Length(), 1.0, 1e-12);
  }
}

// The framework pairs tests with instantiations by suite name, so the alias keeps the laws above
// from running again here.
INSTANTIATE_TEST_SUITE_P(LinesAndArcs, LengthParameter, ::testing::ValuesIn(LengthParameterCases()),
                         [](const ::testing::TestParamInfo<CurveCase>& info) { return info.param.name; });

// Closed chains whose AreaTerm and CentroidTerm sums give known regions.
TEST(CurveAreaTerm, ClosedChainsGiveTheirArea) {
  struct Chain {
    const char* name;
    // Shared pointers, because an initializer list copies its elements and unique pointers cannot
    // be copied.
    std::vector<std::shared_ptr<CCurve2d>> curves;
    double area;
    CVec2d centroid;
  };
  const double r = 2;
  // Single terms depend on the origin; only the closed sum is the area. The unit square's sides
  // give -1, 1.5, 1.5 and -1, which add up to 1.
  const std::vector<Chain> chains = {
      {"circle", {std::make_shared<CArc2d>(CVec2d(1, 1), r, 0.4, 0.4, 1)}, kPi * r * r, {1, 1}},
      {"clockwise circle", {std::make_shared<CArc2d>(CVec2d(1, 1), r, 0.4, 0.4, -1)}, -kPi * r * r, {1, 1}},
      {"unit square",
       {std::make_shared<CLine2d>(CVec2d(2, 2), CVec2d(3, 2)), std::make_shared<CLine2d>(CVec2d(3, 2), CVec2d(3, 3)),
        std::make_shared<CLine2d>(CVec2d(3, 3), CVec2d(2, 3)), std::make_shared<CLine2d>(CVec2d(2, 3), CVec2d(2, 2))},
       1,
       {2.5, 2.5}},
      {"half disc",
       {std::make_shared<CArc2d>(CVec2d(0, 5), r, 0.0, kPi, 1), std::make_shared<CLine2d>(CVec2d(-r, 5), CVec2d(r, 5))},
       kPi * r * r / 2,
       {0, 5 + 4 * r / (3 * kPi)}},
      {"ellipse", {std::make_shared<CEllipse2d>(CVec2d(-1, 2), CVec2d(1, 2), 3.0, 1.25, 0.0, 0.0)}, kPi * 3 * 1.25,
       {-1, 2}},
  };
  for (const Chain& chain : chains) {
    double area = 0;
    CVec2d moment;
    for (const auto& c : chain.curves) {
      area += c->AreaTerm();
      moment += c->CentroidTerm();
    }
    EXPECT_NEAR(area, chain.area, 1e-9) << chain.name;
    // Dividing by the signed area cancels the direction: the clockwise circle has area and moments
    // of -4π, which still gives (1, 1).
    ExpectSamePoint(moment / area, chain.centroid);
  }
}

}  // namespace
