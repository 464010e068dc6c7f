/*
 * Answers 2D box queries by widening a copy of the box by m_margin and passing it to the shared
 * collect, and derives the float thresholds for that search.
 */
#include "tova/BoxTree2d.h"

#include <limits>

#include "index/BoxTreeImpl.h"
#include "index/BoxTreeRules.h"

// A box meets the query when it starts strictly before query.max and ends at
// or after query.min.
bool tova::BoxTree2dTraits::searchThresholds(const Box& query, boxtree::Thresholds<kAxes>& t) {
  for (int k = 0; k < 2; ++k) {
    t.startPossible[k] = boxtree::floatAbove(query.max[k]);
    t.startSure[k] = boxtree::floatBelow(query.max[k]);
    // An end equal to query.min still meets, so this bound goes one float lower; starts are
    // compared strictly and need no such step.
    t.endPossible[k] = boxtree::floatBefore(boxtree::floatBelow(query.min[k]));
    t.endSure[k] = boxtree::floatAbove(query.min[k]);
    t.touchStart[k] = std::numeric_limits<float>::infinity();
    t.touchEnd[k] = -std::numeric_limits<float>::infinity();
  }
  return true;
}

std::vector<void*> GBoxTree2d::getIntersectantData(const kora::CBox2<double>& box) const {
  std::vector<void*> result;
  getIntersectantData(box, result);
  return result;
}

void GBoxTree2d::getIntersectantData(const kora::CBox2<double>& box, std::vector<void*>& result) const {
  // Tested before inflating, so the margin cannot make an invalid box pass; result is then left as
  // it was.
  if (!box.IsValid() || !m_root) return;
  kora::CBox2<double> query = box;
  query.Inflate(m_margin);
  collect(query, true, result);
}

template class tova::BoxTree<GBoxTreeNode2d, tova::BoxTree2dTraits>;
