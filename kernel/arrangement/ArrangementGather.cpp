#include <cmath>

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
  if (chain.inputCount == 0) m_chains.pop_back();
}

void CArrangement::AddCurve(const CCurve2d* curve, const CArrSource& source) {
  if (!IsSoundCurve(curve) || curve->Length() <= m_tol) return;
  // A curve added outside AddLoop and AddChain is a chain of its own.
  const bool own = !m_inChain;
  if (own) BeginChain(curve->IsClosed());
  Input input;
  input.curve = curve->Clone();
  input.source = source;
  input.chain = static_cast<int>(m_chains.size()) - 1;
  m_inputs.push_back(input);
  if (own) EndChain();
}

void CArrangement::AddLoop(const CCoedgeList& loop, int operand, int loopIndex) {
  BeginChain(true);
  bool any = false;
  CVec2d first, last;
  for (int i = 0; i < loop.CoedgeCount(); ++i) {
    const CCurve2d* c = loop.GetCurve(i);
    if (!IsSoundCurve(c) || c->Length() <= m_tol) continue;
    if (any && last.Distance(c->StartPoint()) > m_tol) {
      const CLine2d gap(last, c->StartPoint());
      AddCurve(&gap, {operand, loopIndex, -1});
    }
    if (!any) first = c->StartPoint();
    any = true;
    AddCurve(c, {operand, loopIndex, i});
    last = c->EndPoint();
  }
  if (any && last.Distance(first) > m_tol) {
    const CLine2d gap(last, first);
    AddCurve(&gap, {operand, loopIndex, -1});
  }
  EndChain();
}

void CArrangement::AddChain(const CCoedgeList& chain, int operand, int loopIndex) {
  BeginChain(false);
  for (int i = 0; i < chain.CoedgeCount(); ++i) AddCurve(chain.GetCurve(i), {operand, loopIndex, i});
  EndChain();
}

void CArrangement::AddPolygon(const CPolygon* polygon, int operand) {
  if (!polygon) return;
  for (int i = 0; i < polygon->LoopCount(); ++i)
    if (const CLoop* loop = polygon->GetLoop(i)) AddLoop(*loop, operand, i);
}

}  // namespace kora
