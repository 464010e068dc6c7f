/*
 * Turns raw offset loops into a polygon without altering their curves, or refuses the whole set
 * when a loop folds or the loops touch themselves. Each loop kept also leaves a list in sources
 * that leads its curves back to the input.
 */
#include "region/OffsetCleanup.h"

#include "core/RefPtr.h"
#include "topology/RegionChecks.h"

namespace kora {
namespace {

CLoop* MakeLoop(const CRawOffset& raw) {
  auto* loop = new CLoop;
  for (const CRawOffsetCurve& c : raw.curves) loop->AddCurve(c.curve.get());
  return loop;
}

std::vector<CoedgeIndexStru> Sources(const CRawOffsetLoop& loop) {
  std::vector<CoedgeIndexStru> s;
  // Entry n describes curve n of the loop; a curve with a negative source gets a default entry,
  // which keeps the two in step.
  for (const CRawOffsetCurve& c : loop.raw.curves)
    s.push_back(c.source >= 0 ? CoedgeIndexStru{loop.inputLoop, c.source} : CoedgeIndexStru{});
  return s;
}

}  // namespace

CPolygon* CleanOffsetLoops(const std::vector<CRawOffsetLoop>& loops, int sign, double tol,
                           std::vector<std::vector<CoedgeIndexStru>>& sources, bool& ok) {
  sources.clear();
  ok = true;
  std::vector<CRefPtr<CLoop>> raw;
  std::vector<const CCoedgeList*> chains;
  bool folds = false;
  for (const CRawOffsetLoop& l : loops) {
    raw.emplace_back(MakeLoop(l.raw));
    chains.push_back(raw.back().get());
    folds = folds || l.raw.folds;
  }
  if (folds || HasSelfContact(chains.data(), static_cast<int>(chains.size()), tol)) {
    ok = false;
    return nullptr;
  }

  // Simple raw loops are the result as they stand: those that still run
  // their input's way, holes only within a kept outer loop.
  CRefPtr<CPolygon> region(new CPolygon);
  bool outerKept = false;
  for (size_t k = 0; k < loops.size(); ++k) {
    // With sign -1 the roles swap: a loop of sign -1 counts as outer, since the product is 1.
    const bool outer = loops[k].sign * sign > 0;
    const bool keep = raw[k]->CoedgeCount() > 0 && raw[k]->ClockSign() == loops[k].sign && (outer || outerKept);
    // Holes follow their outer loop in the input, so a dropped outer loop also drops those up to
    // the next outer one.
    if (outer) outerKept = keep;
    if (!keep) continue;
    region->AddLoop(raw[k].get());
    sources.push_back(Sources(loops[k]));
  }
  // Null with ok still true means that nothing was left, not a refusal.
  if (region->LoopCount() == 0) return nullptr;
  return region.release();
}

}  // namespace kora
