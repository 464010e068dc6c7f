#pragma once
// Interrupting and trimming curves and chains of curves with cutter curves.
//
// Interrupting cuts a curve, or an open or closed chain, at every crossing
// with the cutters (overlaps do not cut). Trimming interrupts and then drops
// the pieces a pick selects: with one pick point (p1 and p2 within
// g_DistEpsilon) the piece nearest it, or every chain passing within tol of
// it; with two, every piece or chain touching the box they span. The
// survivors that meet are joined again, across the seam of a closed curve
// or chain too.
//
// Pieces and chains placed in the output vectors are new and the caller's
// (no reference held); the vectors are appended to, and entries that were in
// them before the call are never touched. Cutters are read only; null
// cutters are skipped. Pieces shorter than 0.0001 in parameter are dropped.
#include <vector>

#include "kora/curves/Curve2d.h"
#include "kora/topology/CoedgeList.h"
#include "kora/values/Box2.h"
#include "kora/values/Vec2.h"
#include "tova/Export.h"

class TOVA_API TovaTrimCurve2d {
 public:
  TovaTrimCurve2d() = default;
  TovaTrimCurve2d(const TovaTrimCurve2d&) = default;
  TovaTrimCurve2d& operator=(const TovaTrimCurve2d&) = default;

  // Appends the pieces of c between its crossings (c itself, cloned, when
  // nothing crosses it) and replaces points with the crossing points. A
  // closed arc or ellipse is cut round its seam. True when a cutter crosses
  // c; false, outputs untouched, for a null curve or no cutters.
  static bool interruptCurve2d(const kora::CCurve2d* c, const std::vector<kora::CCurve2d*>& cutters,
                               std::vector<kora::CCurve2d*>& pieces, std::vector<kora::CVec2d>& points);
  // Cuts the chain into chains at the crossings and empties it. A closed
  // chain whose seam is not a cut point is joined round it. True when at
  // least two chains result.
  static bool interruptCoedgeList(kora::CCoedgeList* chain, const std::vector<kora::CCurve2d*>& cutters,
                                  std::vector<kora::CCoedgeList*>& chains);
  // Trims a curve; true when at least one piece is appended. tol has no effect.
  static bool trimCurve2d(const kora::CCurve2d* c, const std::vector<kora::CCurve2d*>& cutters,
                          const kora::CVec2d& p1, const kora::CVec2d& p2, std::vector<kora::CCurve2d*>& out,
                          double tol);
  // Trims a chain, which is re-oriented head to tail and then emptied; true
  // when at least one chain is appended. A single pick drops every chain
  // with a curve closer than tol to p1.
  static bool trimCoedgeList(kora::CCoedgeList* chain, const std::vector<kora::CCurve2d*>& cutters,
                             const kora::CVec2d& p1, const kora::CVec2d& p2, std::vector<kora::CCoedgeList*>& out,
                             double tol);

 private:
  // Reverses the chain, then turns its curves so that each starts where the
  // one before ends; false when two neighbours do not touch.
  static bool adjustCoedgeList(kora::CCoedgeList* chain);
  static bool curve2dIntersectBox2d(const kora::CCurve2d* c, const kora::CBox2d& box);
  // A closed arc or ellipse.
  static bool isCloseCase(const kora::CCurve2d* c);
};
