#include "kora/archi/ArchiBodyBuilder.h"

#include "kora/body/Body.h"

namespace kora {

GArchiBodyBuilder::GArchiBodyBuilder(bool check) : m_check(check) {}

CBody* GArchiBodyBuilder::Finished(CBody* body) const {
  if (!body) return nullptr;
  if (body->IsEmpty() || !body->IsValid(m_check ? CBody::kDefaultCheck : CBody::kStructuralCheck)) {
    delete body;
    return nullptr;
  }
  return body;
}

}  // namespace kora
