#pragma once
#include <vector>

#include "kora/core/Export.h"
#include "kora/topology/CoedgeList.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Tolerance.h"

namespace kora {

// How a cutter's open ends are prolonged: the start of its first curve and
// the end of its last, unless another end of the cutter meets them (a closed
// cutter, a chain of loops). Only an end that lies strictly inside the
// region is prolonged, up to the first point where the prolongation meets
// the region's boundary; ends on the boundary or outside stay as they are.
enum EnExtendType {
  kExtendNone = 0,     // the cutter as given: a cut that stops inside divides nothing there
  kExtendTangent = 1,  // straight on along the tangent at the end
  kExtendCurve = 2,    // along the end curve's own carrier: a line along its line, an
                       // arc round its circle, an ellipse round the ellipse (a spline,
                       // or a carrier that closes without meeting the boundary, goes
                       // straight on along the tangent)
};

// Cuts a planar region along a chain of curves.
//
// The region is read by the non-zero rule, like the Boolean operands (its
// overlapping loops count as their union). The cutter is an open or closed
// chain of any curves, crossings with itself included; pieces of it that
// run inside the region divide it, pieces along the boundary follow it, and
// a piece that has the same face on both sides (a slit that stops inside, a
// bridge from the outline to a hole) divides nothing and leaves no trace.
// Pieces are new polygons (no reference held; the caller owns them), each
// one face: an outer loop counter-clockwise followed by its clockwise
// holes. Lines stay lines and arcs stay arcs of the input centres and radii.
//
// The remainder is a new chain (owned by the caller) of the parts of the
// cutter that lie outside the region, neither inside nor along its
// boundary, in the cutter's order and direction; prolongations never take
// part in it. It is null when the cutter has no such part.
//
// On failure nothing is handed over: the pieces vector is left as it was
// and every output pointer is set to null. Failures are a null or empty
// region or cutter, an unknown extension type, input that is not finite or
// too large for the distance epsilon, and a cutter that divides nothing.
class KORA_API CPolySplit {
 public:
  CPolySplit() = default;

  // Points closer than this are one point. Returns the previous value; a
  // value that is not a positive finite number is refused (nothing changes).
  double SetDistEpsilon(double distEpsilon);
  double GetDistEpsilon() const { return m_distEpsilon; }

  // Appends every face of the region as cut by the cutter (faces the cutter
  // does not reach included) and returns true. keepWhole also accepts a
  // cutter that divides nothing: the pieces are then the region's faces as
  // they stand.
  bool Split(const CPolygon* polygon, const CCoedgeList* cutter, std::vector<CPolygon*>& pieces,
             CCoedgeList** remainder, EnExtendType extendType, bool keepWhole);

  // The faces left of the cutter's direction go to first, those right of it
  // to second, each side as one region (faces of one side that meet, such as
  // an island filling another's hole, become one). A face the cutter
  // bounds on both sides goes to the side along which more of its boundary
  // runs; a face it does not reach, to the side of the nearest point of the
  // cutter. True only when both sides get a face; a null output pointer
  // drops that side.
  bool BinarySplit(const CPolygon* polygon, const CCoedgeList* cutter, CPolygon** first, CPolygon** second,
                   CCoedgeList** remainder, EnExtendType extendType);

 private:
  double m_distEpsilon = g_DistEpsilon;
};

}  // namespace kora
