#pragma once
// A realistic foundation pit for the edge slope builder, shared by the
// example program and the command-line tool: a 60 m × 40 m pit, 6 m deep,
// with a rounded north side and a re-entrant corner at the south-east
// (a core block left out), benched slopes, working space dug beside the
// core, a shored edge, an access ramp cut into the east slope and a soil
// island left in the middle. The site falls away to the south and west:
// the pit sits in a filled platform whose embankment runs along those two
// sides and round the south-west corner. Millimetres.
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "kora/body/Body.h"
#include "kora/body/ExtrudedBody.h"
#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/topology/Loop.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Pi.h"
#include "tova/EdgeSlopeBuilder.h"
#include "tova/EdgeSlopeSections.h"

namespace tova_examples {

struct FoundationPitResult {
  // The soil that stays: slopes, berms, the island and the platform's
  // embankment outside the pit (new, held here); null on failure.
  kora::CRefPtr<kora::CBody> body;
  // The pit outline extruded over the depth: what would go with vertical sides.
  double envelopeVolume = 0;
  // The embankment's part of the body, all of it outside the envelope.
  double embankmentVolume = 0;
  double seconds = 0;
};

inline kora::CRefPtr<kora::CPolygon> foundationPitOutline() {
  kora::CRefPtr<kora::CPolygon> outline = new kora::CPolygon;
  kora::CLoop* loop = outline->NewLoop();
  loop->AddCurve(new kora::CLine2d({0, 0}, {45000, 0}));
  loop->AddCurve(new kora::CLine2d({45000, 0}, {45000, 10000}));
  loop->AddCurve(new kora::CLine2d({45000, 10000}, {60000, 10000}));
  loop->AddCurve(new kora::CLine2d({60000, 10000}, {60000, 40000}));
  // The rounded north side, along a curved façade: 8 m of bulge over 60 m.
  loop->AddCurve(new kora::CArc2d(kora::CVec2d(60000, 40000), kora::CVec2d(30000, 48000), kora::CVec2d(0, 40000)));
  loop->AddCurve(new kora::CLine2d({0, 40000}, {0, 0}));
  return outline;
}

inline kora::CRefPtr<kora::CPolygon> rectangle(double x0, double y0, double x1, double y1) {
  kora::CRefPtr<kora::CPolygon> p = new kora::CPolygon;
  p->AddLoop(new kora::CLoop(std::vector<kora::CVec2d>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, true));
  return p;
}

struct FoundationPitOptions {
  // The platform's embankment outside the pit (its outer slopes and their corner body).
  bool embankment = true;
  // Run stats of the builder are added to these when given.
  TovaEdgeSlopeBuilder::RunStats* stats = nullptr;
};

inline FoundationPitResult buildFoundationPit(const FoundationPitOptions& options = {}) {
  const double depth = 6000;
  const double clay = std::atan(1 / 1.5), sand = std::atan(1 / 1.0);
  FoundationPitResult result;
  const auto start = std::chrono::steady_clock::now();

  kora::CRefPtr<kora::CPolygon> outline = foundationPitOutline();
  // The island: 16 m × 10 m of soil left standing in the middle of the pit.
  kora::CCoord3d islandFrame;
  islandFrame.O = kora::CVec3d(0, 0, -depth);
  kora::CRefPtr<kora::CBody> island =
      new kora::CExtrudedBody(islandFrame, depth, rectangle(20000, 18000, 36000, 28000), true);

  std::vector<std::unique_ptr<TovaEdgeSlopeSection>> owned;
  TovaEdgeSlopeBuilder::SectionInfos sections(1, std::vector<std::vector<TovaEdgeSlopeSection*>>(6));
  auto put = [&](int coedge, TovaEdgeSlopeSection* section) {
    owned.emplace_back(section);
    sections[0][coedge].push_back(section);
  };
  // Benched slopes (a 2 m berm at the pit bottom, then 1 : 1.5 in clay) on the long sides and the arc.
  put(0, new TovaEdgeSlopeInnerSlopeSection(false, true, 2000, depth, clay));
  put(4, new TovaEdgeSlopeInnerSlopeSection(false, false, 2000, depth, clay));
  put(5, new TovaEdgeSlopeInnerSlopeSection(false, false, 2000, depth, clay));
  // Round the core block: 1 m of working space dug out beside its west face (an extension, its own
  // face at 1 : 1 in sand), and a shored face (0.6 m pile wall) along its north side.
  put(1, new TovaEdgeSlopeExtendSection(false, 1000, sand, rectangle(45000, 0, 46000, 10000), 0, 0));
  put(2, new TovaEdgeSlopeInnerSlopeSection(false, true, 600, depth, kora::kHalfPi));
  // The east side: a 1 : 1.5 slope with a 2 m berm, and a 5 m access ramp cut into it.
  put(3, new TovaEdgeSlopeInnerSlopeSection(false, false, 2000, depth, clay));
  put(3, new TovaEdgeSlopeSubSection(rectangle(2500, -depth - 500, 7500, 500), nullptr, nullptr, true, false, true,
                                     false));
  // The platform's embankment: a 3 m crest (the site road), then 1 : 1.5 down 1.5 m to the natural ground,
  // each side in its own strip; a corner body joins them round the south-west corner.
  const double crest = 3000, fill = 1500;
  std::vector<TovaEdgeSlopeOuterSlopeSection*> embankment;
  const std::vector<std::pair<int, kora::CRefPtr<kora::CPolygon>>> sides = {
      {0, rectangle(0, -20000, 45000, 0)}, {5, rectangle(-20000, 0, 0, 40000)}};
  if (options.embankment) {
    for (const auto& [coedge, strip] : sides) {
      auto* slope = new TovaEdgeSlopeOuterSlopeSection(true, crest, clay, strip, fill, 0, fill, 0, fill, 0);
      put(coedge, slope);
      embankment.push_back(slope);
    }
  }

  TovaEdgeSlopeBuilder builder;
  builder.setRunStats(options.stats);
  TovaEdgeSlopeBuilder::ShapeParam param;
  param.outline = outline;
  param.baseBody = island;
  result.body = builder.createBody(&param, &sections);
  result.envelopeVolume = outline->Area() * depth;
  for (auto* slope : embankment)
    if (kora::CRefPtr<kora::CBody> part = slope->createBody(true)) result.embankmentVolume += part->Volume();
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

}  // namespace tova_examples
