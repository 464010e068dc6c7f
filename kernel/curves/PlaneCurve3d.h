#pragma once
#include "kora/core/Export.h"
#include "kora/core/RefPtr.h"
#include "kora/curves/Curve2d.h"
#include "kora/curves/Curve3d.h"

namespace kora {

// A planar curve placed in space: the local point (x, y) of the 2D curve
// is origin + x·X + y·Y. The parameters are the 2D curve's.
class KORA_API CPlaneCurve3d : public CCurve3d {
 public:
  // Takes a reference to curve; the caller keeps or releases its own.
  CPlaneCurve3d(const CVec3d& origin, const CVec3d& xAxis, const CVec3d& yAxis, CCurve2d* curve);

  // A deep copy: the 2D curve is copied too.
  CPlaneCurve3d* Clone() const override;
  // Moves the frame; the 2D curve is shared and stays as it is.
  bool Transform(const CMatrix4<double>& m) override;

  const CVec3d& Origin() const { return m_origin; }
  const CVec3d& XAxis() const { return m_x; }
  const CVec3d& YAxis() const { return m_y; }
  const CCurve2d* Curve() const { return m_curve.get(); }
  CVec3d ToSpace(const CVec2d& p) const { return m_origin + m_x * p.x + m_y * p.y; }

  double StartT() const override { return m_curve ? m_curve->StartT() : 0; }
  double EndT() const override { return m_curve ? m_curve->EndT() : 0; }
  CVec3d GetPoint(double t) const override;
  CVec3d GetFirstDer(double t) const override;
  // The 2D length when the axes are orthonormal, else integrated.
  double Length() const override;
  // The box of the image of the 2D curve's box: it holds the curve.
  CBox3<double> Box() const override;
  // Reverses a copy of the 2D curve, so that other holders keep theirs.
  void Reverse() override;
  bool IsValid() const override;

 private:
  bool IsOrthonormal() const;

  CVec3d m_origin;
  CVec3d m_x{1, 0, 0};
  CVec3d m_y{0, 1, 0};
  CRefPtr<CCurve2d> m_curve;
};

}  // namespace kora
