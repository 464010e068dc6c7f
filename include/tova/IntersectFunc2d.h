#pragma once
// Intersections of 2D curves with curves and with polygons, and how two axis
// curves meet.
//
// Every function reads its arguments and leaves them to the caller (except
// expandLineWithPolygonRoundbox, which edits its line); the kernel's records,
// temporary curves, polygons and cutter chains are released before it
// returns. Besides the polygon cutting and Boolean functions, whose every
// polygon, chain and curve handed out is new and the caller's, two functions
// hand something over: intersect(curve, line) returns a vector the caller
// deletes, and the free extIntersect (tova/Intersect2d.h) a record list the
// caller releases. Output vectors are appended to, except where a function
// says it clears them. A null curve or polygon gives IntersectNone (false,
// −1 where stated) and an untouched output.
#include <vector>

#include "kora/curves/Arc2d.h"
#include "kora/curves/Curve2d.h"
#include "kora/curves/Line2d.h"
#include "kora/predicates/CurvCurvIntersector.h"
#include "kora/query/PositionCodes.h"
#include "kora/topology/CoedgeList.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Vec2.h"
#include "tova/Enums.h"
#include "tova/Export.h"

namespace tova::detail {
class MeetingPoints;
TOVA_API TovaIntersectType meetCurves(const kora::CCurve2d* a, const kora::CCurve2d* b, double tol, MeetingPoints& out);
}  // namespace tova::detail

class TOVA_API TovaIntersectFunc2d {
 public:
  using CVec2d = kora::CVec2d;
  using CCurve2d = kora::CCurve2d;
  using CLine2d = kora::CLine2d;
  using CArc2d = kora::CArc2d;
  using CPolygon = kora::CPolygon;
  using CCoedgeList = kora::CCoedgeList;

  // --- Curves with curves ---

  // Every point where a and b meet within tol, appended to out in the order
  // along a: a crossing or touching gives its point, a common piece longer
  // than g_DistEpsilon both its ends (start, then end along a), a shorter
  // one a single point (an end of a, else an end of b, lying on it, else its
  // middle). Counts only the points this call appends: 0, 1, 2, 3 for more,
  // IntersectOverlap when a common piece was found.
  static TovaIntersectType intersect(const CCurve2d* a, const CCurve2d* b, std::vector<CVec2d>& out, double tol);

  // The crossing points of a with the line b at g_DistEpsilon, up to the
  // first common piece, in a new vector the caller deletes. Null when the
  // curves do not meet; an empty vector when either is null.
  static std::vector<CVec2d>* intersect(const CCurve2d* a, const CLine2d* b);

  // Both curves prolonged (a line to its infinite line, an arc to its
  // circle, an ellipse to the whole ellipse, a spline by the kernel's
  // extension); the points are appended to out. 1, 2, 3 for more points,
  // IntersectOverlap when the prolongations run together.
  static TovaIntersectType extIntersect(const CCurve2d* a, const CCurve2d* b, std::vector<CVec2d>& out, double tol);
  // Only a prolonged; out is cleared first. Results as extIntersect.
  static TovaIntersectType firstExtIntersect(const CCurve2d* a, const CCurve2d* b, std::vector<CVec2d>& out,
                                             double tol);
  // As firstExtIntersect, reporting the first two points (one point goes to
  // both); p1 and p2 are untouched when nothing is found.
  static TovaIntersectType FirstExtIntersect(const CCurve2d* a, const CCurve2d* b, CVec2d& p1, CVec2d& p2,
                                             double tol);
  // The meeting point of both prolongations nearest to ref (a point within
  // g_DistEpsilon of ref wins at once); where they run together, the point of
  // a nearest to ref if it lies on b, else the point of b nearest to ref.
  // False, and out untouched, when they do not meet.
  static bool limitExtIntersect(const CCurve2d* a, const CCurve2d* b, const CVec2d& ref, CVec2d& out);
  // The meeting point of a and b nearest to ref (a later point wins only when
  // nearer by more than g_DistEpsilon); where they run together, the point of
  // a nearest to ref. False, and out untouched, when they do not meet.
  static bool getConnectPt(const CCurve2d* a, const CCurve2d* b, const CVec2d& ref, CVec2d& out);

