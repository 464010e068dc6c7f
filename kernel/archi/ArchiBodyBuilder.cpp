/*
 * Holds the check setting and the closing step of a build, Finished, which takes over a raw body
 * and either passes it on or reports and deletes it.
 */
#include "kora/archi/ArchiBodyBuilder.h"

#include "kora/body/Body.h"
#include "kora/core/detail/ReportError.h"

namespace kora {

GArchiBodyBuilder::GArchiBodyBuilder(bool check) : m_check(check) {}

CBody* GArchiBodyBuilder::Finished(const char* name, CBody* body) const {
  if (!body) return nullptr;
  if (body->IsEmpty() || !body->IsValid(m_check ? CBody::kDefaultCheck : CBody::kStructuralCheck)) {
    ReportError(name, body->IsEmpty() ? "the result is empty" : "the result fails its checks");
    delete body;
    return nullptr;
  }
  return body;
}

}  // namespace kora
