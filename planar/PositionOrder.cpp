#include <algorithm>
#include <cmath>
#include <vector>

#include "tova/PositionFunc2d.h"
#include "kora/values/Tolerance.h"

using kora::CArc2d;
using kora::CCurve2d;
using kora::CLine2d;
using kora::CVec2d;
using kora::g_DistEpsilon;

namespace {

struct SortRecord {
  double t;
  CVec2d point;
};

// Rewrites pts in ascending order of param(p). Points whose parameters lie
// within g_DistEpsilon of each other may come in any order; the sort itself
// compares exactly (a tolerant less-than is not the strict weak ordering a
// sort needs), which is one of the orders allowed. NaN parameters go last.
template <class Param>
void sortByParameter(std::vector<CVec2d>& pts, const Param& param) {
  std::vector<SortRecord> records;
  records.reserve(pts.size());
  for (const CVec2d& p : pts) records.push_back({param(p), p});
  std::sort(records.begin(), records.end(), [](const SortRecord& a, const SortRecord& b) {
    return a.t < b.t || (!std::isnan(a.t) && std::isnan(b.t));
  });
  for (size_t i = 0; i < pts.size(); ++i) pts[i] = records[i].point;
}

void sortAlong(const CCurve2d& c, std::vector<CVec2d>& pts) {
  sortByParameter(pts, [&c](const CVec2d& p) { return c.GetNearestT(p, g_DistEpsilon); });
}

}  // namespace

void TovaPositionFunc2d::sortPoint(const CArc2d* arc, std::vector<CVec2d>& pts) {
  if (!arc) return;
  const CVec2d start = arc->StartPoint();
  sortByParameter(pts, [arc, &start](const CVec2d& p) {
    return p.SqDistance(start) <= g_DistEpsilon * g_DistEpsilon ? arc->StartT() : arc->GetNearestT(p, g_DistEpsilon);
  });
}

void TovaPositionFunc2d::sortPoint(const CVec2d& s, const CVec2d& e, double r, CArc2d::ArcType type,
                                   std::vector<CVec2d>& pts) {
  sortAlong(CArc2d(s, e, r, type), pts);
}

void TovaPositionFunc2d::sortPoint(const CCurve2d* c, std::vector<CVec2d>& pts) {
  if (c) sortAlong(*c, pts);
}

void TovaPositionFunc2d::sortPoint(const CLine2d* line, std::vector<CVec2d>& pts) {
  if (line) sortAlong(*line, pts);
}

void TovaPositionFunc2d::sortPoint(const CVec2d& s, const CVec2d& e, std::vector<CVec2d>& pts) {
  sortAlong(CLine2d(s, e), pts);
}
