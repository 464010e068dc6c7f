#pragma once
#include "kora/curves/Curve2d.h"
#include "kora/topology/CoedgeList.h"

namespace kora {

// Present, IsValid, with a finite box, and longer than g_DistEpsilon; the
// box is handed back when asked for.
bool IsSoundCurve(const CCurve2d* curve, CBox2d* box = nullptr);
bool HasSoundCurves(const CCoedgeList& chain);

// Whether two curves of the chains cross, overlap or touch within
// tolerance, other than neighbours of one chain meeting at their shared
// vertex. Curves that are not sound are left out (they fail on their own
// account); neighbours are taken across them. Pairs are pruned by a sweep
// over their boxes.
bool HasSelfContact(const CCoedgeList* const* chains, int count, double tolerance);

}  // namespace kora
