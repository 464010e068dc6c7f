/*
 * Prints the volumes of slope bodies built around a star-shaped outline to stderr; it holds no
 * expectations, so the output has to be read by eye. Sections are attached edge by edge through a
 * Pit, and only the last of the three modes goes on to run the builder and measure its bodies.
 */
#include <gtest/gtest.h>
#include "earthwork/EarthworkFixtures.h"
#include "tova/EdgeSlopeSections.h"
#include "kora/topology/Loop.h"
#include "kora/values/Pi.h"
using namespace earthwork_testing;
TEST(Scratch, Star) {
  const int n = 20;
  std::vector<CVec2d> pts;
  // The scaling evens out the star: even points land at radius 34000 and odd ones at 0.5 * 60000 =
  // 30000.
  for (int i = 0; i < n; ++i) { double a = 2 * kora::kPi * i / n, r = i % 2 == 0 ? 1.0 : 0.5; CVec2d p(r * std::cos(a), r * std::sin(a)); p *= p.Length() > 0.75 ? 34000.0 : 60000.0; pts.push_back(p); }
  CRefPtr<CPolygon> outline = new CPolygon; outline->AddLoop(new kora::CLoop(pts, true));
  CRefPtr<CPolygon> ring = new CPolygon;
  ring->AddLoop(kora::testing::Rectangle(-80000, -80000, 80000, 80000));
  // Cloning before the reversal keeps the outline's own loop in its original sense.
  kora::CLoop* hole = outline->GetLoop(0)->Clone(); hole->Reverse(); ring->AddLoop(hole);
  const double clay = std::atan(1 / 1.5);
  for (int mode = 0; mode < 3; ++mode) {
    Pit pit(outline);
    std::vector<TovaEdgeSlopeSection*> s;
    for (int i = 0; i < n; ++i) {
      if (mode == 0) s.push_back(pit.add(i, new TovaEdgeSlopeInnerSlopeSection(false, false, 2000, 6000, clay)));
      if (mode == 2) s.push_back(pit.add(i, new TovaEdgeSlopeInnerSlopeSection(false, false, 2000, 6000, clay)));
      if (mode >= 1) s.push_back(pit.add(i, new TovaEdgeSlopeOuterSlopeSection(true, 3000, clay, ring, 1500, 0, 1500, 0, 1500, 0)));
    }
    // Modes 0 and 1 end here, with their sections added but never run.
    fprintf(stderr, "mode %d\n", mode); if (mode < 2) continue;
    TovaEdgeSlopeBuilder::RunStats st; pit.builder.setRunStats(&st);
    CRefPtr<CBody> body = pit.run();
    for (size_t i = 0; i < s.size(); ++i) { auto b = s[i]->createBody(true); fprintf(stderr, "  %d %s %g\n", i, b ? "ok" : "NULL", b ? b->Volume() / 1e9 : 0); }
    fprintf(stderr, " total %g valid %d\n", body ? body->Volume() / 1e9 : 0, body ? body->IsValid() : 0);
  }
}
