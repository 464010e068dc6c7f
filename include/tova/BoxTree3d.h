#pragma once
#include <vector>

#include "kora/values/Box3.h"
#include "tova/BoxTree.h"
#include "tova/Export.h"

class GBoxTreeNode3d;

namespace tova {

// Comparison within the kernel's distance tolerance, through the 27 position
// codes of a corner against another.
struct TOVA_API BoxTree3dTraits {
  using Box = kora::CBox3<double>;
  using Point = kora::CVec3<double>;
  static constexpr int kAxes = 3;
  static constexpr int kChildCount = 8;
  // Child by side bits (bit k set: + side on axis k): the 2D child number of
  // x and y, plus 4 on the - side of z.
  static constexpr int kChildOfSides[8] = {6, 7, 5, 4, 2, 3, 1, 0};
  static constexpr bool kEndOnlySearchSettles = true;
  // Every subtree comes out child 0 first.
  static constexpr bool kAllModeDescends = false;
  static constexpr bool kHasTouchingTest = true;
  // Coordinates beyond this magnitude cannot be classified.
  static constexpr double kCoordinateLimit = 1e11;

  // Position code 1..27 of q against p, 0 when either has a coordinate beyond
  // the limit.
  static int positionCode(const Point& q, const Point& p);
  // Signs (+1, 0 within tolerance, -1) of q against p; false for code 0.
  static bool compare(const Point& q, const Point& p, int (&sign)[kAxes]);
  // True when the boxes share only part of a face, within tolerance.
  static bool touches(const Box& a, const Box& b);
  // False for a box with a coordinate beyond the limit: no search reports it.
  static bool reportable(const Box& box);
  // The float thresholds of query; false when it is beyond the limit.
  static bool searchThresholds(const Box& query, boxtree::Thresholds<kAxes>& t);
};

extern template class TOVA_API BoxTree<GBoxTreeNode3d, BoxTree3dTraits>;

}  // namespace tova

class TOVA_API GBoxTreeNode3d : public tova::BoxTreeNode<GBoxTreeNode3d, kora::CBox3<double>, 8> {
 public:
  using BoxTreeNode::BoxTreeNode;
};

// Indexes 3D boxes with data handles. Comparisons are inclusive within the
// kernel's distance tolerance; there is no margin.
class TOVA_API GBoxTree3d : public tova::BoxTree<GBoxTreeNode3d, tova::BoxTree3dTraits> {
 public:
  GBoxTree3d() = default;
  GBoxTree3d(const GBoxTree3d&) = default;
  GBoxTree3d& operator=(const GBoxTree3d&) = default;
  ~GBoxTree3d() override = default;

  // Handles of the live boxes meeting box, once per matching box; with
  // reportTouching false, boxes that only touch box are left out.
  std::vector<void*> getIntersectantData(const kora::CBox3<double>& box, bool reportTouching) const;
  // The same, appended to result.
  void getIntersectantData(const kora::CBox3<double>& box, bool reportTouching,
                           std::vector<void*>& result) const;
};