  // How a meets b, seen from a; ends are compared within tol (see TovaLineIntShape).
  static TovaLineIntShape intShape(const CCurve2d* a, const CCurve2d* b, double tol);

  // Total length of the pieces a and b have in common (as parameter length
  // along a), at g_DistEpsilon; 0 when they only cross.
  static double overlayLength(const CCurve2d* a, const CCurve2d* b);

  // --- Curves with polygons ---

  // Where c meets the boundary of poly within tol, ordered along c. With
  // addInnerEnds, c's start and then its end are added at the back when they
  // lie strictly inside poly (unless that end is already the first or last
  // point found). Counts the points this call appends: 0, 1, 2, 3 for more;
  // never IntersectOverlap.
  static TovaIntersectType intersect(const CCurve2d* c, const CPolygon* poly, std::vector<CVec2d>& out,
                                     bool addInnerEnds, double tol);
  // The points where c meets every edge of poly, sorted along c; points
  // whose parameters on c agree within tol are one. A common piece longer
  // than 10·tol gives both ends and the result IntersectOverlap; otherwise
  // the count of points appended decides as above.
  static TovaIntersectType intersect_New(const CCurve2d* c, const CPolygon* poly, std::vector<CVec2d>& out,
                                         double tol);
  // As intersect_New with c prolonged (the edges are not).
  static TovaIntersectType extIntersect(const CCurve2d* c, const CPolygon* poly, std::vector<CVec2d>& out,
                                        double tol);
  // c against poly at the default tolerance (kora::EnCurvePolygonPosition);
  // −1 when either is null.
  static kora::EnCurvePolygonPosition intersectType(const CCurve2d* c, const CPolygon* poly);
  // Moves the ends of a line outward to where its carrier meets the bounding
  // rectangle of poly beyond them; the line is never shortened. Curves that
  // are not lines, null arguments and polygons with a degenerate box are left
  // alone.
  static void expandLineWithPolygonRoundbox(CCurve2d* line, const CPolygon* poly);

  // --- Fixed shapes ---
  // Each intersects within tol and copies the first one or two points of the
  // core intersect: one point goes to both outputs, two or more give the
  // first two; the outputs are untouched when nothing is found. Points given
  // as start and end build segments; an arc type with a radius builds an arc
  // from start to end; a centre and a radius build a full circle.

  // Null, or b of another kind than a while a is not a line, gives IntersectNone.
  static TovaIntersectType intersect(const CLine2d* a, const CLine2d* b, CVec2d& p, double tol);
  static TovaIntersectType intersect(const CLine2d* a, const CLine2d* b, CVec2d& p1, CVec2d& p2, double tol);
  // b must be a line.
  static TovaIntersectType intersect(const CVec2d& s, const CVec2d& e, const CLine2d* b, CVec2d& p, double tol);
  static TovaIntersectType intersect(const CVec2d& s1, const CVec2d& e1, const CVec2d& s2, const CVec2d& e2,
                                     CVec2d& p1, CVec2d& p2, double tol);
  // a must be a line and b an arc.
  static TovaIntersectType intersect(const CLine2d* a, const CArc2d* b, CVec2d& p1, CVec2d& p2, double tol);
  static TovaIntersectType intersect(const CLine2d* a, const CVec2d& centre, double r, CVec2d& p1, CVec2d& p2,
                                     double tol);
  static TovaIntersectType intersect(const CVec2d& s, const CVec2d& e, const CVec2d& as, const CVec2d& ae,
                                     CArc2d::ArcType t, double r, CVec2d& p1, CVec2d& p2, double tol);
  static TovaIntersectType intersect(const CVec2d& s, const CVec2d& e, const CArc2d* b, CVec2d& p1, CVec2d& p2,
                                     double tol);
  static TovaIntersectType intersect(const CArc2d* a, const CArc2d* b, CVec2d& p1, CVec2d& p2, double tol);
  static TovaIntersectType intersect(const CVec2d& c1, double r1, const CVec2d& c2, double r2, CVec2d& p1,
                                     CVec2d& p2, double tol);
  static TovaIntersectType intersect(const CVec2d& s1, const CVec2d& e1, CArc2d::ArcType t1, double r1,
                                     const CVec2d& s2, const CVec2d& e2, CArc2d::ArcType t2, double r2, CVec2d& p1,
                                     CVec2d& p2, double tol);

