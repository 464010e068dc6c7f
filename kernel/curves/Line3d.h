#pragma once
#include "kora/core/Export.h"
#include "kora/curves/Curve3d.h"
#include "kora/values/Interval.h"

namespace kora {

// A segment of the line Pos() + t·Dir() with a unit direction; t is length.
class KORA_API CLine3d : public CCurve3d {
 public:
  CLine3d() = default;
  // From start to end: Pos() is the start, the range [0, |end − start|].
  // Coincident or non-finite points give an invalid line.
  CLine3d(const CVec3d& start, const CVec3d& end);

  CLine3d* Clone() const override { return new CLine3d(*this); }
  bool Transform(const CMatrix4<double>& m) override;

  const CVec3d& Pos() const { return m_pos; }
  const CVec3d& Dir() const { return m_dir; }
  double StartT() const override { return m_range.lo; }
  double EndT() const override { return m_range.hi; }
  CVec3d GetPoint(double t) const override { return m_pos + m_dir * t; }
  CVec3d GetFirstDer(double) const override { return m_dir; }
  double Length() const override { return m_range.Length(); }
  CBox3<double> Box() const override;
  void Reverse() override;
  bool IsValid() const override;

 private:
  CVec3d m_pos{0, 0, 0};
  CVec3d m_dir{1, 0, 0};
  CInterval<double> m_range{0, 0};
};

}  // namespace kora
