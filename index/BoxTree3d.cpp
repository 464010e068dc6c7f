#include "tova/BoxTree3d.h"

#include <cmath>

#include "index/BoxTreeImpl.h"
#include "index/BoxTreeRules.h"
#include "kora/values/Tolerance.h"

namespace tova {
namespace {

static_assert(kora::g_DistEpsilon > 0, "the tolerant comparisons need a positive tolerance");

struct Signs {
  signed char x, y, z;
};

// Signs of x, y, z by position code; code 0 (not comparable) has none.
constexpr Signs kSignsOfCode[28] = {
    {0, 0, 0},   {0, 0, 0},    {1, 0, 0},   {-1, 0, 0},  {0, 1, 0},   {0, -1, 0},  {0, 0, 1},
    {0, 0, -1},  {1, 1, 1},    {-1, 1, 1},  {-1, -1, 1}, {1, -1, 1},  {1, 1, -1},  {-1, 1, -1},
    {-1, -1, -1}, {1, -1, -1}, {1, 1, 0},   {-1, 1, 0},  {-1, -1, 0}, {1, -1, 0},  {1, 0, 1},
    {-1, 0, 1},  {-1, 0, -1},  {1, 0, -1},  {0, 1, 1},   {0, -1, 1},  {0, -1, -1}, {0, 1, -1},
};

constexpr int signIndex(int x, int y, int z) { return (x + 1) * 9 + (y + 1) * 3 + (z + 1); }

struct CodeOfSigns {
  int code[27] = {};
  constexpr CodeOfSigns() {
    for (int c = 1; c <= 27; ++c) code[signIndex(kSignsOfCode[c].x, kSignsOfCode[c].y, kSignsOfCode[c].z)] = c;
  }
};
constexpr CodeOfSigns kCodeOfSigns;

// Differences beyond 1 are decided without the tolerance.
int axisSign(double q, double p) {
  const double d = q - p;
  if (d > 1) return 1;
  if (d < -1) return -1;
  if (std::fabs(d) <= kora::g_DistEpsilon) return 0;
  return d > 0 ? 1 : -1;
}

bool near(double a, double b) { return std::fabs(a - b) <= kora::g_DistEpsilon; }

}  // namespace

int BoxTree3dTraits::positionCode(const Point& q, const Point& p) {
  for (int k = 0; k < 3; ++k)
    if (std::fabs(p[k]) > kCoordinateLimit || std::fabs(q[k]) > kCoordinateLimit) return 0;
  return kCodeOfSigns.code[signIndex(axisSign(q.x, p.x), axisSign(q.y, p.y), axisSign(q.z, p.z))];
}

bool BoxTree3dTraits::compare(const Point& q, const Point& p, int (&sign)[kAxes]) {
  const int code = positionCode(q, p);
  const Signs& s = kSignsOfCode[code];
  sign[0] = s.x;
  sign[1] = s.y;
  sign[2] = s.z;
  return code != 0;
}

bool BoxTree3dTraits::touches(const Box& a, const Box& b) {
  const double eps = kora::g_DistEpsilon;
  for (int k = 0; k < 3; ++k) {
    if (!near(a.min[k], b.max[k]) && !near(a.max[k], b.min[k])) continue;
    bool overlapElsewhere = true;
    for (int j = 0; j < 3; ++j)
      if (j != k && !(a.min[j] - eps < b.max[j] && b.min[j] - eps < a.max[j])) overlapElsewhere = false;
    if (overlapElsewhere) return true;
  }
  return false;
}

bool BoxTree3dTraits::reportable(const Box& box) {
  for (int k = 0; k < 3; ++k)
    if (!(std::fabs(box.min[k]) <= kCoordinateLimit && std::fabs(box.max[k]) <= kCoordinateLimit)) return false;
  return true;
}

// A box meets the query when it starts no later than query.max + tolerance
// and ends no earlier than query.min - tolerance on every axis, as the
// tolerant comparisons round; slack, a little more than that rounding, keeps
// the possible thresholds wide and the sure ones narrow. Touching needs a
// face within the tolerance: a face farther off than tolerance + slack on
// every axis surely does not touch.
bool BoxTree3dTraits::searchThresholds(const Box& query, boxtree::Thresholds<kAxes>& t) {
  if (!reportable(query)) return false;
  const double eps = kora::g_DistEpsilon;
  for (int k = 0; k < 3; ++k) {
    const double high = query.max[k], low = query.min[k];
    const double highSlack = (std::fabs(high) + 1) * 1e-12, lowSlack = (std::fabs(low) + 1) * 1e-12;
    t.startPossible[k] = boxtree::floatAfter(boxtree::floatAbove(high + eps + highSlack));
    t.startSure[k] = boxtree::floatBelow(high + eps - highSlack);
    t.endPossible[k] = boxtree::floatBefore(boxtree::floatBelow(low - eps - lowSlack));
    t.endSure[k] = boxtree::floatAbove(low - eps + lowSlack);
    t.touchStart[k] = boxtree::floatBelow(high - eps - highSlack);
    t.touchEnd[k] = boxtree::floatAbove(low + eps + lowSlack);
  }
  return true;
}

}  // namespace tova

std::vector<void*> GBoxTree3d::getIntersectantData(const kora::CBox3<double>& box, bool reportTouching) const {
  std::vector<void*> result;
  getIntersectantData(box, reportTouching, result);
  return result;
}

void GBoxTree3d::getIntersectantData(const kora::CBox3<double>& box, bool reportTouching,
                                     std::vector<void*>& result) const {
  if (!box.IsValid() || !m_root) return;
  collect(box, reportTouching, result);
}

template class tova::BoxTree<GBoxTreeNode3d, tova::BoxTree3dTraits>;
