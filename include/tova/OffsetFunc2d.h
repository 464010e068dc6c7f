#pragma once
// Curves, chains, loops and polygons moved sideways by one distance or by a
// distance per coedge (in coedge order). A positive distance moves a curve to
// its left, so a counter-clockwise loop inward and a clockwise loop outward.
//
// Distances per coedge come as a vector, which must hold one per coedge (any
// other count gives null), or as a bare pointer, from which exactly one
// distance per coedge is read: the caller makes sure that many are there.
//
// Every kernel offset is asked with connect option 0 (neighbours prolonged to
// their intersection) and the tolerance 0.0001. Every result is new and the
// caller's (release it with kora::Free); a failed offset (bad input, an offset
// that leaves nothing) gives null and leaves nothing behind.
#include <vector>

#include "kora/curves/Curve2d.h"
#include "kora/offset/OffsetCoedgeMap.h"
#include "kora/topology/CoedgeList.h"
#include "kora/topology/Loop.h"
#include "kora/topology/Polygon.h"
#include "tova/Export.h"

class TOVA_API TovaOffsetFunc2d {
 public:
  TovaOffsetFunc2d() = default;
  TovaOffsetFunc2d(const TovaOffsetFunc2d&) = default;
  TovaOffsetFunc2d& operator=(const TovaOffsetFunc2d&) { return *this; }

  // The curve moved by distance without self-intersection, or null (a null
  // curve, a collapsing offset).
  static kora::CCurve2d* offSetCurve(const kora::CCurve2d* curve, double distance);

  // The chain offset as an open chain; a closed chain is joined round. The
  // coedge map is not handed out.
  static kora::CCoedgeList* offSetCoedgeList(const kora::CCoedgeList* list, double distance);
  static kora::CCoedgeList* offSetCoedgeList(const kora::CCoedgeList* list, const std::vector<double>& distances);
  static kora::CCoedgeList* offSetCoedgeList(const kora::CCoedgeList* list, const double* distances);

  // Every loop of the polygon offset, self-intersections removed, so one loop
  // may become several. When map is given it receives the coedge map (the
  // caller deletes it) on success and null otherwise.
  static kora::CPolygon* offsetPolygon(const kora::CPolygon* polygon, double distance,
                                       kora::COffsetCoedgeMap** map = nullptr);
  static kora::CPolygon* offsetPolygon(const kora::CPolygon* polygon, const std::vector<double>& distances,
                                       kora::COffsetCoedgeMap** map = nullptr);
  static kora::CPolygon* offsetPolygon(const kora::CPolygon* polygon, const double* distances,
                                       kora::COffsetCoedgeMap** map = nullptr);

  // The first loop of the loop's offset region (it keeps the loop's sense).
  // On success, when given: *offsetIndex gets a new int array (delete[]) with
  // one entry per input coedge, the index in the result of the coedge made
  // from it; *initIndex one entry per result coedge, the input coedge it came
  // from. −1 marks an input coedge that vanished (or went to another loop of
  // the region) and a result coedge made of no input coedge.
  static kora::CLoop* offSetLoop(const kora::CLoop* loop, double distance, int** offsetIndex = nullptr,
                                 int** initIndex = nullptr);
  static kora::CLoop* offSetLoop(const kora::CLoop* loop, const std::vector<double>& distances,
                                 int** offsetIndex = nullptr, int** initIndex = nullptr);
  static kora::CLoop* offSetLoop(const kora::CLoop* loop, const double* distances, int** offsetIndex = nullptr,
                                 int** initIndex = nullptr);
};
