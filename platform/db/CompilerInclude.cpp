/*
 * Ties a name to the address of its code and passes new code on to the database's block cache.
 */
#include "platform/db/CompilerInclude.h"

#include <utility>

#include "platform/db/Block.h"
#include "platform/db/Database.h"

CCompilerInclude::CCompilerInclude(CDatabase* database, QString name, FileAddress codeAddress)
    : m_database(database), m_name(std::move(name)), m_codeAddress(codeAddress) {}

CBlock* CCompilerInclude::GetBlock() const { return m_database->GetBlock(); }

bool CCompilerInclude::SetCode(const wchar_t* code) {
  if (!GetBlock()->SetData(m_codeAddress, code)) return false;
  // Observers hear of the change once it is stored; a refused one stays silent.
  m_database->NotifyObservers();
  return true;
}
