#pragma once
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "kora/curves/Arc2d.h"
#include "kora/curves/Curve2d.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/curves/Line2d.h"
#include "kora/curves/NurbsCurve2d.h"
#include "kora/values/Pi.h"

namespace kora {
namespace testing {

using kora::kPi;

// One curve of each kind and shape the laws must hold for.
struct CurveCase {
  std::string name;
  std::function<CCurve2d*()> make;
  // Whether the parameter is the arc length.
  bool lengthParameter;
};

// A rational cubic with an uneven knot vector and gentle bends.
inline CNurbsCurve2d* MakeSpline() {
  return new CNurbsCurve2d(3, {0, 0, 0, 0, 1, 2.5, 4, 4, 4, 4}, {1, 1.5, 0.8, 1, 1.2, 1},
                           {{0, 0}, {2, 1.5}, {4, 1.8}, {6, 0.5}, {8, 1}, {10, 2.5}});
}

inline std::vector<CurveCase> AllCurveCases() {
  return {
      {"Line", [] { return new CLine2d({1, 2}, {4, -2}); }, true},
      {"ArcCcw", [] { return new CArc2d({1, 1}, 2.0, 0.3, 1.9, 1); }, true},
      {"ArcCw", [] { return new CArc2d({-1, 0}, 3.0, 2.0, -0.5, -1); }, true},
      {"ArcMajor", [] { return new CArc2d({0, 0}, {2, 0}, {0, 2}, -1); }, true},
      {"Circle", [] { return new CArc2d({0.5, -0.5}, 1.5, 1.0, 1.0, 1); }, true},
      {"EllipseArc", [] { return new CEllipse2d({1, -1}, {1, 1}, 3.0, 1.5, 0.2, 2.5); }, false},
      {"EllipseClockwise",
       [] {
         auto* e = new CEllipse2d({0, 0}, {0, 1}, 1.0, 2.0, -1.0, 1.0);
         e->Reverse();
         return e;
       },
       false},
      {"Spline", [] { return MakeSpline(); }, false},
  };
}

inline void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }

inline std::vector<CurveCase> LengthParameterCases() {
  std::vector<CurveCase> cases;
  for (const CurveCase& c : AllCurveCases())
    if (c.lengthParameter) cases.push_back(c);
  return cases;
}

inline std::unique_ptr<CCurve2d> Make(const CurveCase& c) { return std::unique_ptr<CCurve2d>(c.make()); }

// Sum of chords over n pieces between two parameters.
inline double PolylineLength(const CCurve2d& c, double t0, double t1, int n = 20000) {
  double sum = 0;
  CVec2d prev = c.GetPoint(t0);
  for (int i = 1; i <= n; ++i) {
    const CVec2d p = c.GetPoint(t0 + (t1 - t0) * i / n);
    sum += p.Distance(prev);
    prev = p;
  }
  return sum;
}

}  // namespace testing
}  // namespace kora
