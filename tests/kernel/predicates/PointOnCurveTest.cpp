/*
 * Walks a signed arc length along a curve from a starting parameter, then checks the parameter
 * reached by measuring the length back. The walks cover a line, an arc, an ellipse and a rational
 * spline, forwards, backwards and past the ends. Separate tests pin exact positions on extended
 * lines and arcs, and the error codes for bad input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/curves/Line2d.h"
#include "kora/curves/NurbsCurve2d.h"
#include "kora/predicates/PointOnCurve.h"
#include "kora/values/Pi.h"

using namespace kora;

namespace {
using kora::kPi;

// Length is asked for with its bounds in rising order, and the sign is put back afterwards, so
// that a backward walk compares with the negative length that was requested.
double SignedLength(const CCurve2d& c, double from, double to) {
  return to >= from ? c.Length(from, to) : -c.Length(to, from);
}
}  // namespace

// Walking a length and measuring it back gives the length, from any start,
// both ways, and beyond the curve's ends.
TEST(PointOnCurve, WalksMeasureBack) {
  struct Kind {
    std::string name;
    std::function<CCurve2d*()> make;
  };
  const Kind kinds[] = {
      {"line", [] { return new CLine2d({1, 1}, {4, 5}); }},
      {"clockwise arc", [] { return new CArc2d({0, 0}, 2, kPi, 0, -1); }},
      {"ellipse arc", [] { return new CEllipse2d({1, 0}, {1, 1}, 3, 1, 0.3, 2.0); }},
      {"rational spline", [] {
         return new CNurbsCurve2d(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}, {1, 2, 0.5, 1, 1},
                                  {{0, 0}, {1, 2}, {2, -1}, {3, 1}, {4, 0}});
       }},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    CRefPtr<CCurve2d> c(k.make());
    const double len = c->Length(), lo = c->StartT(), hi = c->EndT();
    const CPointOnCurve walker(c.get());
    for (double start : {lo, 0.5 * (lo + hi), hi})
      for (double part : {0.0, 0.3, -0.3, 1.0, 1.2, -0.2}) {
        SCOPED_TRACE(testing::Message() << start << " " << part);
        // NAN makes the comparison below fail if the walker reports success without writing t.
        double t = NAN;
        ASSERT_EQ(walker.PointAtLength(start, part * len, t, 1e-6), CPointOnCurve::kOk);
        EXPECT_NEAR(SignedLength(*c, start, t), part * len, 1e-6);
      }
  }
}

TEST(PointOnCurve, LinesAndArcsAreExactOnTheirCarriers) {
  // The quarter circle is pi/2 long, so walking pi from its start goes on for another quarter
  // beyond its end and arrives at (-1, 0).
  CArc2d arc({0, 0}, 1, 0, kPi / 2);
  double t = 0;
  ASSERT_EQ(CPointOnCurve(&arc).PointAtLength(arc.StartT(), kPi, t), 0);
  EXPECT_LT(arc.GetPoint(t).Distance({-1, 0}), 1e-12);
  CLine2d line({0, 0}, {1, 0});
  ASSERT_EQ(CPointOnCurve(&line).PointAtLength(line.StartT(), -2, t), 0);
  EXPECT_EQ(line.GetPoint(t), CVec2d(-2, 0));
}

TEST(PointOnCurve, BadInputFailsAndLeavesT) {
  CLine2d line({0, 0}, {1, 0});
  // Both ends coincide, and a line without length is reported like a missing curve.
  CLine2d point({1, 1}, {1, 1});
  CEllipse2d ellipse({0, 0}, {1, 0}, 2, 1, 0, 1);
  // A marker value: after the five failing calls it must still be there.
  double t = 42;
  EXPECT_EQ(CPointOnCurve(nullptr).PointAtLength(0, 1, t), CPointOnCurve::kNoCurve);
  EXPECT_EQ(CPointOnCurve(&point).PointAtLength(0, 1, t), CPointOnCurve::kNoCurve);
  EXPECT_EQ(CPointOnCurve(&line).PointAtLength(NAN, 1, t), CPointOnCurve::kBadInput);
  EXPECT_EQ(CPointOnCurve(&line).PointAtLength(0, INFINITY, t), CPointOnCurve::kBadInput);
  EXPECT_EQ(CPointOnCurve(&ellipse).PointAtLength(0, 1, t, NAN), CPointOnCurve::kBadInput);
  EXPECT_EQ(t, 42);
}
