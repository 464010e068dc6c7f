#pragma once
#include <vector>

#include "kora/core/Export.h"
#include "kora/core/Geometry.h"
#include "kora/core/RefPtr.h"
#include "kora/curves/Curve2d.h"
#include "kora/topology/Coedge.h"
#include "kora/topology/Stamp.h"
#include "kora/values/Box2.h"
#include "kora/values/Vec2.h"

namespace kora {

// A chain of coedges, each running from the end of the one before (when the
// chain is connected). The chain owns its coedges; the coedges hold their
// curves by reference, so a curve added without cloning stays shared with
// the caller.
//
// Editing calls take curves and coedges as raw pointers: a chain that keeps
// one takes a reference to it, and one that is refused (null, or an index out
// of range) is left to the caller.
class KORA_API CCoedgeList : public CGeometry {
 public:
  CCoedgeList() = default;
  // The polyline through count points; closed adds the segment from the
  // last point back to the first.
  CCoedgeList(const CVec2d* points, int count, bool closed = false);
  explicit CCoedgeList(const std::vector<CVec2d>& points, bool closed = false);
  // A deep copy: new coedges holding clones of the curves.
  CCoedgeList(const CCoedgeList& other);
  CCoedgeList& operator=(const CCoedgeList&) = delete;
  ~CCoedgeList() override;

  CCoedgeList* Clone() const override { return new CCoedgeList(*this); }
  // Replaces every curve by its transformed clone (the coedges stay). False,
  // and nothing changed, when a curve cannot take the matrix.
  bool Transform(const CMatrix4<double>& m) override;
  bool Translate(const CVec2d& d);

  int CoedgeCount() const { return static_cast<int>(m_coedges.size()); }
  // Null for an index out of range.
  CCoedge* GetCoedge(int index) const;
  CCurve2d* GetCurve(int index) const;
  // Appends the curves in order (null entries for coedges without a curve).
  void GetCurves(std::vector<CCurve2d*>& curves) const;
  // Index of a coedge of this chain, or −1.
  int IndexOf(const CCoedge* coedge) const;

  // Room for count coedges in all, so that adding up to that many moves no
  // coedge list storage (a count below the present one changes nothing).
  void Reserve(int count);
  // A new coedge at the end holding curve (which may be null).
  CCoedge* NewCoedge(CCurve2d* curve = nullptr);
  // Appends a coedge for curve: the curve itself, or a clone of it when
  // clone is set (the caller keeps the original). Null for a null curve.
  CCoedge* AddCurve(CCurve2d* curve, bool clone = false);
  // The same at index (0 to CoedgeCount()).
  CCoedge* InsertCurve(int index, CCurve2d* curve, bool clone = false);
  // Inserts coedge at index and returns it. A coedge that already belongs
  // to a chain is not moved: a copy of it (on the same curve) is inserted
  // and returned.
  CCoedge* InsertCoedge(int index, CCoedge* coedge);
  // Removes a coedge; false for an index out of range or a coedge of
  // another chain.
  bool DeleteCoedge(int index);
  bool DeleteCoedge(CCoedge* coedge);
  // Appends clones of the curves of another chain, in its order.
  void AddCoedgeList(const CCoedgeList& other);
  // Joins each coedge with the next while the next continues its curve on
  // the same carrier in the same sense, within g_DistEpsilon: collinear lines,
  // arcs of one circle (at most a full turn), pieces of one ellipse; on a
  // closed chain also across the seam. The first coedge of a pair keeps the
  // joined curve. Splines are not joined. Returns how many joins were made.
  int MergeCoedges();

  // Start of the first curve and end of the last; (0, 0) for an empty chain.
  CVec2d StartPoint() const;
  CVec2d EndPoint() const;
  // Non-empty, and the end of the last curve meets the start of the first
  // within g_DistEpsilon.
  bool IsClosed() const;
  // Every curve present and each end meeting the next start within
  // g_DistEpsilon (the last end and the first start are IsClosed's matter).
  bool IsConnected() const;
  // Exact signed area (positive counter-clockwise) of the chain closed by the
  // chord from its end to its start, gaps between curves counting as straight
  // pieces; lines and arcs are exact.
  double Area() const;
  // +1 counter-clockwise, −1 clockwise, from the sign of Area(); 0 when the
  // area is below g_DistEpsilon² or not a number.
  int ClockSign() const;
  double Length() const;
  CBox2d Box() const;
  // Reverses the order and every curve. A curve that is also held elsewhere
  // is replaced by a reversed clone, so that its other holders keep it as it was.
  void Reverse();

  // Changes whenever the chain does (every editing call above, a coedge
  // taking another curve). A curve edited in place is not seen: whoever
  // edits a curve of the chain in place calls Touch().
  std::uint64_t Stamp() const { return m_stamp; }
  void Touch() { m_stamp = NewStamp(); }

 private:
  // Takes a coedge of no chain into this one at index.
  void Adopt(int index, CCoedge* coedge);
  void Renumber(int from);

  std::vector<CRefPtr<CCoedge>> m_coedges;
  std::uint64_t m_stamp = NewStamp();
};

}  // namespace kora
