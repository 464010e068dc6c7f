#include "kora/region/PolySplit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kora/arrangement/Arrangement.h"
#include "kora/core/detail/ReportError.h"
#include "kora/region/detail/ProlongCutter.h"
#include "kora/topology/detail/RegionChecks.h"

namespace kora {

namespace {

const char* const kDividesNothing = "the cutter divides nothing";

bool Accepted(const char* name, const CPolygon* polygon, const CCoedgeList* cutter, EnExtendType type) {
  if (!polygon || !cutter) {
    ReportError(name, "null region or cutter");
    return false;
  }
  if (type != kExtendNone && type != kExtendTangent && type != kExtendCurve) {
    ReportError(name, "unknown extension type %d", static_cast<int>(type));
    return false;
  }
  return true;
}

// Which side of the cutter p lies on, seen at the cutter's point nearest to
// p: positive left, negative right.
double SideOfNearest(const CCoedgeList& cutter, const CVec2d& p) {
  double best = std::numeric_limits<double>::infinity(), side = 0;
  for (int i = 0; i < cutter.CoedgeCount(); ++i) {
    const CCurve2d* c = cutter.GetCurve(i);
    if (!IsSoundCurve(c)) continue;
    const double near = std::clamp(c->GetNearestT(p), c->StartT(), c->EndT());
    for (double t : {near, c->StartT(), c->EndT()}) {
      const CVec2d q = c->GetPoint(t);
      const double d = q.Distance(p);
      if (d < best) {
        best = d;
        side = c->GetFirstDer(t).Cross(p - q);
      }
    }
  }
  return side;
}

// A face whose boundary passes one vertex twice (a hole touching its
// outline, two parts meeting at a point) is traced as one walk; each closed
// stretch between two visits becomes a loop of its own, so that the faces
// come out as simple loops: outlines and holes that touch.
void SplitAtRepeatedVertices(const CArrangement& arr, std::vector<CArrLoop>& loops) {
  std::vector<int> at(arr.Vertices().size(), -1);
  std::vector<CArrLoop> out;
  for (const CArrLoop& loop : loops) {
    CArrLoop rest;
    for (const auto& step : loop.edges) {
      const CArrEdge& e = arr.Edges()[step.first];
      const int v = step.second > 0 ? e.v0 : e.v1;
      if (at[v] >= 0) {
        CArrLoop closed;
        closed.edges.assign(rest.edges.begin() + at[v], rest.edges.end());
        for (const auto& [edge, dir] : closed.edges) at[dir > 0 ? arr.Edges()[edge].v0 : arr.Edges()[edge].v1] = -1;
        rest.edges.resize(rest.edges.size() - closed.edges.size());
        out.push_back(std::move(closed));
      }
      at[v] = static_cast<int>(rest.edges.size());
      rest.edges.push_back(step);
    }
    for (const auto& [edge, dir] : rest.edges) at[dir > 0 ? arr.Edges()[edge].v0 : arr.Edges()[edge].v1] = -1;
    out.push_back(std::move(rest));
  }
  loops.swap(out);
}

// The arrangement of a region and a cutter: the faces of the region as cut,
// and on which side of the cutter each lies.
class CSplitRun {
 public:
  CSplitRun(const char* name, double tolerance) : m_name(name), m_arr(tolerance) {}

  // False (reported under the run's name) for input the arrangement refuses
  // or a cutter without a sound curve.
  bool Run(const CPolygon& polygon, const CCoedgeList& cutter, EnExtendType type);
  // Some piece of the cutter separates two faces.
  bool Divided() const { return m_divided; }
  int FaceCount() const { return static_cast<int>(m_faces.size()); }
  // The loops of a face as a new polygon.
  CPolygon* Face(int face) const;
  // Positive when the face lies left of the cutter, negative right of it.
  double Side(int face) const;
  // A new chain of the cutter's parts outside the region, or null.
  CCoedgeList* Remainder() const;
  // The union of the faces on one side, as a new polygon, or null: faces of
  // one side that meet along the cutter (an island filling another's hole)
  // become one.
  CPolygon* SideRegion(bool left);

 private:
  void SelectFaceBoundaries();
  bool DropBridges(const std::vector<CArrLoop>& loops);
  bool IsProlongation(int input) const;

