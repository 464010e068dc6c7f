#pragma once
#include <QString>

#include "platform/db/FileAddress.h"
#include "tova/Export.h"

class CBlock;
class CDatabase;

// A named piece of code kept in a project database; the code itself sits in
// the database's block cache at GetCodeAddress(). Owned by its CDatabase.
class TOVA_API CCompilerInclude {
 public:
  CCompilerInclude(CDatabase* database, QString name, FileAddress codeAddress);
  CCompilerInclude(const CCompilerInclude&) = delete;
  CCompilerInclude& operator=(const CCompilerInclude&) = delete;

  const QString& GetName() const { return m_name; }
  CBlock* GetBlock() const;
  const FileAddress& GetCodeAddress() const { return m_codeAddress; }

  // Replaces the code; refused (false) for null code, while the code is
  // pinned in the block cache, or when the write fails.
  bool SetCode(const wchar_t* code);

 private:
  CDatabase* m_database;
  QString m_name;
  FileAddress m_codeAddress;
};
