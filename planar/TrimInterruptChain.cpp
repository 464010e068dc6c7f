#include <algorithm>
#include <utility>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/predicates/BoxSweep.h"
#include "planar/TrimSupport.h"
#include "tova/TrimCurve2d.h"

using kora::CCoedgeList;
using kora::CCurve2d;
using kora::CRefPtr;
using kora::CVec2d;
using tova::detail::isCutAtPoint;
using tova::detail::meets;

namespace {

// A curve still to be cut, with the index of the input curve it comes from
// (whose cutter candidates it shares). The far piece of a cut curve is
// already cut: it carries the cut points it would meet again (those at its
// ends) instead of being intersected a second time.
struct Pending {
  Pending(CCurve2d* c, int from) : curve(c), source(from) {}
  CRefPtr<CCurve2d> curve;
  int source;
  bool cut = false;
  std::vector<CVec2d> cuts;
};

// For each curve, the cutters whose boxes it meets, in cutter order: the
// only ones that can cross it.
std::vector<std::vector<int>> cutterCandidates(const std::vector<Pending>& curves,
                                               const std::vector<CCurve2d*>& cutters) {
  std::vector<kora::CBox2d> curveBoxes(curves.size()), cutterBoxes(cutters.size());
  for (const Pending& p : curves) curveBoxes[p.source] = tova::detail::reachOf(*p.curve);
  for (std::size_t j = 0; j < cutters.size(); ++j)
    if (cutters[j]) cutterBoxes[j] = tova::detail::reachOf(*cutters[j]);
  std::vector<std::vector<int>> candidates(curves.size());
  kora::SweepOverlappingBoxPairs(curveBoxes, cutterBoxes, [&](int i, int j) { candidates[i].push_back(j); });
  for (auto& list : candidates) std::sort(list.begin(), list.end());
  return candidates;
}

bool anyCutAtEndOf(const std::vector<CVec2d>& cuts, const CCurve2d& next) {
  const CVec2d start = next.StartPoint(), end = next.EndPoint();
  return std::any_of(cuts.begin(), cuts.end(),
                     [&](const CVec2d& p) { return isCutAtPoint(p, start) || isCutAtPoint(p, end); });
}

// Takes the chain's curves out, first curve last, and empties the chain.
std::vector<Pending> takeCurves(CCoedgeList& chain) {
  std::vector<Pending> curves;
  for (int i = chain.CoedgeCount() - 1; i >= 0; --i) {
    if (CCurve2d* c = chain.GetCurve(i)) curves.emplace_back(c, 0);
    chain.DeleteCoedge(i);
  }
  const int count = static_cast<int>(curves.size());
  for (int i = 0; i < count; ++i) curves[i].source = count - 1 - i;
  return curves;
}

// The far piece of a cut curve, with the cut points that lie on it: at its
// start, where it was cut, and at its end.
Pending farPiece(CCurve2d* piece, int source, const std::vector<CVec2d>& cuts) {
  Pending far(piece, source);
  far.cut = true;
  const CVec2d start = piece->StartPoint(), end = piece->EndPoint();
  for (const CVec2d& p : cuts)
    if (meets(p, start) || meets(p, end)) far.cuts.push_back(p);
  return far;
}

}  // namespace

