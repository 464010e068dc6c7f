#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/db/Block.h"
#include "platform/db/CompilerErrorList.h"
#include "platform/db/CompilerInclude.h"
#include "platform/db/DBField.h"
#include "platform/db/DBObserver.h"
#include "platform/db/DBRecord.h"
#include "platform/db/DBTable.h"
#include "tova/Export.h"

struct sqlite3;

// A project file: one SQLite database. It gives access to the tables of the
// file, keeps the file's compiler includes and the block cache that holds
// their code. Used by one thread at a time.
//
// Table and column names that callers pass are looked up in the database's
// own schema; only the schema's spelling, quoted, ever reaches SQL text, and
// every value is a bound parameter.
class TOVA_API CDatabase {
 public:
  enum EnOpenMode { OpenExisting, OpenOrCreate };

  // Opens a project file (OpenOrCreate also makes a new one). Null when the
  // file is missing, is not an SQLite database, or holds compiler include
  // tables of another layout. The path is a plain file path, never a URI.
  static std::unique_ptr<CDatabase> Open(const QString& path, EnOpenMode mode = OpenExisting);

  // Closes the file; a transaction still open is rolled back.
  ~CDatabase();
  CDatabase(const CDatabase&) = delete;
  CDatabase& operator=(const CDatabase&) = delete;

  const QString& GetPath() const { return m_path; }

  // SQLite's message for the latest call on this file: read right after a
  // call that gave false or null, it says why its statement failed ("not an
  // error" once a later call succeeded). Refusals decided before any SQL
  // runs (an unknown name, no open transaction) leave it as it was.
  QString lastError() const;

  // The table of that name (compared as SQLite compares names), owned by the
  // database; null when there is none. The database's own tables and
  // SQLite's internal ones are not handed out.
  CDBTable* GetTable(const QString& name);
  // Makes a table with untyped columns; null for an empty, reserved or
  // existing name, an empty column list, or repeated column names.
  CDBTable* CreateTable(const QString& name, const QStringList& columns);

  // One transaction at a time; changes made meanwhile are kept or dropped
  // together.
  bool BeginTransaction();
  bool CommitTransaction();
  bool RollbackTransaction();
  // True when no transaction is open.
  bool IsTransactionComplete() const;

  // The external memory store is the memory that holds data of the file
  // outside it: SQLite's page cache for this connection and the block cache.
  // Its size in megabytes.
  double GetExternalMemorySize() const;
  // Whether the external memory store holds any data.
  bool HoldsExternalMemoryData() const;

  // The include of that exact name; null when there is none or for null.
  CCompilerInclude* FindCompilerInclude(const wchar_t* name) const;
  // Stores a new include with its code. When one of that name exists it is
  // given the new code if `replaceExisting`, else refused. Problems are
  // appended to `errors` and give null; nothing is stored then.
  CCompilerInclude* AddCompilerInclude(const wchar_t* name, const wchar_t* code,
                                       CCompilerErrorList& errors, bool replaceExisting);
  // The includes in the order they were added.
  int CompilerIncludeCount() const { return static_cast<int>(m_includes.size()); }
  CCompilerInclude* GetCompilerInclude(int i) const;

  CBlock* GetBlock() const { return m_block.get(); }

  // Observers are told after the database changed stored data; they are
  // not owned and must detach before they are destroyed.
  void AttachObserver(CDBObserver* observer);
  void DetachObserver(CDBObserver* observer);
  void NotifyObservers();

 private:
  struct IncludeEntry {
    std::int64_t id;
    std::unique_ptr<CCompilerInclude> include;
  };

  CDatabase(sqlite3* db, QString path);
  QString schemaTableName(const QString& name) const;
  bool hasOwnLayout() const;
  bool createOwnTables();
  bool loadIncludes();

  sqlite3* m_db;
  QString m_path;
  std::unique_ptr<CBlock> m_block;
  std::map<QString, std::unique_ptr<CDBTable>> m_tables;
  std::vector<IncludeEntry> m_includes;
  std::vector<CDBObserver*> m_observers;
};
