#include <algorithm>
#include <utility>
#include <vector>

#include "kora/arrangement/Arrangement.h"
#include "kora/curves/Line2d.h"
#include "kora/topology/detail/LoopJoints.h"

namespace kora {

void CArrangement::AppendRunCurves(const CArrLoop& arrLoop, std::vector<std::pair<int, int>>& runs,
                                   std::vector<RunCurve>& curves, std::vector<CInterval<double>>& ranges) const {
  CurveRuns(arrLoop, runs);
  const auto& edges = arrLoop.edges;
  auto piece = [&](int k) -> const CArrPiece& { return m_pieces[m_edges[edges[k].first].piece]; };
  for (const auto& [k, last] : runs) {
    const int d = edges[k].second;
    const CArrPiece& a = piece(k);
    const CArrPiece& b = piece(last);
    const CArrEdge& first = m_edges[edges[k].first];
    curves.push_back({m_vertices[d > 0 ? first.v0 : first.v1].point, a.input, d < 0});
    if (InputCurve(a.input).Type() != CCurve2d::kLine) ranges.push_back({d > 0 ? a.t0 : b.t0, d > 0 ? b.t1 : a.t1});
  }
}

CLoop* CArrangement::BuildLoop(const RunCurve* runs, int count, const CInterval<double>*& ranges) const {
  CLoop* loop = new CLoop;
  loop->Reserve(count);
  bool curved = false;
  for (int k = 0; k < count; ++k) {
    const RunCurve& run = runs[k];
    const CCurve2d& input = InputCurve(run.input);
    CCurve2d* curve = nullptr;
    if (input.Type() == CCurve2d::kLine) {
      // Lines run between the vertices themselves, so that the loop closes exactly.
      curve = new CLine2d(run.start, runs[(k + 1) % count].start);
    } else {
      curved = true;
      curve = input.Clone();
      curve->SetRange(*ranges++);
      if (run.reversed) curve->Reverse();
    }
    loop->AddCurve(curve);
  }
  // Curved pieces end on their own carriers, up to the tolerance off the
  // vertex; lines alone meet already, to the rounding.
  if (curved) CloseJoints(*loop);
  return loop;
}

CLoop* CArrangement::MakeLoop(const CArrLoop& loop) const {
  std::vector<std::pair<int, int>> runs;
  std::vector<RunCurve> curves;
  std::vector<CInterval<double>> ranges;
  AppendRunCurves(loop, runs, curves, ranges);
  const CInterval<double>* range = ranges.data();
  return BuildLoop(curves.data(), static_cast<int>(curves.size()), range);
}

CPolygon* CArrangement::TakeRegion(std::vector<CArrLoop>& loops) {
  // The stars served the linking only.
  std::vector<CArrEnd>().swap(m_ends);
  // The loops' curves in blocks of whole loops, each freed once its loops
  // are made: the records never stand beside the whole result.
  constexpr std::size_t kBlock = 4096;
  std::vector<std::vector<RunCurve>> blocks;
  std::vector<CInterval<double>> ranges;
  std::vector<int> count(loops.size());
  std::vector<std::pair<int, int>> runs;
  for (std::size_t i = 0; i < loops.size(); ++i) {
    // A loop has at most a curve per edge.
    const std::size_t most = loops[i].edges.size();
    if (blocks.empty() || blocks.back().size() + most > blocks.back().capacity()) {
      blocks.emplace_back();
      blocks.back().reserve(std::max(kBlock, most));
    }
    const std::size_t before = blocks.back().size();
    AppendRunCurves(loops[i], runs, blocks.back(), ranges);
    count[i] = static_cast<int>(blocks.back().size() - before);
    std::vector<std::pair<int, int>>().swap(loops[i].edges);
  }
  std::vector<CArrLoop>().swap(loops);
  std::vector<CArrPiece>().swap(m_pieces);
  std::vector<CArrEdge>().swap(m_edges);
  std::vector<CArrVertex>().swap(m_vertices);
  const CInterval<double>* range = ranges.data();
  std::size_t block = 0, at = 0;
  return RegionOf(static_cast<int>(count.size()), [&](int i) {
    if (at + count[i] > blocks[block].size()) {
      std::vector<RunCurve>().swap(blocks[block++]);
      at = 0;
    }
    CLoop* loop = BuildLoop(blocks[block].data() + at, count[i], range);
    at += count[i];
    return loop;
  });
}

}  // namespace kora
