#pragma once
#include <vector>

#include "kora/values/Box2.h"
#include "tova/BoxTree.h"
#include "tova/Export.h"

class GBoxTreeNode2d;

namespace tova {

// Exact comparison: a corner is on the + side of another on an axis only when
// strictly greater there.
struct TOVA_API BoxTree2dTraits {
  using Box = kora::CBox2<double>;
  using Point = kora::CVec2<double>;
  static constexpr int kAxes = 2;
  static constexpr int kChildCount = 4;
  // Child by side bits (bit k set: + side on axis k).
  static constexpr int kChildOfSides[4] = {2, 3, 1, 0};
  // A query that has settled the start condition keeps testing the end
  // condition down the subtree instead of reporting it whole.
  static constexpr bool kEndOnlySearchSettles = false;
  // A subtree reported whole comes out children 3, 2, 1, 0.
  static constexpr bool kAllModeDescends = true;
  static constexpr bool kHasTouchingTest = false;

  // Signs of q against p per axis (+1 greater, -1 not greater); never fails.
  static bool compare(const Point& q, const Point& p, int (&sign)[kAxes]) {
    sign[0] = q.x > p.x ? 1 : -1;
    sign[1] = q.y > p.y ? 1 : -1;
    return true;
  }
  static bool touches(const Box&, const Box&) { return false; }
  static bool reportable(const Box&) { return true; }
  // The float thresholds of query (enlarged by the margin already).
  static bool searchThresholds(const Box& query, boxtree::Thresholds<kAxes>& t);
};

extern template class TOVA_API BoxTree<GBoxTreeNode2d, BoxTree2dTraits>;

}  // namespace tova

class TOVA_API GBoxTreeNode2d : public tova::BoxTreeNode<GBoxTreeNode2d, kora::CBox2<double>, 4> {
 public:
  using BoxTreeNode::BoxTreeNode;
};

// Indexes 2D boxes with data handles. Comparisons are exact and every query
// is enlarged by a margin of 1.0 on each side.
class TOVA_API GBoxTree2d : public tova::BoxTree<GBoxTreeNode2d, tova::BoxTree2dTraits> {
 public:
  GBoxTree2d() = default;
  GBoxTree2d(const GBoxTree2d&) = default;
  GBoxTree2d& operator=(const GBoxTree2d&) = default;
  ~GBoxTree2d() override = default;

  // Handles of the live boxes meeting box enlarged by the margin (start
  // condition strict, end condition inclusive), once per matching box.
  std::vector<void*> getIntersectantData(const kora::CBox2<double>& box) const;
  // The same, appended to result.
  void getIntersectantData(const kora::CBox2<double>& box, std::vector<void*>& result) const;

 protected:
  double m_margin = 1.0;
};
