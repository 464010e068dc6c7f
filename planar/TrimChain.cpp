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

const CCurve2d* firstCurve(const CCoedgeList& chain) { return chain.GetCurve(0); }
const CCurve2d* lastCurve(const CCoedgeList& chain) { return chain.GetCurve(chain.CoedgeCount() - 1); }

// Whether chain b continues chain a: b's first curve meets a's last at an end.
bool continues(const CCoedgeList& a, const CCoedgeList& b) {
  const CCurve2d* last = lastCurve(a);
  const CCurve2d* first = firstCurve(b);
  if (!last || !first) return false;
  return meets(first->StartPoint(), last->EndPoint()) || meets(first->EndPoint(), last->EndPoint()) ||
         meets(first->StartPoint(), last->StartPoint());
}

bool anyCurveNear(const CCoedgeList& chain, const CVec2d& p, double tol) {
  for (int i = 0; i < chain.CoedgeCount(); ++i) {
    kora::CCurve2dMindist mindist(chain.GetCurve(i), true);
    mindist.SetQueryPoint(p);
    if (std::fabs(mindist.GetDistance()) < tol) return true;
  }
  return false;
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
  std::vector<CCoedgeList*> chains;
  interruptCoedgeList(chain, cutters, chains);
  const bool single = p1.SqDistance(p2) <= kora::g_DistEpsilon * kora::g_DistEpsilon;
  const kora::CBox2d window(std::fmin(p1.x, p2.x), std::fmin(p1.y, p2.y), std::fmax(p1.x, p2.x),
                            std::fmax(p1.y, p2.y));
  std::vector<CCoedgeList*> kept;
  for (CCoedgeList* piece : chains) {
    bool picked = false;
    if (single) {
      picked = anyCurveNear(*piece, p1, tol);
    } else {
      for (int i = 0; i < piece->CoedgeCount() && !picked; ++i) picked = curve2dIntersectBox2d(piece->GetCurve(i), window);
    }
    if (picked)
      kora::Free(piece);
    else
      kept.push_back(piece);
  }
  // Neighbours that meet become one chain, compacted in place.
  std::size_t joined = 0;
  for (CCoedgeList* piece : kept) {
    if (joined > 0 && continues(*kept[joined - 1], *piece)) {
      tova::detail::appendChain(*kept[joined - 1], piece);
    } else {
      kept[joined++] = piece;
    }
  }
  kept.resize(joined);
  if (closed && kept.size() >= 2 && continues(*kept.back(), *kept.front())) {
    tova::detail::appendChain(*kept.back(), kept.front());
    kept.erase(kept.begin());
  }
  out.insert(out.end(), kept.begin(), kept.end());
  return !kept.empty();
}
