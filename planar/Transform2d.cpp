/*
 * Rotates, moves and mirrors geometry, points and coedge chains in place. A call builds one matrix
 * and hands it to the apply overload that fits its argument; only a box is shifted directly, at
 * its corners. The list overloads go element by element through the single ones, so a null chain
 * in a list is skipped just as a lone null object is.
 */
#include <vector>

#include "planar/PlanarMatrices.h"
#include "tova/TransformFunc2d.h"

using kora::CCoedgeList;
using kora::CGeometry;
using kora::CMatrix4d;
using kora::CVec2d;

namespace {

void apply(const CMatrix4d& m, CGeometry* object) {
  if (object) object->Transform(m);
}

void apply(const CMatrix4d& m, CVec2d& point) { point = m.TransformPoint(point); }

// The single overloads have to stand above the list ones, because a call inside an ordinary
// function sees only the overloads declared before it.
void apply(const CMatrix4d& m, std::vector<CVec2d>& points) {
  for (CVec2d& p : points) apply(m, p);
}

// A chain listed twice is transformed twice, so under a mirror it would end where it began.
void apply(const CMatrix4d& m, std::vector<CCoedgeList*>& chains) {
  for (CCoedgeList* chain : chains) apply(m, chain);
}

// The reflection across the carrier of axis, through its base point with
// its left normal.
CMatrix4d reflectionAcross(const kora::CLine2d& axis) {
  // For a horizontal axis through (0, 2), the point (3, 5) lies 3 above it and lands at (3, -1).
  return tova::detail::planarReflection(axis.Pos(), axis.Dir().Perp());
}

}  // namespace

void TovaRotateFunc2d::rotate(CGeometry* object, const CVec2d& centre, const double& angle) {
  apply(tova::detail::planarRotation(centre, angle), object);
}
void TovaRotateFunc2d::rotate(CVec2d& point, const CVec2d& centre, const double& angle) {
  apply(tova::detail::planarRotation(centre, angle), point);
}
// The matrix is complete before the first point is written, so changing the points does not affect
// the rotation.
void TovaRotateFunc2d::rotate(std::vector<CVec2d>& points, const CVec2d& centre, const double& angle) {
  apply(tova::detail::planarRotation(centre, angle), points);
}
void TovaRotateFunc2d::rotate(CCoedgeList* chain, const CVec2d& centre, const double& angle) {
  apply(tova::detail::planarRotation(centre, angle), chain);
}
void TovaRotateFunc2d::rotate(std::vector<CCoedgeList*>& chains, const CVec2d& centre, const double& angle) {
  apply(tova::detail::planarRotation(centre, angle), chains);
}

void TovaMoveFunc2d::move(kora::CBox2d& box, CVec2d& offset) {
  // Both corners shift by the same offset, which keeps the width and height.
  box.min += offset;
  box.max += offset;
}
void TovaMoveFunc2d::move(CGeometry* object, CVec2d& offset) {
  apply(tova::detail::planarTranslation(offset), object);
}
void TovaMoveFunc2d::move(CVec2d& point, CVec2d& offset) { apply(tova::detail::planarTranslation(offset), point); }
void TovaMoveFunc2d::move(std::vector<CVec2d>& points, CVec2d& offset) {
  apply(tova::detail::planarTranslation(offset), points);
}
void TovaMoveFunc2d::move(CCoedgeList* chain, CVec2d& offset) {
  apply(tova::detail::planarTranslation(offset), chain);
}
void TovaMoveFunc2d::move(std::vector<CCoedgeList*>& chains, CVec2d& offset) {
  apply(tova::detail::planarTranslation(offset), chains);
}

void TovaMirrorFunc2d::mirror(CGeometry* object, kora::CLine2d* axis) {
  // A null axis leaves the object as it is; the other mirror overloads follow the same rule.
  if (axis) apply(reflectionAcross(*axis), object);
}
void TovaMirrorFunc2d::mirror(CVec2d& point, kora::CLine2d* axis) {
  if (axis) apply(reflectionAcross(*axis), point);
}
void TovaMirrorFunc2d::mirror(std::vector<CVec2d>& points, kora::CLine2d* axis) {
  if (axis) apply(reflectionAcross(*axis), points);
}
void TovaMirrorFunc2d::mirror(CCoedgeList* chain, kora::CLine2d* axis) {
  if (axis) apply(reflectionAcross(*axis), chain);
}
void TovaMirrorFunc2d::mirror(std::vector<CCoedgeList*>& chains, kora::CLine2d* axis) {
  if (axis) apply(reflectionAcross(*axis), chains);
}
