#include <utility>
#include <vector>

#include "kora/arrangement/Arrangement.h"
#include "kora/curves/Line2d.h"
#include "kora/topology/detail/LoopJoints.h"

namespace kora {

void CArrangement::AppendRunCurves(const CArrLoop& arrLoop, std::vector<std::pair<int, int>>& runs,
                                   std::vector<RunCurve>& curves) const {
  CurveRuns(arrLoop, runs);
  const auto& edges = arrLoop.edges;
  auto piece = [&](int k) -> const CArrPiece& { return m_pieces[m_edges[edges[k].first].piece]; };
  for (const auto& [k, last] : runs) {
    const int d = edges[k].second;
    const CArrPiece& a = piece(k);
    const CArrPiece& b = piece(last);
    const CArrEdge& first = m_edges[edges[k].first];
    curves.push_back({m_vertices[d > 0 ? first.v0 : first.v1].point, d > 0 ? a.t0 : b.t0, d > 0 ? b.t1 : a.t1,
                      a.input, d < 0});
  }
}

CLoop* CArrangement::BuildLoop(const RunCurve* runs, int count) const {
  CLoop* loop = new CLoop;
  for (int k = 0; k < count; ++k) {
    const RunCurve& run = runs[k];
    const CCurve2d& input = InputCurve(run.input);
    CCurve2d* curve = nullptr;
    if (input.Type() == CCurve2d::kLine) {
      // Lines run between the vertices themselves, so that the loop closes exactly.
      curve = new CLine2d(run.start, runs[(k + 1) % count].start);
    } else {
      curve = input.Clone();
      curve->SetRange({run.lo, run.hi});
      if (run.reversed) curve->Reverse();
    }
    loop->AddCurve(curve);
  }
  // Curved pieces end on their own carriers, up to the tolerance off the vertex.
  CloseJoints(*loop);
  return loop;
}

CLoop* CArrangement::MakeLoop(const CArrLoop& loop) const {
  std::vector<std::pair<int, int>> runs;
  std::vector<RunCurve> curves;
  AppendRunCurves(loop, runs, curves);
  return BuildLoop(curves.data(), static_cast<int>(curves.size()));
}

CPolygon* CArrangement::TakeRegion(std::vector<CArrLoop>& loops) {
  // The stars served the linking only.
  std::vector<CArrEnd>().swap(m_ends);
  std::size_t edgeCount = 0;
  for (const CArrLoop& loop : loops) edgeCount += loop.edges.size();
  std::vector<RunCurve> curves;
  curves.reserve(edgeCount);
  std::vector<int> first(loops.size() + 1, 0);
  std::vector<std::pair<int, int>> runs;
  for (std::size_t i = 0; i < loops.size(); ++i) {
    first[i] = static_cast<int>(curves.size());
    AppendRunCurves(loops[i], runs, curves);
    std::vector<std::pair<int, int>>().swap(loops[i].edges);
  }
  first[loops.size()] = static_cast<int>(curves.size());
  std::vector<CArrLoop>().swap(loops);
  std::vector<CArrPiece>().swap(m_pieces);
  std::vector<CArrEdge>().swap(m_edges);
  std::vector<CArrVertex>().swap(m_vertices);
  std::vector<CArrFace> faces;
  NestLoops(static_cast<int>(first.size()) - 1,
            [&](int i) { return BuildLoop(curves.data() + first[i], first[i + 1] - first[i]); }, faces);
  return RegionOf(faces);
}

}  // namespace kora
