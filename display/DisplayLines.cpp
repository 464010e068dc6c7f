// Lines the display draws that the kernel does not mesh: the silhouettes of
// extruded curved faces and direction arrows.
#include <algorithm>
#include <cmath>

#include "display/DisplaySections.h"
#include "kora/body/ExtrudedBody.h"
#include "kora/topology/Polygon.h"
#include "tova/DisplayData.h"

using kora::CVec2d;
using kora::CVec3d;
using kora::CVec3f;

namespace tova::detail {

// Adds lines that run along the extrusion at fixed places on each curved edge of the base, with a
// point pair for each line. Bodies that are not extrusions add nothing.
void appendSilhouetteLines(const kora::CBody* body, std::vector<CVec3f>& lines, std::vector<unsigned>* indices) {
  // A body whose data could not follow a transform is no longer an extrusion.
  if (!body || body->Type() != kora::CBody::kExtrudedBody) return;
  const auto* extruded = dynamic_cast<const kora::CExtrudedBody*>(body);
  const kora::CPolygon* base = extruded ? extruded->BasePolygon() : nullptr;
  if (!base) return;
  const kora::CCoord3d& frame = extruded->BaseFrame();
  const CVec3d rise = extruded->ExtrusionVector() * extruded->ExtrusionLength();
  auto addSegment = [&](const CVec2d& p) {
    const CVec3d foot = frame.O + frame.X * p.x + frame.Y * p.y;
    // Taken before the points are pushed, so the indices name the pair about to be added: with 10
    // points present they are 10 and 11.
    if (indices) indices->insert(indices->end(), {unsigned(lines.size()), unsigned(lines.size() + 1)});
    lines.push_back(CVec3f(foot));
    lines.push_back(CVec3f(foot + rise));
  };
  for (int l = 0; l < base->LoopCount(); ++l) {
    const kora::CLoop* loop = base->GetLoop(l);
    for (int c = 0; c < loop->CoedgeCount(); ++c) {
      const kora::CCurve2d* curve = loop->GetCurve(c);
      if (!curve || curve->Type() == kora::CCurve2d::kLine) continue;
      const double start = curve->StartT(), end = curve->EndT();
      // For parameters 0 to 4 an open curve gets one line at 2. A closed one, such as a full
      // circle, gets two more at 1 and 3.
      addSegment(curve->GetPoint((start + end) / 2));
      if (!curve->IsClosed()) continue;
      addSegment(curve->GetPoint(0.75 * start + 0.25 * end));
      addSegment(curve->GetPoint(0.25 * start + 0.75 * end));
    }
  }
}

}  // namespace tova::detail

void wire3dExtrudedBody(kora::CBody* body, kora::CMeshParameter& parameters, std::vector<CVec3f>& lines,
                        std::vector<unsigned int>* indices) {
  (void)parameters;
  tova::detail::appendSilhouetteLines(body, lines, indices);
}

// Appends an arrow as three segments, the shaft and two head strokes, each a pair of points at
// height z. direction must have unit length, or shaft and head are scaled by its length.
void getDirLineData(std::vector<CVec3f>& lines, const CVec2d& centre, const CVec2d& direction, double length,
                    double z) {
  constexpr double kHeadAngle = 2.356194490192345;  // 3π/4
  // A third of the length, at most 600: length 900 gives a head of 300, length 3000 one of 600.
  const double head = std::min(length / 3, 600.0);
  const CVec2d half = direction * (length / 2);
  const CVec2d tip = centre + half;
  const double c = std::cos(kHeadAngle), s = std::sin(kHeadAngle);
  // Turning the direction by 3π/4 either way makes both strokes point back from the tip, at 45° to
  // the shaft. For direction (1, 0) they are about (−0.71, 0.71) and (−0.71, −0.71).
  const CVec2d left(direction.x * c - direction.y * s, direction.x * s + direction.y * c);
  const CVec2d right(direction.x * c + direction.y * s, -direction.x * s + direction.y * c);
  auto at = [z](const CVec2d& p) { return CVec3f(CVec3d(p.x, p.y, z)); };
  lines.insert(lines.end(), {at(centre - half), at(tip), at(tip + left * head), at(tip), at(tip + right * head),
                             at(tip)});
}
