// The project database: any file may be offered as a project. One that opens
// answers every read (tables, records, compiler includes and their code) and
// takes a new include that it then finds with the same code.
#include <QVariant>
#include <cstdint>
#include <cwchar>
#include <memory>

#include "platform/db/Database.h"
#include "support/FuzzInput.h"
#include "support/TempFile.h"

namespace {

// Walks a table through its fields and records, discarding what it reads; a table, address list or
// record that cannot be had is skipped, not reported as a failure.
void readTable(CDatabase& db, const QString& name) {
  CDBTable* table = db.GetTable(name);
  if (!table) return;
  for (const QString& field : table->FieldNames()) table->GetField(field);
  CFileAddressList addresses;
  if (!table->GetAllRecords(addresses)) return;
  for (const FileAddress address : addresses) {
    CDBRecord* record = table->CreateRecordMap(address);
    if (!record) continue;
    for (int column = 0; column < record->ValueCount(); ++column) record->Value(column).toString();
    // Each mapped record goes back through Free before the next one is mapped.
    CDBRecord::Free(record);
  }
}

// GetData pins the text, so a successful read must be matched by a release.
void readCode(CBlock* block, const FileAddress& address) {
  if (!block) return;
  if (const wchar_t* text = block->GetData(address)) {
    (void)std::wcslen(text);  // the text must end in a terminator
    if (!block->ReleaseData(address, false, false)) fuzz::Fail("a pinned text cannot be released");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString path = fuzz::WriteTemp(QStringLiteral("project.db"), data, size);
  if (path.isEmpty()) return 0;
  std::unique_ptr<CDatabase> db = CDatabase::Open(path);
  // Refusing the file is a valid outcome; only a database that opens is tested further.
  if (!db) return 0;
  for (const char* name : {"Walls", "Slabs", "CodeBlocks", "CompilerIncludes", "sqlite_master"})
    readTable(*db, QString::fromLatin1(name));
  for (int i = 0; i < db->CompilerIncludeCount(); ++i)
    if (CCompilerInclude* include = db->GetCompilerInclude(i)) readCode(include->GetBlock(), include->GetCodeAddress());
  db->GetExternalMemorySize();

  CCompilerErrorList errors;
  const wchar_t* kCode = L"wall 1 height 3000;";
  CCompilerInclude* added = db->AddCompilerInclude(L"fuzz-include", kCode, errors, true);
  // Declining the include is allowed too; the checks below apply only once it is added.
  if (!added) return 0;
  CCompilerInclude* found = db->FindCompilerInclude(L"fuzz-include");
  // The very same object is required, not just an equal name; since Fail never returns, found is
  // non-null below.
  if (found != added) fuzz::Fail("an added include is not found");
  CBlock* block = found->GetBlock();
  const wchar_t* text = block ? block->GetData(found->GetCodeAddress()) : nullptr;
  if (!text) fuzz::Fail("an added include has no code");
  // The comparison needs the text still pinned, so a mismatch is noted here and reported only
  // after the release.
  const bool same = std::wcscmp(text, kCode) == 0;
  block->ReleaseData(found->GetCodeAddress(), false, false);
  if (!same) fuzz::Fail("an added include reads back other code");
  return 0;
}
