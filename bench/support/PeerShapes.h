#pragma once
#include <geos_c.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <clipper.hpp>
#include <cmath>
#include <vector>

#include "kora/values/Vec2.h"

// The peers' forms of our shapes. pts: a ring, counter-clockwise, its first
// point not repeated.
namespace bench {

using BPoint = boost::geometry::model::d2::point_xy<double>;
using BPolygon = boost::geometry::model::polygon<BPoint, false>;  // counter-clockwise, like ours

inline BPolygon BoostPolygon(const std::vector<kora::CVec2d>& pts) {
  BPolygon polygon;
  for (const kora::CVec2d& p : pts) boost::geometry::append(polygon.outer(), BPoint(p.x, p.y));
  boost::geometry::append(polygon.outer(), BPoint(pts[0].x, pts[0].y));
  return polygon;
}

inline GEOSGeometry* GeosRing(GEOSContextHandle_t geos, const std::vector<kora::CVec2d>& pts) {
  GEOSCoordSequence* seq = GEOSCoordSeq_create_r(geos, static_cast<unsigned>(pts.size() + 1), 2);
  for (size_t i = 0; i <= pts.size(); ++i) {
    const kora::CVec2d& p = pts[i % pts.size()];
    GEOSCoordSeq_setXY_r(geos, seq, static_cast<unsigned>(i), p.x, p.y);
  }
  return GEOSGeom_createLinearRing_r(geos, seq);
}

// Owned by the caller, destroyed with GEOSGeom_destroy_r; holes as rings of
// their own, clockwise.
inline GEOSGeometry* GeosPolygon(GEOSContextHandle_t geos, const std::vector<kora::CVec2d>& pts,
                                 const std::vector<std::vector<kora::CVec2d>>& holes = {}) {
  std::vector<GEOSGeometry*> rings;
  for (const std::vector<kora::CVec2d>& hole : holes) rings.push_back(GeosRing(geos, hole));
  return GEOSGeom_createPolygon_r(geos, GeosRing(geos, pts), rings.data(), static_cast<unsigned>(rings.size()));
}

// Clipper works in integers: lengths are scaled by 1e6.
constexpr double kClipperScale = 1e6;

inline ClipperLib::Path ClipperPath(const std::vector<kora::CVec2d>& pts) {
  ClipperLib::Path path;
  for (const kora::CVec2d& p : pts)
    path.emplace_back(std::llround(p.x * kClipperScale), std::llround(p.y * kClipperScale));
  return path;
}

// Clipper's mitre offset, limit 2, by delta (positive: outward) in unscaled lengths.
inline void ClipperMitreOffset(const ClipperLib::Path& path, double delta, ClipperLib::Paths& out) {
  ClipperLib::ClipperOffset co(2.0);
  co.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
  co.Execute(out, delta * kClipperScale);
}

}  // namespace bench
