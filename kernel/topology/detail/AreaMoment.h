#pragma once
#include "kora/curves/Curve2d.h"
#include "kora/values/Box2.h"
#include "kora/values/Vec2.h"

namespace kora {

class CCoedgeList;

// Signed area and first moment of area (∬(q − origin) dA) of a region,
// taken about an origin near the geometry so that far-off coordinates keep
// their precision.
struct CAreaMoment {
  double area = 0;
  CVec2d moment{0, 0};
  CAreaMoment& operator+=(const CAreaMoment& t);
};

// What a curve contributes to the area and moment of a closed chain about
// origin: the triangle (origin, start, end) plus, for an arc, its circular
// segment, in closed form; other kinds convert their own terms.
CAreaMoment CurveAreaMoment(const CCurve2d& curve, const CVec2d& origin);

// The chain closed by the chord from its end to its start, about origin,
// with a straight piece across every gap between curves. Coedges without a
// curve are skipped.
CAreaMoment ChainAreaMoment(const CCoedgeList& chain, const CVec2d& origin);

// The areas alone, the same figures as the area of the moments above at
// less cost: where only the size or the sense of a region is needed.
double CurveArea(const CCurve2d& curve, const CVec2d& origin);
double ChainArea(const CCoedgeList& chain, const CVec2d& origin);

// A chain's Area(), Length() and Box(), the same figures, read in one pass.
struct CChainFigures {
  double area = 0;
  double length = 0;
  CBox2d box;
};
CChainFigures ChainFigures(const CCoedgeList& chain);

}  // namespace kora
