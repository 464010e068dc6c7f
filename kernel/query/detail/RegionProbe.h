#pragma once
#include <vector>

#include "kora/curves/Curve2d.h"
#include "kora/predicates/CurveCrossing.h"
#include "kora/query/detail/RegionEdges.h"

namespace kora {

// How a curve, or several, meet a region. Inside and outside are strict
// (farther than the tolerance from the boundary).
struct CRegionUse {
  bool inside = false;
  bool outside = false;
  // Meets the boundary at a point, or runs within the tolerance of it over
  // a piece that is no common piece of curves.
  bool touch = false;
  // Common pieces with boundary curves, with the region's interior on the
  // same side as the curve's own, or on the other side.
  int alongSame = 0;
  int alongOpposite = 0;

  bool Meets() const { return touch || alongSame > 0 || alongOpposite > 0; }
  bool Any() const { return inside || outside || Meets(); }
};

// A region's boundary curves with their boxes and interior sides, and the
// point test that classifies the pieces between contacts.
class CRegionProbe {
 public:
  CRegionProbe(const CRegionEdges& region, double tol);

  // Splits curve at its contacts with the boundary and adds what each piece
  // does to use. interiorLeft tells on which side of the curve its own
  // region lies (for alongSame/alongOpposite). Only boundary curves whose
  // boxes meet the curve's are asked.
  void Classify(const CCurve2d& curve, bool interiorLeft, CRegionUse& use);
  ValuePosition Locate(const CVec2d& p) const;

  struct Boundary {
    const CCurve2d* curve;
    CBox2d box;
    bool interiorLeft;
  };
  const std::vector<Boundary>& Curves() const { return m_curves; }

  // Classify for many curves at once (their boxes are taken from the
  // curves, the box member is not read): one sweep over the boxes pairs
  // them with the boundary curves they may meet, so two large regions never
  // compare every curve with every other.
  void ClassifyAll(const std::vector<Boundary>& curves, CRegionUse& use);

 private:
  // Classify against the boundary curves listed in candidates (indices into
  // m_curves, in increasing order).
  void ClassifyAgainst(const CCurve2d& curve, bool interiorLeft, const std::vector<int>& candidates, CRegionUse& use);

  struct Overlap {
    double lo, hi;
  };
  const CRegionEdges& m_region;
  double m_tol;
  std::vector<Boundary> m_curves;
  std::vector<CCurveContact> m_contacts;
  std::vector<double> m_breaks;
  std::vector<Overlap> m_overlaps;
  std::vector<int> m_candidates;
};

// Whether tol reaches across both boxes, so that every point of either lies
// within it of every point of the other: everything is on everything, and
// the answer needs no curve. A tolerance that large would otherwise make
// every pair of curves a candidate.
bool Spans(double tol, const CBox2d& a, const CBox2d& b);

// The regions a, b through their edges: the EnRegionRegionPosition code;
// equal when tol spans both.
EnRegionRegionPosition CompareRegions(const CRegionEdges& a, const CRegionEdges& b, double tol);

}  // namespace kora
