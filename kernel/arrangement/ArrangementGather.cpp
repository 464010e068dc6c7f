/*
 * Gathers input curves into one flat list, divided into consecutive runs called chains. AddCurve,
 * AddLoop and AddChain open a chain, pass the curves that Takes accepts to AddInput, then close
 * it. The order matters: an input records the newest chain as its own, and a chain's count is
 * whatever was added since it opened, so chains must not nest.
 */
#include <cmath>
#include <utility>

#include "kora/curves/Line2d.h"
#include "kora/arrangement/Arrangement.h"
#include "kora/topology/detail/RegionChecks.h"

namespace kora {

void CArrangement::BeginChain(bool closed) {
  Chain chain;
  chain.firstInput = InputCount();
  chain.closed = closed;
  m_chains.push_back(chain);
  m_inChain = true;
}

void CArrangement::EndChain() {
  Chain& chain = m_chains.back();
  chain.inputCount = InputCount() - chain.firstInput;
  m_inChain = false;
  // An empty chain is the last one and no input carries its index, so dropping it renumbers
  // nothing.
  if (chain.inputCount == 0) m_chains.pop_back();
}

// Soundness is tested first, so that Length is not asked of a null curve.
bool CArrangement::Takes(const CCurve2d* curve) const { return IsSoundCurve(curve) && curve->Length() > m_tol; }

void CArrangement::AddInput(CRefPtr<CCurve2d> curve, const CArrSource& source) {
  Input input;
  input.curve = std::move(curve);
  input.source = source;
  input.chain = static_cast<int>(m_chains.size()) - 1;
  m_inputs.push_back(std::move(input));
}

void CArrangement::AddCurve(const CCurve2d* curve, const CArrSource& source) {
  if (!Takes(curve)) return;
  // A curve added outside AddLoop and AddChain is a chain of its own.
  const bool own = !m_inChain;
  if (own) BeginChain(curve->IsClosed());
  AddInput(curve->Clone(), source);
  if (own) EndChain();
}

void CArrangement::AddLoop(const CCoedgeList& loop, int operand, int loopIndex) {
  BeginChain(true);
  bool any = false;
  CVec2d first, last;
  // Most joints are exact: no distance to measure there.
  const auto gap = [&](const CVec2d& from, const CVec2d& to) { return from != to && from.Distance(to) > m_tol; };
  for (int i = 0; i < loop.CoedgeCount(); ++i) {
    CCurve2d* c = loop.GetCurve(i);
    if (!Takes(c)) continue;
    const CVec2d start = c->StartPoint();
    // Measured from the last curve taken, so skipped curves count as gap: at tolerance 0.01, a
    // jump of 0.005 stays and one of 0.02 gets a line.
    if (any && gap(last, start)) AddInput(new CLine2d(last, start), {operand, loopIndex, -1});
    if (!any) first = start;
    any = true;
    AddInput(c, {operand, loopIndex, i});
    last = c->EndPoint();
  }
  // A lone open curve is closed here too, by a line from its end to its start.
  if (any && gap(last, first)) AddInput(new CLine2d(last, first), {operand, loopIndex, -1});
  EndChain();
}

void CArrangement::AddChain(const CCoedgeList& chain, int operand, int loopIndex) {
  BeginChain(false);
  for (int i = 0; i < chain.CoedgeCount(); ++i)
    if (Takes(chain.GetCurve(i))) AddInput(chain.GetCurve(i), {operand, loopIndex, i});
  EndChain();
}

void CArrangement::AddPolygon(const CPolygon* polygon, int operand) {
  if (!polygon) return;
  // Starts from the inputs already held, since reserve takes a total; gap lines are not counted
  // and may still grow the vector.
  std::size_t curves = m_inputs.size();
  for (int i = 0; i < polygon->LoopCount(); ++i)
    if (const CLoop* loop = polygon->GetLoop(i)) curves += loop->CoedgeCount();
  m_inputs.reserve(curves);
  for (int i = 0; i < polygon->LoopCount(); ++i)
    if (const CLoop* loop = polygon->GetLoop(i)) AddLoop(*loop, operand, i);
}

}  // namespace kora
