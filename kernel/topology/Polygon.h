#pragma once
#include <vector>

#include "kora/core/Export.h"
#include "kora/core/Geometry.h"
#include "kora/core/RefPtr.h"
#include "kora/topology/Loop.h"
#include "kora/topology/Stamp.h"
#include "kora/values/Box2.h"
#include "kora/values/Tolerance.h"
#include "kora/values/Vec2.h"

namespace kora {

// A planar region bounded by loops. The first loop is an outer loop; each
// counter-clockwise loop starts a new outer loop and the clockwise loops
// after it are its holes. The polygon holds its loops by reference: a loop
// added without cloning stays shared with the caller.
class KORA_API CPolygon : public CGeometry {
 public:
  // The checks of IsValid, one bit each.
  enum Check : unsigned {
    kCheckClosed = 1u << 0,       // every loop closed
    kCheckConnected = 1u << 1,    // each coedge's end meets the next one's start
    kCheckCurves = 1u << 2,       // every curve present, IsValid, finite, longer than g_DistEpsilon
    kCheckSelfContact = 1u << 3,  // no two curves of the region cross, overlap or touch, except
                                  // neighbours of one loop at their shared vertex
    kCheckOrientation = 1u << 4,  // the first loop counter-clockwise, no loop of zero area
    kCheckNesting = 1u << 12,     // each hole inside its outer loop and outside that loop's other
                                  // holes; no outer loop inside the region of another
    kStandardChecks = 0x101F,
  };

  CPolygon() = default;
  // A deep copy: clones of the loops.
  CPolygon(const CPolygon& other);
  CPolygon& operator=(const CPolygon&) = delete;

  CPolygon* Clone() const override { return new CPolygon(*this); }
  // All loops or none: false, and nothing changed, when a curve cannot take
  // the matrix. A reflection reverses every loop afterwards, so that outer
  // loops stay counter-clockwise and holes clockwise.
  bool Transform(const CMatrix4<double>& m) override;
  bool Move(const CVec2d& offset);
  // About centre by angle (radians, counter-clockwise).
  bool Rotate(const CVec2d& centre, double angle);

  // A new empty loop at the end, owned by the polygon.
  CLoop* NewLoop();
  // Appends loop itself, or a clone when clone is set (the caller keeps the
  // original); returns the loop stored. Null (nothing stored) for a null loop.
  CLoop* AddLoop(CLoop* loop, bool clone = false);
  // The same at index (0 to LoopCount()); null for an index out of range.
  CLoop* InsertLoop(int index, CLoop* loop, bool clone = false);
  bool DeleteLoop(int index);
  bool DeleteLoop(CLoop* loop);
  CLoop* GetLoop(int index) const { return index >= 0 && index < LoopCount() ? m_loops[index].get() : nullptr; }
  int LoopCount() const { return static_cast<int>(m_loops.size()); }

  // MergeCoedges of every loop; the number of joins made.
  int MergeCoedges();

  // Sum of the signed loop areas: the region's area when its loops are
  // oriented as they should be.
  double Area() const;
  CBox2d Box() const;
  // No loop holds a coedge.
  bool IsEmpty() const;
  // Centroid of the signed loop areas (arcs exact); false, and centre left
  // alone, when that area is zero or not a number.
  bool Barycentre(CVec2d& centre) const;

  // One loop of four lines, closed and connected, each turning a right
  // angle into the next within angleTolerance (radians).
  bool IsRectangle(double angleTolerance = g_AngleEpsilon) const;
  // One closed, connected loop of arcs on one circle (centre and radius
  // within g_DistEpsilon), all turning the same way, once round.
  bool IsCircle() const;
  // One closed, connected loop of ellipse curves (Type() kEllipse) on one
  // carrier, all turning the same way, once round. A circle of arcs is a
  // circle, not an ellipse.
  bool IsEllipse() const;
  // At least one curve, and every curve a line.
  bool IsOnlyLines() const;

  // Whether the region passes the checks selected by the mask (bits of
  // Check; the library asks kStandardChecks). An empty polygon passes.
  bool IsValid(unsigned checks = kStandardChecks) const { return FailedChecks(checks) == 0; }
  // The selected checks that fail.
  unsigned FailedChecks(unsigned checks = kStandardChecks) const;

  // Changes whenever the list of loops does. The loops have their own
  // stamps (a loop may be shared and edited through another holder), so
  // the region is unchanged while this and every loop's Stamp() are.
  // Touch() after editing a curve of the region in place.
  std::uint64_t Stamp() const { return m_stamp; }
  void Touch();

 private:
  std::vector<CRefPtr<CLoop>> m_loops;
  std::uint64_t m_stamp = NewStamp();
};

}  // namespace kora
