#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/topology/Loop.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Pi.h"

namespace kora::test {

// A vertex of a fixture loop: the edge leaving it is a line (bulge 0) or an
// arc whose middle lies bulge to the right of the chord (negative: left).
struct V {
  double x, y;
  double bulge = 0;
};

inline CCurve2d* Edge(const CVec2d& a, const CVec2d& b, double bulge) {
  if (bulge == 0) return new CLine2d(a, b);
  const double half = 0.5 * a.Distance(b);
  const double r = (half * half + bulge * bulge) / (2 * std::fabs(bulge));
  const CVec2d mid = (a + b) * 0.5;
  const CVec2d left = (b - a).Normalized().Perp();
  // The centre lies across the chord from the bulge, or on its side past a half turn.
  const CVec2d centre = mid + left * (bulge > 0 ? (r - std::fabs(bulge)) : -(r - std::fabs(bulge)));
  return new CArc2d(centre, a, b, bulge > 0 ? 1 : -1);
}

inline CLoop* Loop(const std::vector<V>& vs) {
  CLoop* loop = new CLoop;
  for (size_t i = 0; i < vs.size(); ++i) {
    const V& a = vs[i];
    const V& b = vs[(i + 1) % vs.size()];
    loop->AddCurve(Edge({a.x, a.y}, {b.x, b.y}, a.bulge));
  }
  return loop;
}

inline CLoop* Rect(double x0, double y0, double x1, double y1) {
  return Loop({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}
inline CLoop* Hole(CLoop* loop) {
  loop->Reverse();
  return loop;
}
// A circle of two counter-clockwise arcs.
inline CLoop* Circle(double cx, double cy, double r) {
  CLoop* loop = new CLoop;
  loop->AddCurve(new CArc2d(CVec2d(cx, cy), r, 0, kPi, 1));
  loop->AddCurve(new CArc2d(CVec2d(cx, cy), r, kPi, 2 * kPi, 1));
  return loop;
}

inline CRefPtr<CPolygon> Region(std::initializer_list<CLoop*> loops) {
  CRefPtr<CPolygon> p = new CPolygon;
  for (CLoop* l : loops) p->AddLoop(l);
  return p;
}

// Centres and radii of the arcs of some polygons.
inline std::vector<std::pair<CVec2d, double>> Circles(std::initializer_list<const CPolygon*> polygons) {
  std::vector<std::pair<CVec2d, double>> out;
  for (const CPolygon* p : polygons)
    for (int i = 0; p && i < p->LoopCount(); ++i)
      for (int j = 0; j < p->GetLoop(i)->CoedgeCount(); ++j)
        if (auto* a = dynamic_cast<const CArc2d*>(p->GetLoop(i)->GetCurve(j))) out.emplace_back(a->Center(), a->Radius());
  return out;
}

// What a region operation's result must be: valid, oriented, nested, of the
// area expected, and with arcs only on the input circles.
// A region that touches itself at a point fails only the contact check.
inline void ExpectRegion(const CPolygon* result, double area, const std::vector<std::pair<CVec2d, double>>& circles,
                         bool touching = false, double relative = 1e-9) {
  if (area == 0) {
    EXPECT_EQ(result, nullptr);
    return;
  }
  ASSERT_NE(result, nullptr);
  EXPECT_NEAR(result->Area(), area, relative * std::fabs(area) + 1e-12);
  const unsigned failed = result->FailedChecks(CPolygon::kStandardChecks);
  EXPECT_EQ(touching ? failed & ~unsigned(CPolygon::kCheckSelfContact) : failed, 0u);
  EXPECT_EQ(result->GetLoop(0)->ClockSign(), 1);
  for (int i = 0; i < result->LoopCount(); ++i)
    for (int j = 0; j < result->GetLoop(i)->CoedgeCount(); ++j) {
      const CCurve2d* c = result->GetLoop(i)->GetCurve(j);
      EXPECT_TRUE(c->Type() == CCurve2d::kLine || c->Type() == CCurve2d::kArc);
      if (auto* a = dynamic_cast<const CArc2d*>(c)) {
        bool found = false;
        for (const auto& k : circles)
          found = found || (a->Center().Distance(k.first) <= 1e-9 && std::fabs(a->Radius() - k.second) <= 1e-9);
        EXPECT_TRUE(found) << "arc off the input circles";
      }
    }
}

// A case's name as a test name: letters and digits, the rest as '_'.
struct CaseName {
  template <class Info>
  std::string operator()(const Info& info) const {
    std::string name = info.param.name;
    for (char& ch : name)
      if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
  }
};

}  // namespace kora::test
