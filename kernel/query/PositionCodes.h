#pragma once

namespace kora {

// The answers of CPositionJudge. Every "within the tolerance" below means
// within the judge's distance tolerance (or the one passed to the query).
// Bad input (null objects, empty chains, non-finite points, curves that are
// not IsValid) gets the code marked "undetermined" of its enum, never a
// guess.

// A point against a curve. 0, 1 and 2 mean that the point lies on the curve;
// every other value means that it does not.
enum EnPtCurvePosition : int {
  kPtCurveStart = 0,     // within the tolerance of the start point
  kPtCurveInterior = 1,  // on the curve, farther than the tolerance from both ends
  kPtCurveEnd = 2,       // within the tolerance of the end point (start wins on a closed curve)
  kPtCurveLeft = 3,      // off the curve, left of its carrier's direction (inside a counter-clockwise circle)
  kPtCurveRight = 4,     // off the curve, right of its carrier's direction
  kPtCurveBeforeStart = 5,  // bounded only: on the carrier but beyond the start point
  kPtCurveAfterEnd = 6,     // bounded only: on the carrier but beyond the end point
  kPtCurveUndetermined = 7,  // null or invalid curve, non-finite point
};

// A point against the infinite carrier of a line (or the circle of an arc).
enum EnPtPosition : int {
  kPtOnLine = 0,         // within the tolerance of the carrier
  kPtLeftOfLine = 1,     // left of the direction of travel (inside a counter-clockwise circle)
  kPtRightOfLine = 2,    // right of it
  kPtLineUndetermined = 3,  // null or invalid curve, non-finite point
};

// A point against a region (polygon, loop, chain, box).
enum ValuePosition : int {
  kPosUndetermined = 0,  // null or empty region, non-finite point
  kPosInside = 1,        // strictly inside, farther than the tolerance from the boundary
  kPosOnBoundary = 2,    // within the tolerance of the boundary
  kPosOutside = 3,       // strictly outside, farther than the tolerance from the boundary
};

// A curve, or the curves of a chain, against a region. "Inside" and
// "outside" are strict (farther than the tolerance from the boundary);
// "along the boundary" means within the tolerance of it.
enum EnCurvePolygonPosition : int {
  kCurvePolyUndetermined = 0,  // null, empty or invalid input
  kCurvePolyApart = 1,         // no common point: outside and farther than the tolerance from the boundary
  kCurvePolyInside = 2,        // inside or along the boundary everywhere, strictly inside somewhere
  kCurvePolyCrossing = 3,      // strictly inside somewhere and strictly outside somewhere
  kCurvePolyOnBoundary = 4,    // along the boundary everywhere
  kCurvePolyTouching = 5,      // outside or along the boundary everywhere, touching it at a point or more
};

// Two regions (EnLoopLoopPosition for the regions that two loops bound,
// EnPolygonPolygonPosition for polygons with holes and several outer loops).
// Boundaries closer than the tolerance count as common.
enum EnRegionRegionPosition : int {
  kRegionUndetermined = 0,  // null, empty or degenerate input
  kRegionApart = 1,         // no common point
  kRegionAInsideB = 2,      // a lies within b (boundaries may touch or run together), a ≠ b
  kRegionBInsideA = 3,      // b lies within a, b ≠ a
  kRegionEqual = 4,         // the same region within the tolerance
  kRegionOverlapping = 5,   // the interiors share a part, and each has a part outside the other
  kRegionTouching = 6,      // no common interior, the boundaries meet at points or along pieces
};
using EnLoopLoopPosition = EnRegionRegionPosition;
using EnPolygonPolygonPosition = EnRegionRegionPosition;

// Two curves. 2 to 5 are the overlapping classes: the curves run together
// (within the tolerance, either direction) over a piece longer than the
// tolerance.
enum EnCurveCurvePosition : int {
  kCurveCurveApart = 0,     // no common point; also the answer for null or invalid curves
  kCurveCurveMeet = 1,      // common points (crossings, touches) but no common piece
  kCurveCurveSame = 2,      // each lies along the other: the same curve, possibly reversed
  kCurveCurveAInB = 3,      // a lies along b, b is longer
  kCurveCurveBInA = 4,      // b lies along a, a is longer
  kCurveCurvePartial = 5,   // a common piece, and each has a part off the other
};

}  // namespace kora
