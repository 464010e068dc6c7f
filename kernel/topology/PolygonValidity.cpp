#include <vector>

#include "kora/topology/Polygon.h"
#include "kora/topology/detail/LoopNesting.h"
#include "kora/topology/detail/RegionChecks.h"

namespace kora {

namespace {

// Each hole inside its outer loop and in no other loop within it; each
// outer loop in no loop or in a hole (an island), never in another outer
// loop, where it would lie in that loop's region. A loop lying on another
// is judged by no point: it fails.
bool SoundNesting(const CPolygon& polygon) {
  const int n = polygon.LoopCount();
  std::vector<const CLoop*> loops(n);
  std::vector<bool> outer(n);
  for (int i = 0; i < n; ++i) {
    loops[i] = polygon.GetLoop(i);
    outer[i] = i == 0 || loops[i]->ClockSign() > 0;
  }
  std::vector<int> enclosing;
  std::vector<char> onAnother;
  EnclosingLoops(loops, enclosing, &onAnother);
  int owner = 0;
  for (int i = 0; i < n; ++i) {
    const int e = enclosing[i];
    if (outer[i]) owner = i;
    if (onAnother[i] || (outer[i] ? e >= 0 && outer[e] : e != owner)) return false;
  }
  return true;
}

}  // namespace

unsigned CPolygon::FailedChecks(unsigned checks) const {
  unsigned failed = 0;
  std::vector<const CCoedgeList*> chains;
  chains.reserve(m_loops.size());
  for (int i = 0; i < LoopCount(); ++i) {
    const CLoop& loop = *m_loops[i];
    chains.push_back(&loop);
    if (!loop.IsClosed()) failed |= kCheckClosed;
    if (!loop.IsConnected()) failed |= kCheckConnected;
    if ((checks & kCheckCurves) && !HasSoundCurves(loop)) failed |= kCheckCurves;
    if ((checks & kCheckOrientation) && (loop.ClockSign() == 0 || (i == 0 && loop.ClockSign() != 1)))
      failed |= kCheckOrientation;
  }
  if ((checks & kCheckSelfContact) && HasSelfContact(chains.data(), LoopCount(), g_DistEpsilon))
    failed |= kCheckSelfContact;
  if ((checks & kCheckNesting) && LoopCount() > 1 && !SoundNesting(*this)) failed |= kCheckNesting;
  return failed & checks;
}

}  // namespace kora
