// Offsets against Open CASCADE's BRepOffsetAPI_MakeOffset on generated
// shapes where the two agree on the joins: intersection joins at the corners
// of line polygons (our connect option 0), arc joins on loops without corners.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Plane.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "kora/body/occ/PlanarFace.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kernel/topology/TopologyFixtures.h"
#include "kora/offset/Offset.h"

namespace kora {
namespace {

using testing::kPi;

// The area Open CASCADE's offset of the polygon's face encloses (outward
// by a positive distance), summed over its wires; NaN when it fails.
double OcctOffsetArea(const CPolygon& polygon, double outward, GeomAbs_JoinType join) {
  const Handle(Geom_Plane) plane = new Geom_Plane(gp_Pln());
  const std::vector<TopoDS_Face> faces = PolygonFaces(polygon, plane, true);
  if (faces.size() != 1) return NAN;
  BRepOffsetAPI_MakeOffset offset(faces.front(), join);
  offset.Perform(outward);
  if (!offset.IsDone()) return NAN;
  double area = 0;
  for (TopExp_Explorer e(offset.Shape(), TopAbs_WIRE); e.More(); e.Next()) {
    BRepBuilderAPI_MakeFace face(plane, TopoDS::Wire(e.Current()));
    if (!face.IsDone()) return NAN;
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face.Face(), props);
    area += std::fabs(props.Mass());
  }
  return area;
}

struct Ours {
  std::unique_ptr<COffsetCoedgeMap> map;
  CRefPtr<CPolygon> region;
};

Ours Offset(const CPolygon* polygon, double d) {
  CPolygon* out = nullptr;
  Ours r;
  r.map.reset(PolygonOffset(polygon, out, d));
  r.region = out;
  return r;
}

// A convex polygon of 4 to 9 vertices on a circle, no turn sharper than
// 150 degrees (so every mitre is shorter than ten distances).
CPolygon* RandomConvex(std::mt19937& rng) {
  std::uniform_int_distribution<int> count(4, 9);
  std::uniform_real_distribution<double> u(0, 1);
  for (;;) {
    const int n = count(rng);
    std::vector<double> a;
    for (int i = 0; i < n; ++i) a.push_back(2 * kPi * u(rng));
    std::sort(a.begin(), a.end());
    bool ok = true;
    for (int i = 0; i < n; ++i) {
      const double gap = i + 1 < n ? a[i + 1] - a[i] : a[0] + 2 * kPi - a[i];
      ok = ok && gap > 0.2 && gap < 2.4;
    }
    if (!ok) continue;
    std::vector<CVec2d> pts;
    for (double t : a) pts.emplace_back(5 * std::cos(t), 3 * std::sin(t));
    return testing::PolygonOf({new CLoop(pts, true)});
  }
}

// A skyline: columns 1 to 3 wide of heights 2 to 6 on a base, so that its
// corners alternate between convex and reflex.
CPolygon* RandomSkyline(std::mt19937& rng) {
  std::uniform_int_distribution<int> width(1, 3), height(2, 6), count(3, 6);
  std::vector<CVec2d> top;
  double x = 0, last = -1;
  for (int i = count(rng); i > 0; --i) {
    double h = height(rng);
    if (h == last) h += 1;
    top.emplace_back(x, h);
    x += width(rng);
    top.emplace_back(x, h);
    last = h;
  }
  std::vector<CVec2d> pts{{x, 0}};
  for (auto it = top.rbegin(); it != top.rend(); ++it) pts.push_back(*it);
  pts.emplace_back(0, 0);
  return testing::PolygonOf({new CLoop(pts, true)});
}

TEST(OffsetOracle, LinePolygonsMatchIntersectionJoins) {
  std::mt19937 rng(2024);
  int compared = 0;
  for (int k = 0; k < 24; ++k) {
    CRefPtr<CPolygon> p(k % 2 == 0 ? RandomConvex(rng) : RandomSkyline(rng));
    for (double d : {-0.7, -0.2, 0.15, 0.4}) {
      Ours ours = Offset(p, d);
      ASSERT_TRUE(ours.map);
      ASSERT_TRUE(ours.region) << k << " " << d;
      EXPECT_TRUE(ours.region->IsValid(0x101F)) << k << " " << d;
      const double occt = OcctOffsetArea(*p, -d, GeomAbs_Intersection);
      if (std::isnan(occt)) continue;
      EXPECT_NEAR(ours.region->Area(), occt, 1e-9 * occt) << k << " " << d;
      ++compared;
    }
  }
  EXPECT_GT(compared, 80);
}

// A rounded rectangle: lines joined by quarter arcs of radius r, tangent.
CPolygon* RoundedRectangle(double w, double h, double r) {
  CLoop* loop = new CLoop;
  loop->AddCurve(new CLine2d({r, 0}, {w - r, 0}));
  loop->AddCurve(new CArc2d({w - r, r}, {w - r, 0}, {w, r}, 1));
  loop->AddCurve(new CLine2d({w, r}, {w, h - r}));
  loop->AddCurve(new CArc2d({w - r, h - r}, {w, h - r}, {w - r, h}, 1));
  loop->AddCurve(new CLine2d({w - r, h}, {r, h}));
  loop->AddCurve(new CArc2d({r, h - r}, {r, h}, {0, h - r}, 1));
  loop->AddCurve(new CLine2d({0, h - r}, {0, r}));
  loop->AddCurve(new CArc2d({r, r}, {0, r}, {r, 0}, 1));
  return testing::PolygonOf({loop});
}

TEST(OffsetOracle, TangentArcLoopsMatchArcJoinsAndKeepCentres) {
  std::mt19937 rng(77);
  std::uniform_real_distribution<double> size(4, 12), radius(0.5, 1.8), frac(-1.5, 0.9);
  for (int k = 0; k < 12; ++k) {
    const double w = size(rng), h = size(rng), r = radius(rng);
    CRefPtr<CPolygon> p(k % 3 == 0 ? testing::PolygonOf({testing::Slot(w, r)}) : RoundedRectangle(w, h, r));
    const double d = r * frac(rng);
    Ours ours = Offset(p, d);
    ASSERT_TRUE(ours.region) << k;
    EXPECT_TRUE(ours.region->IsValid(0x101F));
    const double occt = OcctOffsetArea(*p, -d, GeomAbs_Arc);
    ASSERT_FALSE(std::isnan(occt)) << k;
    EXPECT_NEAR(ours.region->Area(), occt, 1e-9 * occt) << k << " " << d;
    const CLoop* in = p->GetLoop(0);
    for (int i = 0; i < in->CoedgeCount(); ++i) {
      const auto* arc = dynamic_cast<const CArc2d*>(in->GetCurve(i));
      if (!arc) continue;
      CoedgeIndexStru out;
      ASSERT_TRUE(ours.map->GetCOffsetCoedge(0, i, out));
      const auto* got = dynamic_cast<const CArc2d*>(ours.region->GetLoop(out.loop)->GetCurve(out.coedge));
      ASSERT_NE(got, nullptr);
      EXPECT_EQ(got->Center(), arc->Center());
      EXPECT_NEAR(got->Radius(), arc->Radius() - d, 1e-12);
    }
  }
}

}  // namespace
}  // namespace kora
