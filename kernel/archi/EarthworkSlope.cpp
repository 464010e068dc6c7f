/*
 * Builds the solid between a floor polygon and its offset outline at the given height. The
 * overloads lead to the one taking a pointer, which turns slopes into offset distances, offsets
 * the polygon, and has MatchesCoedgeForCoedge both accept the outline and record the floor coedge
 * behind each top coedge. Those records pair the curves of the side faces, which are sewn together
 * with the floor and top faces into one solid. Finished then decides whether the body is returned.
 */
#include <GeomAPI.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <memory>
#include <vector>

#include "kora/archi/ArchiBodyBuilder.h"
#include "kora/archi/detail/Checks.h"
#include "kora/archi/occ/RuledSolid.h"
#include "kora/body/occ/BodyAccess.h"
#include "kora/body/occ/Guard.h"
#include "kora/body/occ/PlanarFace.h"
#include "kora/offset/Offset.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Pi.h"

namespace kora {
namespace {

const char* const kEarthwork = "GArchiBodyBuilder::EarthworkSlope";

// A null polygon counts as zero coedges, so the overloads can call this before the pointer version
// has tested for null.
int CoedgeTotal(const CPolygon* polygon) {
  int total = 0;
  for (int i = 0; polygon && i < polygon->LoopCount(); ++i) total += polygon->GetLoop(i)->CoedgeCount();
  return total;
}

// A plan curve of the frame's plane as a space curve. Curved carriers
// become splines, so that the ruled faces between them never take the
// shortcut of a cone on two circles whose arcs do not correspond.
Handle(Geom_Curve) SpaceCurve(const CCurve2d& curve, const Handle(Geom_Plane)& plane) {
  double first = 0, last = 0;
  const Handle(Geom2d_Curve) carrier = Carrier2d(curve, first, last);
  if (carrier.IsNull()) return nullptr;
  const Handle(Geom_Curve) space = GeomAPI::To3d(carrier, plane->Pln());
  // The carrier is cut to the coedge's own range before conversion, so the spline covers just that
  // piece. Lines skip the conversion and stay trimmed lines.
  Handle(Geom_Curve) trimmed = new Geom_TrimmedCurve(space, first, last);
  if (space->IsKind(STANDARD_TYPE(Geom_Line))) return trimmed;
  return GeomConvert::CurveToBSplineCurve(trimmed);
}

// Each result loop of the offset must run through the coedges of one input
// loop in their order, each once; lines the offset added to join
// neighbours (no source) may sit between them. sources[r][k] is the input
// coedge of result coedge k of loop r, −1 for such a line.
bool MatchesCoedgeForCoedge(const CPolygon& floor, const CPolygon& top, const COffsetCoedgeMap& map,
                            std::vector<std::vector<CoedgeIndexStru>>& sources) {
  if (top.LoopCount() != floor.LoopCount()) return false;
  std::vector<bool> used(floor.LoopCount(), false);
  sources.assign(top.LoopCount(), {});
  for (int r = 0; r < top.LoopCount(); ++r) {
    const CLoop& loop = *top.GetLoop(r);
    int inputLoop = -1, count = 0, previous = -1, first = -1;
    for (int k = 0; k < loop.CoedgeCount(); ++k) {
      CoedgeIndexStru source;
      map.GetInitCoedge(r, k, source);
      sources[r].push_back(source);
      // A joining line has no order to check, but its entry stays in sources so that k still
      // indexes the top loop.
      if (source.loop < 0) continue;
      if (inputLoop < 0) inputLoop = source.loop;
      if (source.loop != inputLoop) return false;
      const int n = floor.GetLoop(inputLoop)->CoedgeCount();
      // The order is compared cyclically because the result loop may start at a different coedge.
      // With n = 4, the sequence 2, 3, 0, 1 passes, while 0 followed by 2 fails because 1 was due.
      if (previous >= 0 && source.coedge != (previous + 1) % n) return false;
      if (first < 0) first = source.coedge;
      previous = source.coedge;
      ++count;
    }
    // Refuses a loop made of joining lines alone, and a second top loop drawn from the same floor
    // loop. As the loop counts are equal, each floor loop ends up matched exactly once.
    if (inputLoop < 0 || used[inputLoop]) return false;
    const int n = floor.GetLoop(inputLoop)->CoedgeCount();
    // The step from the last source back to the first must also be one. For 2, 3, 0, 1 this gives
    // (2 - 1 + 4) % 4 = 1. A loop of a single coedge, such as a full circle, gives 0, which is why
    // the right side is 1 % n.
    if (count != n || (first - previous + n) % n != 1 % n) return false;
    used[inputLoop] = true;
  }
  return true;
}

CVec3d Lifted(const CCoord3d& frame, const CVec2d& p, double z) { return frame.PointToWorld(CVec3d(p.x, p.y, z)); }

}  // namespace

CBody* GArchiBodyBuilder::EarthworkSlope(const CCoord3d& frame, const CPolygon* polygon, double height,
                                         double slope) const {
  return EarthworkSlope(frame, polygon, height, std::vector<double>(CoedgeTotal(polygon), slope));
}

CBody* GArchiBodyBuilder::EarthworkSlope(const CCoord3d& frame, const CPolygon* polygon, double height,
                                         const std::vector<double>& slopes) const {
  // The pointer version cannot know how many slopes it was given, so the length has to be checked
  // here.
  if (slopes.size() != static_cast<size_t>(CoedgeTotal(polygon))) {
    ReportError(kEarthwork, "%zu slopes for %d coedges", slopes.size(), CoedgeTotal(polygon));
    return nullptr;
  }
  return EarthworkSlope(frame, polygon, height, slopes.data());
}

CBody* GArchiBodyBuilder::EarthworkSlope(const CCoord3d& frame, const CPolygon* polygon, double height,
                                         const double* slopes) const {
  CCoord3d unit;
  if (!polygon || !slopes || polygon->IsEmpty()) return Failed(kEarthwork, "polygon or slopes missing", nullptr);
  if (!UnitFrame(frame, unit)) return Failed(kEarthwork, kUnusableFrame, nullptr);
  if (!AllFinite({height}) || !Positive(height)) return Failed(kEarthwork, "height not positive and finite", nullptr);
  const unsigned checks = m_check ? CPolygon::kStandardChecks : CPolygon::kCheckClosed | CPolygon::kCheckConnected;
  if (!polygon->IsValid(checks | CPolygon::kCheckCurves))
    return Failed(kEarthwork, "the polygon fails its checks", nullptr);
  std::vector<double> distances;
  for (int i = 0; i < polygon->LoopCount(); ++i)
    for (int k = 0; k < polygon->GetLoop(i)->CoedgeCount(); ++k) {
      // One distance is pushed per coedge, so the size so far is the running index over all loops,
      // in the same order as slopes.
      const double slope = slopes[distances.size()];
      // Towards either limit the tangent goes to zero and the offset grows without bound. At
      // height 2, a slope of pi/4 gives a distance of -2 and widens the top, while 3*pi/4 gives +2
      // and narrows it.
      if (!std::isfinite(slope) || !(slope > g_AngleEpsilon) || !(slope < kPi - g_AngleEpsilon))
        return Failed(kEarthwork, "a slope outside (0, pi)", nullptr);
      // A negative distance moves every loop out of the region: the pit widens.
      distances.push_back(-height / std::tan(slope));
    }

  CPolygon* raw = nullptr;
  // The offset outline comes back through raw and the map as the return value; both go into
  // unique_ptrs so that each later return frees them.
  std::unique_ptr<COffsetCoedgeMap> map(PolygonOffset(polygon, raw, distances));
  std::unique_ptr<CPolygon> top(raw);
  std::vector<std::vector<CoedgeIndexStru>> sources;
  if (!map || !top || !MatchesCoedgeForCoedge(*polygon, *top, *map, sources))
    return Failed(kEarthwork, "the top outline no longer matches the floor coedge for coedge", nullptr);

  CCoord3d raised = unit;
  raised.O = unit.O + unit.Z * height;
  const TopoDS_Shape shape = Guarded(kEarthwork, [&] {
    const Handle(Geom_Plane) floorPlane = FramePlane(unit), topPlane = FramePlane(raised);
    if (floorPlane.IsNull() || topPlane.IsNull()) return TopoDS_Shape();
    std::vector<TopoDS_Face> faces = PolygonFaces(*polygon, floorPlane, m_check);
    const std::vector<TopoDS_Face> lids = PolygonFaces(*top, topPlane, false);
    if (faces.empty() || lids.empty()) return TopoDS_Shape();
    faces.insert(faces.end(), lids.begin(), lids.end());
    // The walk follows the top's loops rather than the floor's, because joining lines exist only
    // there and need side faces too.
    for (int r = 0; r < top->LoopCount(); ++r) {
      const CLoop& loop = *top->GetLoop(r);
      const int n = loop.CoedgeCount();
      for (int k = 0; k < n; ++k) {
        const CCurve2d& upper = *loop.GetCurve(k);
        const CoedgeIndexStru& source = sources[r][k];
        if (source.loop >= 0) {
          faces.push_back(RuledFace(SpaceCurve(*polygon->GetLoop(source.loop)->GetCurve(source.coedge), floorPlane),
                                    SpaceCurve(upper, topPlane)));
          continue;
        }
        // A joining line stands over the floor vertex between its neighbours' sources.
        int before = (k + n - 1) % n;
        while (sources[r][before].loop < 0 && before != k) before = (before + n - 1) % n;
        // The walk back ends at a coedge with a source, since the match required every loop to
        // have some. For a top loop running coedge 1, line, coedge 2, the line finds coedge 1,
        // whose end point is the floor vertex. Several joining lines in a row share that vertex,
        // each with its own triangle.
        const CoedgeIndexStru& from = sources[r][before];
        const CVec2d corner = polygon->GetLoop(from.loop)->GetCurve(from.coedge)->EndPoint();
        // The triangle's two sides rising from the corner meet the end edges of the adjacent side
        // faces, closing the gap so that the shell can be sewn.
        faces.push_back(PlanarPolygonFace({Lifted(unit, corner, 0), Lifted(unit, upper.EndPoint(), height),
                                           Lifted(unit, upper.StartPoint(), height)}));
      }
    }
    return SewnSolid(faces);
  });
  return Finished(kEarthwork, NewBrepBody(shape));
}

}  // namespace kora
