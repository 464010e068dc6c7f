#pragma once
// Drawing a section outline curve by curve.
#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/topology/Loop.h"
#include "kora/topology/Polygon.h"

namespace tova::detail {

inline void addLine(kora::CCoedgeList& chain, const kora::CVec2d& from, const kora::CVec2d& to) {
  chain.AddCurve(new kora::CLine2d(from, to));
}
inline void addArc(kora::CCoedgeList& chain, const kora::CVec2d& centre, const kora::CVec2d& from,
                   const kora::CVec2d& to, int sense) {
  chain.AddCurve(new kora::CArc2d(centre, from, to, sense));
}
// From the end of the chain drawn so far.
inline void lineTo(kora::CCoedgeList& chain, const kora::CVec2d& to) { addLine(chain, chain.EndPoint(), to); }
inline void arcTo(kora::CCoedgeList& chain, const kora::CVec2d& centre, const kora::CVec2d& to, int sense) {
  addArc(chain, centre, chain.EndPoint(), to, sense);
}

// A new polygon of the loop, or null (the loop released) when the loop is
// not strictly valid.
inline kora::CPolygon* polygonOfValidLoop(const kora::CRefPtr<kora::CLoop>& loop) {
  if (!loop->IsStrictlyValid()) return nullptr;
  auto* polygon = new kora::CPolygon;
  polygon->AddLoop(loop);
  return polygon;
}

}  // namespace tova::detail
