#include <algorithm>
#include <cmath>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/predicates/Curve2dMindist.h"
#include "planar/TrimSupport.h"
#include "tova/TrimCurve2d.h"

using kora::CCoedgeList;
using kora::CCurve2d;
using kora::CVec2d;
using tova::detail::meets;

namespace {

// Reverses the curve of coedge index, on a reversed clone when the curve is
// also held elsewhere, so that its other holders keep it as it was.
void reverseCurve(CCoedgeList& chain, int index) {
  kora::CCoedge* coedge = chain.GetCoedge(index);
  CCurve2d* curve = coedge->GetCurve();
  if (curve->RefCount() > 1) {
    CCurve2d* copy = curve->Clone();
    copy->Reverse();
    coedge->SetCurve(copy);
  } else {
    curve->Reverse();
    chain.Touch();
  }
}

using tova::detail::PieceRun;

// Whether run b continues run a: b's first curve meets a's last at an end.
bool continues(const PieceRun& a, const PieceRun& b) {
  const CCurve2d& last = *a.back();
  const CCurve2d& first = *b.front();
  return meets(first.StartPoint(), last.EndPoint()) || meets(first.EndPoint(), last.EndPoint()) ||
         meets(first.StartPoint(), last.StartPoint());
}

void append(PieceRun& to, PieceRun& from) {
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
  from.clear();
}

}  // namespace

bool TovaTrimCurve2d::adjustCoedgeList(CCoedgeList* chain) {
  if (!chain) return false;
  chain->Reverse();
  const int count = chain->CoedgeCount();
  if (count < 2) return true;
  // The ends of the curve before, as it stands after any turning.
  CVec2d prevStart, prevEnd;
  const auto endsOf = [&](int i, CVec2d& s, CVec2d& e) {
    const CCurve2d* c = chain->GetCurve(i);
    if (!c) return false;
    s = c->StartPoint();
    e = c->EndPoint();
    return true;
  };
  if (!endsOf(0, prevStart, prevEnd)) return false;
  for (int i = 1; i < count; ++i) {
    CVec2d start, end;
    if (!endsOf(i, start, end)) return false;
    const bool ss = meets(start, prevStart), ee = meets(end, prevEnd);
    const bool se = meets(start, prevEnd), es = meets(end, prevStart);
    if (!ss && !ee && !se && !es) return false;
    bool turnCurrent = false;
    if (i == 1) {
      turnCurrent = !ss && (ee || es);
      if (ss || (!ee && es)) reverseCurve(*chain, 0);
    } else {
      turnCurrent = !se;
    }
    if (turnCurrent) {
      reverseCurve(*chain, i);
      std::swap(start, end);
    }
    prevStart = start;
    prevEnd = end;
  }
  return true;
}

bool TovaTrimCurve2d::trimCoedgeList(CCoedgeList* chain, const std::vector<CCurve2d*>& cutters, const CVec2d& p1,
                                     const CVec2d& p2, std::vector<CCoedgeList*>& out, double tol) {
  if (!chain || cutters.empty()) return false;
  const bool closed = chain->IsClosed();
  adjustCoedgeList(chain);
  tova::detail::InterruptedRuns interrupted;
  tova::detail::interruptIntoRuns(*chain, cutters, false, nullptr, interrupted);
  const tova::detail::Pick pick = tova::detail::pickOf(p1, p2);
  const auto picked = [&](const CCurve2d* c) {
    if (!pick.single) return curve2dIntersectBox2d(c, pick.window);
    // A curve whose box lies tol away cannot come nearer.
    if (!c->Box().Contains(p1, tol)) return false;
    kora::CCurve2dMindist mindist(c, true);
    mindist.SetQueryPoint(p1);
    return std::fabs(mindist.GetDistance()) < tol;
  };
  // The runs left, neighbours that meet joined into one as they come.
  std::vector<PieceRun> kept;
  for (PieceRun& run : interrupted.runs) {
    if (std::any_of(run.begin(), run.end(), [&](const kora::CRefPtr<CCurve2d>& c) { return picked(c); })) continue;
    if (!kept.empty() && continues(kept.back(), run))
      append(kept.back(), run);
    else
      kept.push_back(std::move(run));
  }
  if (closed && kept.size() >= 2 && continues(kept.back(), kept.front())) {
    append(kept.back(), kept.front());
    kept.erase(kept.begin());
  }
  for (const PieceRun& run : kept) out.push_back(tova::detail::chainOf(run));
  return !kept.empty();
}
