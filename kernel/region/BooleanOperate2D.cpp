#include "kora/region/BooleanOperate2D.h"

#include <cmath>
#include <vector>

#include "kora/arrangement/Arrangement.h"
#include "kora/core/detail/ReportError.h"

namespace kora {

namespace {

template <class Inside>
CPolygon* Overlay(const char* name, const CPolygon* a, const CPolygon* b, double tolerance, Inside&& inside) {
  CArrangement arr(tolerance);
  arr.AddPolygon(a, 0);
  arr.AddPolygon(b, 1);
  arr.FindCrossings();
  if (!arr.SplitAndSnap(name)) return nullptr;
  arr.Classify();
  arr.Select(inside);
  std::vector<CArrLoop> loops;
  if (!arr.Link(loops)) return Failed(name, "the boundary of the result does not close", nullptr);
  return arr.AssembleRegion(loops);
}

}  // namespace

double CBooleanOperate2D::SetDistEpsilon(double distEpsilon) {
  const double previous = m_distEpsilon;
  if (std::isfinite(distEpsilon) && distEpsilon > 0) m_distEpsilon = distEpsilon;
  return previous;
}

CPolygon* CBooleanOperate2D::Unite(const CPolygon* a, const CPolygon* b) const {
  return Overlay("CBooleanOperate2D::Unite", a, b, m_distEpsilon,
                 [](const int* w) { return w[0] != 0 || w[1] != 0; });
}

CPolygon* CBooleanOperate2D::Subtract(const CPolygon* a, const CPolygon* b) const {
  return Overlay("CBooleanOperate2D::Subtract", a, b, m_distEpsilon,
                 [](const int* w) { return w[0] != 0 && w[1] == 0; });
}

CPolygon* CBooleanOperate2D::Intersect(const CPolygon* a, const CPolygon* b) const {
  if (!a || !b) return nullptr;
  return Overlay("CBooleanOperate2D::Intersect", a, b, m_distEpsilon,
                 [](const int* w) { return w[0] != 0 && w[1] != 0; });
}

}  // namespace kora
