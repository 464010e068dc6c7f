#include "kora/region/BooleanOperate2D.h"

#include <cmath>
#include <new>
#include <vector>

#include "kora/arrangement/Arrangement.h"
#include "kora/core/detail/ReportError.h"
#include "kora/topology/detail/LoopJoints.h"

namespace kora {

namespace {

// The assembled region without curves no longer than g_DistEpsilon (their
// neighbours meet where they were; a loop too thin to lose them goes, an
// outer one with its holes), its joints checked (the assembly orients and
// nests the loops). Null when nothing is left, or (reported) when it is
// still unsound.
CPolygon* Sound(const char* name, CPolygon* assembled) {
  CRefPtr<CPolygon> region(assembled);
  if (!region) return nullptr;
  for (int i = 0; i < region->LoopCount();) {
    if (DropShortCurves(*region->GetLoop(i))) {
      ++i;
      continue;
    }
    const bool outer = region->GetLoop(i)->ClockSign() >= 0;
    region->DeleteLoop(i);
    while (outer && i < region->LoopCount() && region->GetLoop(i)->ClockSign() < 0) region->DeleteLoop(i);
  }
  if (region->LoopCount() == 0) return nullptr;
  if (region->FailedChecks(CPolygon::kCheckClosed | CPolygon::kCheckConnected) != 0) return Failed(name, "the result is not a sound region", nullptr);
  return region.release();
}

template <class Inside>
CPolygon* Arrange(const char* name, const CPolygon* a, const CPolygon* b, double tolerance, Inside&& inside) {
  CArrangement arr(tolerance);
  arr.AddPolygon(a, 0);
  arr.AddPolygon(b, 1);
  arr.FindCrossings();
  if (!arr.SplitAndSnap(name)) return nullptr;
  arr.Classify();
  arr.Select(inside);
  std::vector<CArrLoop> loops;
  if (!arr.Link(loops)) return Failed(name, "the boundary of the result does not close", nullptr);
  return Sound(name, arr.TakeRegion(loops));
}

// The arrangement grows with the crossings (some 190 bytes each, see
// docs/kernel-region.md): operands too large for the memory fail whole.
template <class Inside>
CPolygon* Overlay(const char* name, const CPolygon* a, const CPolygon* b, double tolerance, Inside&& inside) {
  try {
    return Arrange(name, a, b, tolerance, inside);
  } catch (const std::bad_alloc&) {
    return Failed(name, "not enough memory for the arrangement of the operands", nullptr);
  }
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
