/*
 * Removes the picked part of a single curve. trimCurve2d has interruptCurve2d cut the curve at its
 * crossings, drops either the piece nearest a point or the pieces that touch a window, and appends
 * the rest to out, joined where they meet. The pieces are raw pointers owned here until they are
 * freed or placed in out, so each path has to do one of the two.
 */
#include <cmath>
#include <limits>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/predicates/Curve2dMindist.h"
#include "kora/query/PositionJudge.h"
#include "planar/TrimSupport.h"
#include "tova/Curve2dFunc.h"
#include "tova/TrimCurve2d.h"

using kora::CCurve2d;
using kora::CVec2d;
using tova::detail::meets;

namespace {

// The index of the piece nearest p (the first of equals), or −1 when no
// distance is a number.
int nearestPiece(const std::vector<CCurve2d*>& pieces, const CVec2d& p) {
  int best = -1;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (int i = 0; i < static_cast<int>(pieces.size()); ++i) {
    kora::CCurve2dMindist mindist(pieces[i], true);
    mindist.SetQueryPoint(p);
    const double d = std::fabs(mindist.GetDistance());
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

// Appends piece to out, merged into the piece before it when they meet.
// A merge the kernel refuses keeps both rather than losing the piece.
void appendJoined(std::vector<CCurve2d*>& out, std::size_t firstOwn, CCurve2d* piece) {
  // Entries before firstOwn were in out before this call and must not be merged into or freed.
  if (out.size() > firstOwn) {
    CCurve2d*& last = out.back();
    if (meets(piece->EndPoint(), last->StartPoint()) || meets(piece->StartPoint(), last->EndPoint())) {
      if (CCurve2d* merged = TovaCurve2dFunc::mergeCurve2d(last, piece)) {
        // The merged curve replaces both inputs, and since last refers to the slot in out, the
        // assignment below swaps it in place.
        kora::Free(last);
        kora::Free(piece);
        last = merged;
        return;
      }
    }
  }
  out.push_back(piece);
}

}  // namespace

bool TovaTrimCurve2d::curve2dIntersectBox2d(const CCurve2d* c, const kora::CBox2d& box) {
  // The box test settles distant curves before a polygon has to be built.
  if (!c || !c->Box().Intersects(box, kora::g_DistEpsilon)) return false;
  kora::CPolygon rectangle;
  rectangle.AddLoop(new kora::CLoop(
      std::vector<CVec2d>{box.min, {box.max.x, box.min.y}, box.max, {box.min.x, box.max.y}}, true));
  const kora::EnCurvePolygonPosition position = kora::CPositionJudge().GetCurvePolygonPosition(c, &rectangle);
  // An undetermined position counts as no hit, so trimCurve2d keeps such a piece.
  return position != kora::kCurvePolyApart && position != kora::kCurvePolyUndetermined;
}

bool TovaTrimCurve2d::trimCurve2d(const CCurve2d* c, const std::vector<CCurve2d*>& cutters, const CVec2d& p1,
                                  const CVec2d& p2, std::vector<CCurve2d*>& out, double tol) {
  (void)tol;
  std::vector<CCurve2d*> pieces;
  std::vector<CVec2d> points;
  // A null curve or an empty cutter list leaves pieces empty, and the function then returns false
  // without touching out.
  interruptCurve2d(c, cutters, pieces, points);
  const tova::detail::Pick pick = tova::detail::pickOf(p1, p2);
  if (pick.single) {
    // The nearest piece goes however far p1 lies from it. If no cutter crosses the curve, that is
    // the whole curve, and nothing remains.
    const int picked = nearestPiece(pieces, p1);
    if (picked >= 0) {
      kora::Free(pieces[picked]);
      pieces.erase(pieces.begin() + picked);
    }
  }
  const std::size_t firstOwn = out.size();
  for (CCurve2d* piece : pieces) {
    if (!pick.single && curve2dIntersectBox2d(piece, pick.window))
      kora::Free(piece);
    else
      appendJoined(out, firstOwn, piece);
  }
  // The last piece continues round the seam into the first.
  if (c && isCloseCase(c) && out.size() >= firstOwn + 2 && meets(out[firstOwn]->StartPoint(), out.back()->EndPoint())) {
    CCurve2d* head = out[firstOwn];
    // The first piece is stretched backwards by the length of the last. On a range of 0 to 10,
    // pieces 0 to 1 and 8 to 10 give a span of 3 and one piece from -2 to 1. The last piece is
    // freed only if the new start is accepted.
    const double span = head->GetRange().Length() + out.back()->GetRange().Length();
    if (head->SetStartT(head->EndT() - span)) {
      kora::Free(out.back());
      out.pop_back();
    }
  }
  return out.size() > firstOwn;
}