  const char* m_name;
  CArrangement m_arr;
  CProlongedCutter m_cutter;
  int m_firstCutterInput = 0;
  std::vector<char> m_cutterOn;  // per edge: a piece of the cutter runs along it
  std::vector<CArrLoop> m_loops;
  std::vector<double> m_loopSide;
  std::vector<CArrFace> m_faces;
  bool m_divided = false;
};

bool CSplitRun::Run(const CPolygon& polygon, const CCoedgeList& cutter, EnExtendType type) {
  m_cutter = ProlongCutter(cutter, polygon, type, m_arr.Tolerance());
  m_arr.AddPolygon(&polygon, 0);
  m_firstCutterInput = m_arr.InputCount();
  m_arr.AddChain(*m_cutter.chain, 1, 0);
  if (m_arr.InputCount() == m_firstCutterInput) {
    ReportError(m_name, "the cutter has no sound curve");
    return false;
  }
  m_arr.FindCrossings();
  if (!m_arr.SplitAndSnap(m_name)) return false;
  m_arr.Classify();
  m_cutterOn.assign(m_arr.Edges().size(), 0);
  for (int i = m_firstCutterInput; i < m_arr.InputCount(); ++i)
    for (int p = m_arr.FirstPiece(i); p < m_arr.FirstPiece(i) + m_arr.PieceCount(i); ++p)
      m_cutterOn[m_arr.Pieces()[p].edge] = 1;
  SelectFaceBoundaries();
  std::vector<CArrLoop>& loops = m_loops;
  m_arr.Link(loops);
  if (DropBridges(loops)) {
    loops.clear();
    m_arr.Link(loops);
  }
  SplitAtRepeatedVertices(m_arr, loops);
  for (const CArrEdge& e : m_arr.Edges()) m_divided = m_divided || e.selected == CArrEdge::kBothWays;
  // Each loop traces the face on its left: the cutter's sense on an edge
  // says which side of the cutter that is.
  for (const CArrLoop& loop : loops) {
    double side = 0;
    for (const auto& [edge, dir] : loop.edges) {
      const CArrEdge& e = m_arr.Edges()[edge];
      if (!m_cutterOn[edge] || e.delta[1] == 0) continue;
      side += (e.delta[1] > 0 ? dir : -dir) * m_arr.PieceLength(e.piece);
    }
    m_loopSide.push_back(side);
  }
  m_arr.AssembleFaces(loops, m_faces);
  return true;
}

// The region's boundary where inside and outside meet, and every piece of
// the cutter with the region on both sides, both ways.
void CSplitRun::SelectFaceBoundaries() {
  std::vector<CArrEdge>& edges = m_arr.Edges();
  for (int i = 0; i < static_cast<int>(edges.size()); ++i) {
    CArrEdge& e = edges[i];
    const bool left = e.right[0] + e.delta[0] != 0, right = e.right[0] != 0;
    e.selected = left != right ? (left ? 1 : -1) : (left && m_cutterOn[i] ? CArrEdge::kBothWays : 0);
  }
}

// A cut with one face on both of its sides (traced twice by one loop), or
// one that closes no loop, divides nothing: it is dropped. True when any was.
bool CSplitRun::DropBridges(const std::vector<CArrLoop>& loops) {
  std::vector<CArrEdge>& edges = m_arr.Edges();
  std::vector<int> loopOf(2 * edges.size(), -1);
  for (int l = 0; l < static_cast<int>(loops.size()); ++l)
    for (const auto& [edge, dir] : loops[l].edges) loopOf[2 * edge + (dir < 0)] = l;
  bool dropped = false;
  for (int i = 0; i < static_cast<int>(edges.size()); ++i) {
    if (edges[i].selected != CArrEdge::kBothWays) continue;
    const int along = loopOf[2 * i], against = loopOf[2 * i + 1];
    if (along < 0 || against < 0 || along == against) {
      edges[i].selected = 0;
      dropped = true;
    }
  }
  return dropped;
}

CPolygon* CSplitRun::Face(int face) const {
  CPolygon* polygon = new CPolygon;
  polygon->AddLoop(m_faces[face].outer);
  for (const CRefPtr<CLoop>& hole : m_faces[face].holes) polygon->AddLoop(hole);
  return polygon;
}

double CSplitRun::Side(int face) const {
  const CArrFace& f = m_faces[face];
  double side = m_loopSide[f.outerIndex];
  for (int h : f.holeIndices) side += m_loopSide[h];
  if (side != 0) return side;
  const CCurve2d& c = *f.outer->GetCurve(0);
  return SideOfNearest(*m_cutter.chain, c.GetPoint(0.5 * (c.StartT() + c.EndT())));
}

CPolygon* CSplitRun::SideRegion(bool left) {
  std::vector<int> loopFace(m_loops.size(), -1);
  for (int f = 0; f < FaceCount(); ++f) {
    loopFace[m_faces[f].outerIndex] = f;
    for (int h : m_faces[f].holeIndices) loopFace[h] = f;
  }
  std::vector<CArrEdge>& edges = m_arr.Edges();
  std::vector<char> onSide(2 * edges.size(), 0);
  std::vector<char> faceOnSide(FaceCount());
  for (int f = 0; f < FaceCount(); ++f) faceOnSide[f] = (Side(f) >= 0) == left;
  for (int l = 0; l < static_cast<int>(m_loops.size()); ++l)
    if (loopFace[l] >= 0 && faceOnSide[loopFace[l]])
      for (const auto& [edge, dir] : m_loops[l].edges) onSide[2 * edge + (dir < 0)] = 1;
  // The face on the left of each half-edge is on this side or not; keep
  // the edges between the two.
  for (int i = 0; i < static_cast<int>(edges.size()); ++i)
    edges[i].selected = onSide[2 * i] == onSide[2 * i + 1] ? 0 : (onSide[2 * i] ? 1 : -1);
  std::vector<CArrLoop> loops;
  m_arr.Link(loops);
  SplitAtRepeatedVertices(m_arr, loops);
  return m_arr.AssembleRegion(loops);
}

bool CSplitRun::IsProlongation(int input) const {
  const int coedge = m_arr.Source(input).coedge;
  return (m_cutter.atStart && coedge == 0) || (m_cutter.atEnd && coedge == m_cutter.chain->CoedgeCount() - 1);
}

CCoedgeList* CSplitRun::Remainder() const {
  CRefPtr<CCoedgeList> remainder = new CCoedgeList;
  for (int i = m_firstCutterInput; i < m_arr.InputCount(); ++i) {
    if (IsProlongation(i)) continue;
    const CCurve2d* input = m_cutter.chain->GetCurve(m_arr.Source(i).coedge);
    const int first = m_arr.FirstPiece(i), end = first + m_arr.PieceCount(i);
    auto outside = [&](int p) {
      const CArrEdge& e = m_arr.Edges()[m_arr.Pieces()[p].edge];
      return e.delta[0] == 0 && e.right[0] == 0;
    };
    for (int k = first; k < end;) {
      if (!outside(k)) {
        ++k;
        continue;
      }
      int last = k;
      while (last + 1 < end && outside(last + 1)) ++last;
      CRefPtr<CCurve2d> part = input->Clone();
      if (part->SetRange({m_arr.Pieces()[k].t0, m_arr.Pieces()[last].t1})) remainder->AddCurve(part);
      k = last + 1;
    }
  }
  return remainder->CoedgeCount() > 0 ? remainder.release() : nullptr;
}

}  // namespace

double CPolySplit::SetDistEpsilon(double distEpsilon) {
  const double previous = m_distEpsilon;
  if (std::isfinite(distEpsilon) && distEpsilon > 0) m_distEpsilon = distEpsilon;
  return previous;
}

bool CPolySplit::Split(const CPolygon* polygon, const CCoedgeList* cutter, std::vector<CPolygon*>& pieces,
                       CCoedgeList** remainder, EnExtendType extendType, bool keepWhole) {
  const char* const name = "CPolySplit::Split";
  if (remainder) *remainder = nullptr;
  if (!Accepted(name, polygon, cutter, extendType)) return false;
  CSplitRun run(name, m_distEpsilon);
  if (!run.Run(*polygon, *cutter, extendType)) return false;
  if (run.FaceCount() == 0) {
    ReportError(name, "the region has no face");
    return false;
  }
  if (!run.Divided() && !keepWhole) {
    ReportError(name, "%s", kDividesNothing);
    return false;
  }
  for (int f = 0; f < run.FaceCount(); ++f) pieces.push_back(run.Face(f));
  if (remainder) *remainder = run.Remainder();
  return true;
}

bool CPolySplit::BinarySplit(const CPolygon* polygon, const CCoedgeList* cutter, CPolygon** first,
                             CPolygon** second, CCoedgeList** remainder, EnExtendType extendType) {
  const char* const name = "CPolySplit::BinarySplit";
  if (first) *first = nullptr;
  if (second) *second = nullptr;
  if (remainder) *remainder = nullptr;
  if (!Accepted(name, polygon, cutter, extendType)) return false;
  CSplitRun run(name, m_distEpsilon);
  if (!run.Run(*polygon, *cutter, extendType)) return false;
  if (!run.Divided()) {
    ReportError(name, "%s", kDividesNothing);
    return false;
  }
  CRefPtr<CPolygon> left = run.SideRegion(true);
  CRefPtr<CPolygon> right = run.SideRegion(false);
  if (!left || !right) {
    ReportError(name, "the cutter leaves faces on one side only");
    return false;
  }
  if (first) *first = left.release();
  if (second) *second = right.release();
  if (remainder) *remainder = run.Remainder();
  return true;
}

}  // namespace kora
