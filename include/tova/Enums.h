#pragma once
// The library's result codes. The values are part of the interface.

// How many points two curves have in common.
enum TovaIntersectType {
  IntersectNone = 0,         // none, or a null argument
  IntersectOnePoint = 1,
  IntersectTwoPoints = 2,
  IntersectMultiPoints = 3,  // three or more
  IntersectOverlap = 4,      // a common stretch longer than the tolerance
};

// Kind and sense of a 2D curve.
enum TovaCurve2dType {
  Curve2dLine = 0,         // also a null curve, or an arc of no valid sense
  Curve2dArcCCW = 1,       // sweeping at most π
  Curve2dArcCW = 2,
  Curve2dMajorArcCCW = 3,  // sweeping more than π
  Curve2dMajorArcCW = 4,
  Curve2dEllipse = 5,      // an ellipse or elliptic arc
  Curve2dOther = 6,
};

// How two wall-axis-like curves meet, seen from the first.
enum TovaLineIntShape {
  ShapeNone = 0,        // no end contact and no intersection
  ShapeStartJoin = 1,   // the first's start touches an end of the second; its end does not
  ShapeEndJoin = 2,     // the first's end touches an end of the second; its start does not
  ShapeBothJoin = 3,    // both ends of the first touch ends of the second
  ShapeOtherEndOn = 4,  // one meeting point: an end of the second, not of the first
  ShapeStartOn = 5,     // one meeting point: the start of the first
  ShapeEndOn = 6,       // one meeting point: the end of the first
  ShapeCrossFlat = 7,   // crossing; the first's chord is not the steeper
  ShapeCrossSteep = 8,  // crossing; the first's chord is the steeper
};
