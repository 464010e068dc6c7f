#pragma once
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <vector>

#include "platform/db/FileAddress.h"
#include "tova/Export.h"

struct sqlite3;
class CDBField;
class CDBRecord;

// A table of the project database: an SQL table whose columns are its
// fields and whose rows are its records, addressed by row id. Owned by its
// CDatabase. Its name and columns are those of the database schema when the
// table was first asked for.
class TOVA_API CDBTable {
 public:
  CDBTable(sqlite3* db, QString name, const QStringList& columns);
  ~CDBTable();
  CDBTable(const CDBTable&) = delete;
  CDBTable& operator=(const CDBTable&) = delete;

  const QString& Name() const { return m_name; }
  int FieldCount() const { return static_cast<int>(m_fields.size()); }
  QStringList FieldNames() const;

  // The column of that name, compared as SQLite compares names (ASCII
  // letters in any case); null when the table has no such column.
  CDBField* GetField(const QString& name) const;

  // Appends the address of every record in address order. On failure
  // nothing is appended and false is returned.
  bool GetAllRecords(CFileAddressList& addresses) const;

  // Reads one record into memory; the caller releases it with
  // CDBRecord::Free. Null when there is no record at that address.
  CDBRecord* CreateRecordMap(const FileAddress& address) const;

  // Adds a record with the given column values (other columns stay null).
  // Refuses unknown column names. The new address is stored in `address`.
  bool AddRecord(const QVariantMap& values, FileAddress* address = nullptr);

 private:
  sqlite3* m_db;
  QString m_name;
  std::vector<std::unique_ptr<CDBField>> m_fields;
  QString m_selectColumns;
};