bool tova::detail::interruptIntoRuns(CCoedgeList& chain, const std::vector<CCurve2d*>& cutters, bool hasPrior,
                                     const CCurve2d* priorLast, InterruptedRuns& out) {
  constexpr int kNone = -2, kPrior = -1;
  const bool closed = chain.IsClosed();
  std::vector<Pending> work = takeCurves(chain);
  const std::vector<std::vector<int>> candidates = cutterCandidates(work, cutters);
  std::vector<PieceRun>& runs = out.runs;
  // −1: the next piece continues the current run; 0: a cut at the joint
  // with the next curve; 1: the next piece is the far part of a cut curve.
  int continuation = -1;
  bool first = true, seamCut = false;
  int current = hasPrior ? kPrior : kNone, firstRun = kNone;
  const auto addToCurrent = [&](CCurve2d* piece) {
    if (current == kNone || continuation != -1) {
      runs.emplace_back();
      current = static_cast<int>(runs.size()) - 1;
    }
    (current == kPrior ? out.prior : runs[current]).emplace_back(piece);
    if (firstRun == kNone) firstRun = current;
  };
  InterruptScratch scratch;
  std::vector<CCurve2d*> pieces;
  std::vector<CVec2d> cuts;
  while (!work.empty()) {
    const Pending step = std::move(work.back());
    work.pop_back();
    // The pieces are clones of the curve, which is read only.
    const CCurve2d& curve = *step.curve;
    pieces.clear();
    if (step.cut) {
      pieces.push_back(step.curve);
      cuts = step.cuts;
    } else {
      interruptBy(curve, cutters, candidates[step.source], scratch, pieces, cuts);
    }
    const CCurve2d* next = work.empty() ? nullptr : work.back().curve.get();
    if (first) {
      const CVec2d start = curve.StartPoint();
      seamCut = std::any_of(cuts.begin(), cuts.end(), [&](const CVec2d& p) { return meets(p, start); });
      first = false;
    }
    const bool cutAtNext = next && !cuts.empty() && anyCutAtEndOf(cuts, *next);
    if (pieces.size() < 2) {
      for (CCurve2d* piece : pieces) addToCurrent(piece);
      continuation = cutAtNext ? 0 : -1;
      continue;
    }
    // Which end of the curve joins the chain drawn so far.
    bool reversed = false;
    const CVec2d end = curve.EndPoint();
    const CCurve2d* last = !runs.empty() ? runs.back().back().get()
                                         : (!out.prior.empty() ? out.prior.back().get() : priorLast);
    if (!hasPrior && runs.empty())
      reversed = next && !meets(end, next->StartPoint()) && !meets(end, next->EndPoint());
    else if (last)
      reversed = meets(end, last->StartPoint()) || meets(end, last->EndPoint());
    if (reversed) std::reverse(pieces.begin(), pieces.end());
    addToCurrent(pieces.front());
    continuation = cutAtNext ? 0 : 1;
    const std::size_t ownRuns = cutAtNext ? pieces.size() : pieces.size() - 1;
    for (std::size_t i = 1; i < ownRuns; ++i) runs.emplace_back(1, pieces[i]);
    if (!cutAtNext) work.push_back(farPiece(pieces.back(), step.source, cuts));
  }
  const bool continuedPrior = firstRun == kPrior;
  if (runs.size() + (continuedPrior ? 1 : 0) < 2) return false;
  // Joined round the seam; pieces that continue the caller's chain stay there.
  if (closed && !seamCut && !continuedPrior && firstRun + 1 < static_cast<int>(runs.size())) {
    PieceRun& tail = runs.back();
    tail.insert(tail.end(), std::make_move_iterator(runs[firstRun].begin()), std::make_move_iterator(runs[firstRun].end()));
    runs.erase(runs.begin() + firstRun);
  }
  return true;
}

CCoedgeList* tova::detail::chainOf(const PieceRun& run) {
  auto* chain = new CCoedgeList;
  for (const CRefPtr<CCurve2d>& piece : run) chain->AddCurve(piece);
  return chain;
}

bool TovaTrimCurve2d::interruptCoedgeList(CCoedgeList* chain, const std::vector<CCurve2d*>& cutters,
                                          std::vector<CCoedgeList*>& chains) {
  if (!chain || cutters.empty()) return false;
  CCoedgeList* prior = chains.empty() ? nullptr : chains.back();
  tova::detail::InterruptedRuns runs;
  const bool cut = tova::detail::interruptIntoRuns(
      *chain, cutters, prior != nullptr, prior ? prior->GetCurve(prior->CoedgeCount() - 1) : nullptr, runs);
  for (const CRefPtr<CCurve2d>& piece : runs.prior) prior->AddCurve(piece);
  for (const tova::detail::PieceRun& run : runs.runs) chains.push_back(tova::detail::chainOf(run));
  return cut;
}
