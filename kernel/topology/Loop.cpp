/*
 * Closes a chain with a straight piece and judges whether it can bound a region. The conditions
 * are tested in a fixed order, and the first that fails ends the test.
 */
#include "kora/topology/Loop.h"

#include <ostream>

#include "kora/curves/Line2d.h"
#include "kora/topology/detail/RegionChecks.h"

namespace kora {

bool CLoop::MakeClosed() {
  if (CoedgeCount() == 0) return false;
  if (IsClosed()) return true;
  const CVec2d end = EndPoint(), start = StartPoint();
  // Checked before the line is added, so that a refusal leaves the loop unchanged.
  if (!end.IsFinite() || !start.IsFinite()) return false;
  AddCurve(new CLine2d(end, start));
  return IsClosed();
}

bool CLoop::IsStrictlyValid(std::ostream* report) const {
  const char* fault = nullptr;
  // HasSelfContact takes an array of chains; this is an array of one.
  const CCoedgeList* self = this;
  if (!IsClosed())
    fault = "loop not closed";
  else if (!IsConnected())
    fault = "coedges not connected";
  else if (!HasSoundCurves(*this))
    fault = "degenerate curve";
  else if (HasSelfContact(&self, 1, g_DistEpsilon))
    fault = "curves cross or touch";
  else if (ClockSign() == 0)
    fault = "zero area";
  if (fault && report) *report << fault << '\n';
  return !fault;
}

}  // namespace kora
