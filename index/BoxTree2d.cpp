#include "tova/BoxTree2d.h"

#include "index/BoxTreeImpl.h"

std::vector<void*> GBoxTree2d::getIntersectantData(const kora::CBox2<double>& box) const {
  std::vector<void*> result;
  getIntersectantData(box, result);
  return result;
}

void GBoxTree2d::getIntersectantData(const kora::CBox2<double>& box, std::vector<void*>& result) const {
  if (!box.IsValid() || !m_root) return;
  kora::CBox2<double> query = box;
  query.Inflate(m_margin);
  collect(query, true, result);
}

template class tova::BoxTree<GBoxTreeNode2d, tova::BoxTree2dTraits>;