  // --- Polygon cutting ---
  // The cuts go through the kernel's polygon splitter, the cutter's open
  // ends prolonged along their curves to the boundary (kora::kExtendCurve).
  // Pieces are appended; every output pointer is set (null when there is
  // nothing to hand over, as on every false): first, second and remainder as
  // kora::CPolySplit gives them, the remainder being the cutter's parts
  // outside the polygon.

  // poly split by line into the part left of the line's direction (first) and
  // the part right of it (second); false for a null argument or a line that
  // does not divide poly.
  static bool cut(const CPolygon* poly, const CLine2d* line, CPolygon** first, CPolygon** second,
                  CCoedgeList** remainder);
  // poly split by the polyline through points.
  static bool linesCut(const std::vector<CVec2d>& points, const CPolygon* poly, std::vector<CPolygon*>& pieces,
                       CCoedgeList** remainder);
  // The region bounded by the chain boundary (taken as one loop) split by
  // cutter; false without splitting when that loop is not a valid region
  // (closed, connected, sound curves, no self-contact, counter-clockwise).
  static bool linesCut(const CCoedgeList* boundary, const CCoedgeList* cutter, std::vector<CPolygon*>& pieces,
                       CCoedgeList** remainder);
  // poly split by the chain of curves in order; false when there is none.
  static bool subLines(const std::vector<CCurve2d*>& curves, const CPolygon* poly, std::vector<CPolygon*>& pieces,
                       CCoedgeList** remainder);
  // poly split by the boundary of cutterPoly: all its loops, in order.
  static bool subLines(const CPolygon* cutterPoly, const CPolygon* poly, std::vector<CPolygon*>& pieces,
                       CCoedgeList** remainder);
  // The part of c before (keepSecond false) or after (true) its single
  // crossing with line, as a new curve; null when they meet nowhere or more
  // than once, or when that part is empty (the crossing at c's start, or end).
  static CCurve2d* cut(const CCurve2d* c, const CLine2d* line, bool keepSecond);

  // --- Polygon Booleans, on the calling thread's 2D Boolean operator ---
  // Results are new polygons, or null when empty.

  // a less b; a copy of a when b is null; null when a is.
  static CPolygon* subPolygon(const CPolygon* a, const CPolygon* b);
  // Null when either is null.
  static CPolygon* intPolygon(const CPolygon* a, const CPolygon* b);
  // The union; a copy of the one present; null when neither is.
  static CPolygon* mergePolygon(const CPolygon* a, const CPolygon* b);
  // a less b; allClosed is true unless a loop of the result is not closed.
  // flag is not used. Null (allClosed true) when either is null.
  static CPolygon* SubPolygonIncludeFindClose(const CPolygon* a, const CPolygon* b, bool& allClosed, bool flag);

  // Appends the points where the boundaries of a and b meet within tol,
  // then, with addInnerVertices, the curve start points of a strictly inside
  // b and those of b strictly inside a; a point within g_DistEpsilon of one
  // out already holds (from before the call too) is left out.
  static void intersectPts(const CPolygon* a, const CPolygon* b, std::vector<CVec2d>& out, bool addInnerVertices,
                           double tol);

 private:
  friend TovaIntersectType tova::detail::meetCurves(const kora::CCurve2d*, const kora::CCurve2d*, double,
                                                    tova::detail::MeetingPoints&);
  // The one point that stands for a record the core does not take as a
  // common piece: a crossing's point; for a short common piece an end of a,
  // else an end of b, that the piece covers within tol, else its middle on a.
  static CVec2d convertIntersectPt(const CCurve2d* a, const CCurve2d* b, const kora::CCurvCurvInt* record,
                                   double tol);
};
