/*
 * Answers space-curve queries by asking the held 2D curve and carrying the result through the
 * origin and the two axes. The axes need not be unit or perpendicular, so Length checks them
 * before reusing the 2D length. Without a curve, points are NaN and the length is 0.
 */
#include "kora/curves/PlaneCurve3d.h"

#include <cmath>

#include "kora/curves/detail/Quadrature.h"

namespace kora {

CPlaneCurve3d::CPlaneCurve3d(const CVec3d& origin, const CVec3d& xAxis, const CVec3d& yAxis, CCurve2d* curve)
    : m_origin(origin), m_x(xAxis), m_y(yAxis), m_curve(curve) {}

CPlaneCurve3d* CPlaneCurve3d::Clone() const {
  return new CPlaneCurve3d(m_origin, m_x, m_y, m_curve ? m_curve->Clone() : nullptr);
}

bool CPlaneCurve3d::Transform(const CMatrix4<double>& m) {
  if (m.m[0][3] != 0 || m.m[1][3] != 0 || m.m[2][3] != 0 || m.m[3][3] != 1) return false;
  // All images are tested before the first assignment, so a refused map leaves the frame whole.
  const CVec3d origin = m.TransformPoint(m_origin), x = m.TransformVector(m_x), y = m.TransformVector(m_y);
  if (!origin.IsFinite() || !x.IsFinite() || !y.IsFinite()) return false;
  m_origin = origin;
  m_x = x;
  m_y = y;
  return true;
}

CVec3d CPlaneCurve3d::GetPoint(double t) const {
  if (!m_curve) return {NAN, NAN, NAN};
  return ToSpace(m_curve->GetPoint(t));
}

CVec3d CPlaneCurve3d::GetFirstDer(double t) const {
  if (!m_curve) return {NAN, NAN, NAN};
  const CVec2d d = m_curve->GetFirstDer(t);
  // A derivative is a direction, so the origin drops out.
  return m_x * d.x + m_y * d.y;
}

bool CPlaneCurve3d::IsOrthonormal() const {
  return std::fabs(m_x.SqLength() - 1) < 1e-12 && std::fabs(m_y.SqLength() - 1) < 1e-12 && std::fabs(m_x.Dot(m_y)) < 1e-12;
}

double CPlaneCurve3d::Length() const {
  if (!m_curve) return 0;
  if (IsOrthonormal()) return m_curve->Length();
  // Scaled or skewed axes stretch the curve differently by direction, so the speed is integrated
  // in space.
  return quadrature::Integrate([this](double t) { return GetFirstDer(t).Length(); }, StartT(), EndT(), 1e-12, 8);
}

CBox3<double> CPlaneCurve3d::Box() const {
  CBox3<double> box;
  if (!m_curve) return box;
  const CBox2d b = m_curve->Box();
  if (!b.IsValid()) return box;
  // With tilted axes any corner can be extreme, so two would not do.
  for (const CVec2d& corner : {b.min, b.max, CVec2d(b.min.x, b.max.y), CVec2d(b.max.x, b.min.y)})
    box.Extend(ToSpace(corner));
  return box;
}

void CPlaneCurve3d::Reverse() {
  if (!m_curve) return;
  CCurve2d* reversed = m_curve->Clone();
  reversed->Reverse();
  m_curve = reversed;
}

bool CPlaneCurve3d::IsValid() const {
  // Parallel or zero axes would flatten the curve onto a line.
  return m_curve && m_curve->IsValid() && m_origin.IsFinite() && m_x.IsFinite() && m_y.IsFinite() &&
         m_x.Cross(m_y).SqLength() > 1e-24;
}

}  // namespace kora
