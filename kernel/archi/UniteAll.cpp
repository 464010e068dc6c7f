/*
 * Merges a list of bodies into one by uniting neighbours in rounds; a single failed union abandons
 * the whole result.
 */
#include "kora/archi/detail/UniteAll.h"

#include "kora/body/Body.h"
#include "kora/body/BooleanOperate.h"

namespace kora {

CRefPtr<CBody> UniteAll(std::vector<CRefPtr<CBody>> bodies) {
  if (bodies.empty()) return {};
  const CBooleanOperate boolean(true, true, true, true);
  while (bodies.size() > 1) {
    std::vector<CRefPtr<CBody>> next;
    for (size_t i = 0; i + 1 < bodies.size(); i += 2) {
      CRefPtr<CBody> united(boolean.Unite(bodies[i].get(), bodies[i + 1].get(), nullptr));
      if (!united) return {};
      next.push_back(united);
    }
    // An odd body out moves on unchanged, so 5 bodies become 3, then 2, then 1.
    if (bodies.size() % 2) next.push_back(bodies.back());
    bodies.swap(next);
  }
  return bodies[0];
}

}  // namespace kora
