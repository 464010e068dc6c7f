// Plan curves and the local coordinates of a tilted plane: a circle seen on
// a tilted plane is an ellipse whose major axis runs down the slope.
#include <cmath>

#include "kora/values/Pi.h"
#include "kora/values/Tolerance.h"
#include "solids/FrameAxes.h"
#include "tova/ElementBodies.h"

using namespace kora;

// The three axes are the world's, turned by the shortest way that brings z onto v. For v = (1, 0,
// 0) they become (0, 0, -1), (0, 1, 0) and (1, 0, 0).
void ObliqueVectorToMatrix(const CVec3d& v, CVec3d& x, CVec3d& y, CVec3d& z) {
  const double length = v.Length();
  const double plan = std::hypot(v.x, v.y);
  x = CVec3d(1, 0, 0);
  y = CVec3d(0, 1, 0);
  z = CVec3d(0, 0, 1);
  // The world axes are already set, so a zero or non-finite v returns with a usable frame.
  if (!(length > tova::detail::kZeroLength) || !std::isfinite(length)) return;
  // Compared relative to the length, so that the test does not depend on the scale of v; the
  // divisions by plan below need it to be clear of zero.
  if (!(plan > tova::detail::kZeroLength * length)) {
    // Straight up needs no turn; straight down is the half turn about X.
    if (v.z < 0) {
      y = CVec3d(0, -1, 0);
      z = CVec3d(0, 0, -1);
    }
    return;
  }
  const double c = v.z / length, s = plan / length, a = v.y / plan, b = v.x / plan;
  x = CVec3d(c + (1 - c) * a * a, -(1 - c) * a * b, -s * b);
  y = CVec3d(-(1 - c) * a * b, c + (1 - c) * b * b, -s * a);
  z = CVec3d(s * b, s * a, c);
}

CEllipse2d* projectArcToLocalCoord(CArc2d* arc, CCoord3d& frame) {
  if (!arc) return nullptr;
  const CVec3d n = frame.Z;
  const CVec3d k = CVec3d(0, 0, 1).Cross(n);
  // A level plane has no slope direction, and an upright one would stretch the ellipse without
  // limit; both give null.
  if (!(k.Length() > g_DistEpsilon) || !(std::fabs(n.z) > g_DistEpsilon)) return nullptr;
  // The unit vector along the slope: n = (0.6, 0, 0.8) gives (-0.8, 0, 0.6).
  const CVec3d d = n.Cross(k).Normalized();
  // Local coordinates of the centre from the plan parts of the axes.
  const double det = frame.X.x * frame.Y.y - frame.Y.x * frame.X.y;
  if (!(std::fabs(det) > g_DistEpsilon)) return nullptr;
  const CVec2d rel = arc->Center() - CVec2d(frame.O.x, frame.O.y);
  // Solves rel = u * X + v * Y in plan by Cramer's rule, which is why det must not vanish.
  const CVec2d centre((rel.x * frame.Y.y - frame.Y.x * rel.y) / det, (frame.X.x * rel.y - rel.x * frame.X.y) / det);
  // Only the direction along the slope is stretched: radius 100 at n.z 0.8 gives 125 by 100.
  const double r = arc->Radius(), major = r / n.z;
  const int sign = arc->ClockSign();
  const double phi = std::atan2(d.y, d.x) * sign;
  auto* ellipse = new CEllipse2d(centre, CVec2d(frame.X.Dot(d), frame.Y.Dot(d)), std::fabs(major), r, 0, kTwoPi);
  ellipse->SetClockSign(sign);
  // Curve parameters here are angle times radius, so dividing by n.z turns r into the major
  // radius: 100 becomes 125, still an angle of 1. The shift is there because the ellipse counts
  // from the slope, not from x.
  const double shift = phi * r / n.z;
  if (!ellipse->SetRange({arc->StartT() / n.z - shift, arc->EndT() / n.z - shift}) || !ellipse->IsValid()) {
    Free(ellipse);
    return nullptr;
  }
  return ellipse;
}

// Goes the way back: the circle has the ellipse's smaller radius, and its centre is the ellipse's,
// taken to world coordinates and stripped of z.
CArc2d* projectEllipseToXY(CEllipse2d* ellipse, CCoord3d& frame) {
  if (!ellipse) return nullptr;
  const double major = ellipse->MajorRadius();
  const double minor = std::fmin(ellipse->Radius1(), ellipse->Radius2());
  if (!(minor > g_DistEpsilon) || !(major > g_DistEpsilon)) return nullptr;
  // Eccentric angles count from the first axis.
  const CVec2d first = ellipse->Axis();
  // When the second radius is the larger one, the major axis is square to the first.
  const CVec2d majorAxis = ellipse->Radius1() >= ellipse->Radius2() ? first : first.Perp();
  const CVec3d a = frame.VectorToWorld(CVec3d(majorAxis.x, majorAxis.y, 0));
  const double alpha = std::asin(minor / major);
  const CVec3d up = a * std::cos(alpha) + frame.Z * std::sin(alpha);
  const CVec3d down = a * std::cos(alpha) - frame.Z * std::sin(alpha);
  auto vertical = [](const CVec3d& v) { return !(std::hypot(v.x, v.y) > g_DistEpsilon); };
  if (vertical(up) && vertical(down)) return nullptr;
  const CVec3d f = frame.VectorToWorld(CVec3d(first.x, first.y, 0));
  const int sign = ellipse->ClockSign();
  const double phi = std::atan2(f.y, f.x) * sign;
  const CVec3d centre = frame.PointToWorld(CVec3d(ellipse->Center().x, ellipse->Center().y, 0));
  auto* arc = new CArc2d(CVec2d(centre.x, centre.y), minor, 0, kTwoPi, sign);
  // Undoes the scaling of projectArcToLocalCoord: dividing by major gives the angle, phi turns it
  // to count from x, and minor makes it a length on the arc.
  if (!arc->SetRange({minor * (ellipse->StartT() / major + phi), minor * (ellipse->EndT() / major + phi)}) ||
      !arc->IsValid()) {
    Free(arc);
    return nullptr;
  }
  return arc;
}
