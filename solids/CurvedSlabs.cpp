// Dome, cone and arch slabs: a curved shell cut to the outline, with a flat
// slab round it where the outline reaches past the shell's base.
#include <cmath>
#include <memory>

#include "kora/body/BodyBuilder.h"
#include "kora/body/BooleanOperate.h"
#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/query/PositionJudge.h"
#include "kora/region/BooleanOperate2D.h"
#include "kora/values/Pi.h"
#include "kora/values/Tolerance.h"
#include "solids/FrameAxes.h"
#include "tova/ElementBodies.h"
#include "tova/Polyhedron3d.h"
#include "tova/ShapeBuilders.h"

using namespace kora;
using B = TovaPolyhedron3d;
using tova::detail::horizontalFrame;

namespace {

using BodyPtr = CRefPtr<CBody>;
using PolygonPtr = std::unique_ptr<CPolygon>;

const CBooleanOperate& solidBoolean() {
  static const CBooleanOperate boolean(true, true, true, true);
  return boolean;
}

bool finiteAll(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// The chord of the cap of rise |f| on the sphere of radius |r|; NaN when the
// rise exceeds the radius.
double capChord(double r, double f) {
  if (std::fabs(f) > std::fabs(r)) return std::nan("");
  return 2 * std::sqrt(std::fabs(f) * 2 * std::fabs(r) - f * f);
}

// The radius of the cap of chord k and rise f, less the thickness; 0 when
// the rise is below the thickness.
double innerCapRadius(double k, double f, double T) {
  return f >= T ? ((k / 2) * (k / 2) + f * f - 2 * f * T) / (2 * f) : 0;
}

// How far the centre of a dome or an arch lies along the frame's z axis.
double centreShift(bool below, bool up, double f, double T, double rho) {
  if (below) return up ? f - 2 * T - rho : rho + T - f;
  return up ? f - T - rho : rho - f;
}

// The shell cut to the outline, extruded from the frame moved by ∓T along
// its z axis, over height, upward or downward.
CBody* cutToOutline(const CBody* shell, CPolygon* outline, const CCoord3d& frame, bool below, bool up, double T,
                    double height) {
  CCoord3d base = frame;
  if (below && up) base.O = base.O - frame.Z * T;
  if (!below && !up) base.O = base.O + frame.Z * T;
  BodyPtr prism(ExtrudeBody(base, outline, up ? frame.Z : -frame.Z, 0, height));
  if (!prism) return nullptr;
  return solidBoolean().Intersect(shell, prism, nullptr);
}

// The body with a flat slab where the outline reaches past outer: the
// outline less inner made thickness t thick and united with the body.
CBody* withRim(CBody* body, CPolygon* outline, CPolygon* inner, CPolygon* outer, CCoord3d frame, double t,
               bool vertical) {
  BodyPtr held(body);
  if (!body || !outline || !inner || !outer) return nullptr;
  const CBooleanOperate2D boolean;
  PolygonPtr beyond(boolean.Subtract(outline, outer));
  if (!beyond || beyond->Area() < 1) return held.release();
  PolygonPtr flat(boolean.Subtract(outline, inner));
  if (!flat) return nullptr;
  BodyPtr slab(createThicknessBody(frame, flat.get(), t, vertical));
  if (!slab) return nullptr;
  return solidBoolean().Unite(body, slab, nullptr);
}

bool outside(const CPolygon* outline, const CVec2d& p) {
  return CPositionJudge().GetPointPolygonPosition(p, outline) == kPosOutside;
}

}  // namespace

CBody* B::createSlab(CPolygon* polygon, Vec2 centre, double t, double z, double r, double f, bool cone) {
  const CCoord3d frame = horizontalFrame(CVec3d(0, 0, z));
  if (cone) return createConeSlabBody(polygon, centre, t, f, r, frame, true);
  return createSphereSlabBody(polygon, centre, t, r, f, capChord(r, f), frame, true);
}

CBody* B::createSlab(CPolygon* polygon, CLine2d* axis, double t, double z, double r, double f) {
  return createArchSlabBody(polygon, axis, t, r, f, capChord(r, f), horizontalFrame(CVec3d(0, 0, z)), true);
}

CBody* B::createSphereSlabBody(CPolygon* outline, Vec2 centre, double t, double r, double f, double chord,
                               Frame frame, bool vertical) {
  if (!outline || !finiteAll({centre.x, centre.y, t, r, f, chord})) return nullptr;
  const bool up = r > 0, below = t < 0;
  const double T = std::fabs(t);
  if (!(T > g_DistEpsilon) || !(f > 0)) return nullptr;
  const double rho = innerCapRadius(chord, f, T);
  const CVec3d middle = frame.PointToWorld(CVec3d(centre.x, centre.y, 0)) +
                        frame.Z * centreShift(below, up, f, T, rho);
  const CVec2d across(rho, 0);
  const CVec3d axis = outside(outline, centre - across) || outside(outline, centre + across) ? CVec3d(1, 0, 0)
                                                                                                : CVec3d(0, 0, 1);
  const GBodyBuilder builder(true, true);
  BodyPtr inner(builder.SphereBody(middle, axis, rho));
  BodyPtr outer(builder.SphereBody(middle, axis, rho + T));
  if (!inner || !outer) return nullptr;
  BodyPtr shell(solidBoolean().Subtract(outer, inner, nullptr));
  if (!shell) return nullptr;
  CBody* cut = cutToOutline(shell, outline, frame, below, up, T, 2 * (rho + T));
  if (!cut) return nullptr;
  const double b = rho - f + 2 * T;
  const double c = f > rho + T ? rho * rho - b * b : rho * rho - (T + rho - f) * (rho + T - f);
  PolygonPtr innerCircle(createCircle(std::sqrt(std::fmax(c, 0)), centre));
  PolygonPtr outerCircle(createCircle(chord / 2, centre));
  return withRim(cut, outline, innerCircle.get(), outerCircle.get(), frame, t, vertical);
}

CBody* B::createConeSlabBody(CPolygon* outline, Vec2 centre, double t, double f, double d, Frame frame,
                             bool vertical) {
  if (!outline || !finiteAll({centre.x, centre.y, t, f, d})) return nullptr;
  const bool up = d >= 0, below = t < 0;
  const double T = std::fabs(t), rho = std::fabs(d) / 2;
  if (!(T > g_DistEpsilon) || !(f > g_DistEpsilon) || !(rho > g_DistEpsilon)) return nullptr;
  CVec3d base = frame.PointToWorld(CVec3d(centre.x, centre.y, 0));
  if (below && up) base = base - frame.Z * T;
  if (!below && !up) base = base + frame.Z * T;
  const double alpha = std::atan(f / rho);
  // The inner cone is the outer one moved T across its side: same base
  // plane, apex lower by T / cos α, base narrower by T / sin α.
  const double innerHeight = f - T / std::cos(alpha);
  const double innerRadius = rho - std::fabs(t / std::sin(alpha));
  const double s = up ? 1 : -1;
  const GBodyBuilder builder(true, true);
  BodyPtr inner(builder.ConeBody(base, base + frame.Z * (s * innerHeight), innerRadius));
  BodyPtr outer(builder.ConeBody(base, base + frame.Z * (s * f), rho));
  if (!inner || !outer) return nullptr;
  BodyPtr shell(solidBoolean().Subtract(outer, inner, nullptr));
  if (!shell) return nullptr;
  CBody* cut = cutToOutline(shell, outline, frame, below, up, T, 2 * f);
  if (!cut) return nullptr;
  PolygonPtr innerCircle(createCircle(innerRadius, centre));
  PolygonPtr outerCircle(createCircle(rho, centre));
  return withRim(cut, outline, innerCircle.get(), outerCircle.get(), frame, t, vertical);
}

namespace {

// The arch's section about the origin: the inner arc of radius rho turning
// counter-clockwise, the outer of radius R back clockwise, joined by lines.
CPolygon* archSection(double rho, double R, const double* angles) {
  auto polygon = std::make_unique<CPolygon>();
  CLoop* loop = polygon->NewLoop();
  auto* innerArc = new CArc2d(CVec2d(0, 0), rho, angles[0], angles[1], 1);
  auto* outerArc = new CArc2d(CVec2d(0, 0), R, angles[2], angles[3], -1);
  loop->AddCurve(innerArc);
  loop->AddCurve(new CLine2d(innerArc->EndPoint(), outerArc->StartPoint()));
  loop->AddCurve(outerArc);
  loop->AddCurve(new CLine2d(outerArc->EndPoint(), innerArc->StartPoint()));
  if (loop->ClockSign() < 0) loop->Reverse();
  return polygon.release();
}

}  // namespace

CBody* B::createArchSlabBody(CPolygon* outline, CLine2d* axis, double t, double r, double f, double chord,
                             Frame frame, bool vertical) {
  if (!outline || !axis || !finiteAll({t, r, f, chord})) return nullptr;
  const bool down = r <= 0, below = t < 0;
  const double T = std::fabs(t);
  if (!(T > g_DistEpsilon) || !(f > 0)) return nullptr;
  const double rho = innerCapRadius(chord, f, T);
  const double rise = f < T ? 0 : f - T;
  const double g = std::sqrt(std::fmax(rise * (2 * rho - rise), 0));
  const double R = rho + T, k2 = chord / 2;
  if (rho < g || R < k2 || !(rho > g_DistEpsilon)) return nullptr;
  const double ai = static_cast<float>(std::asin(g / rho));
  const double ao = static_cast<float>(std::asin(k2 / R));
  const double h = kPi / 2, h3 = 3 * kPi / 2;
  // Inner arc from, to; outer arc from, to: up or down, the centre at or
  // below the base (R ≤ f) or above it.
  const double table[4][4] = {{ai - h, h3 - ai, h3 - ao, ao - h},
                              {h - ai, h + ai, h + ao, h - ao},
                              {ai - h3, h - ai, h - ao, ao - h3},
                              {-h - ai, ai - h, ao - h, -h - ao}};
  const double* angles = table[(down ? 2 : 0) + (R <= f ? 0 : 1)];
  PolygonPtr section(archSection(rho, R, angles));

  CBox2d box = outline->Box();
  box.Extend(axis->Box());
  const double reach = box.Diagonal();
  const CVec3d along = frame.VectorToWorld(CVec3d(axis->Dir().x, axis->Dir().y, 0));
  CCoord3d sectionFrame;
  sectionFrame.O = frame.PointToWorld(CVec3d(axis->StartPoint().x, axis->StartPoint().y, 0)) +
                   frame.Z * centreShift(below, !down, f, T, rho);
  sectionFrame.X = frame.Z.Cross(along);
  sectionFrame.Y = frame.Z;
  sectionFrame.Z = sectionFrame.X.Cross(sectionFrame.Y);
  BodyPtr shell(ExtrudeBody(sectionFrame, section.get(), along, -reach, reach));
  if (!shell) return nullptr;
  CBody* cut = cutToOutline(shell, outline, frame, below, !down, T, 2 * R);
  if (!cut) return nullptr;

  CLine2d extended(*axis);
  extended.SetRange({axis->StartT() - reach, axis->EndT() + reach});
  double innerHalf = g, outerHalf = k2;
  if (R < f && rho > k2) innerHalf = k2, outerHalf = rho;
  if (R < f && !(rho > k2)) innerHalf = rho, outerHalf = k2;
  PolygonPtr innerBand(createRectangle(extended, innerHalf, 0));
  PolygonPtr outerBand(createRectangle(extended, outerHalf, 0));
  return withRim(cut, outline, innerBand.get(), outerBand.get(), frame, t, vertical);
}
