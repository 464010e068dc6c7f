/*
 * Maps a table's columns to CDBField objects and its rows to CDBRecord objects, building the SQL
 * for both from the column list given at construction. GetAllRecords yields row ids,
 * CreateRecordMap turns one of them into a record, and AddRecord writes a new row. Field order,
 * select order and value order are the same, and the fields depend on that to find their values.
 */
#include "platform/db/DBTable.h"

#include <utility>

#include "platform/db/DBField.h"
#include "platform/db/DBRecord.h"
#include "platform/db/SqlStatement.h"

CDBTable::CDBTable(sqlite3* db, QString name, const QStringList& columns)
    : m_db(db), m_name(std::move(name)) {
  QStringList quoted;
  for (const QString& column : columns) {
    // FieldCount() is read before the field is added, so it is the new field's index: 0 for the
    // first column, 1 for the next.
    m_fields.push_back(std::make_unique<CDBField>(this, FieldCount(), column));
    quoted << quoteSqlIdentifier(column);
  }
  m_selectColumns = quoted.join(QLatin1String(", "));
}

// Defined here, where CDBField is a complete type, as the unique_ptr members need that to delete
// it.
CDBTable::~CDBTable() = default;

QStringList CDBTable::FieldNames() const {
  QStringList names;
  for (const auto& field : m_fields) names << field->Name();
  return names;
}

CDBField* CDBTable::GetField(const QString& name) const {
  for (const auto& field : m_fields) {
    // SQLite folds only ASCII letters when it compares names.
    if (field->Name().size() != name.size()) continue;
    bool same = true;
    for (int i = 0; same && i < name.size(); ++i) {
      QChar a = field->Name()[i], b = name[i];
      // So "ID" finds "Id", while "Ä" and "ä" stay different.
      if (a.unicode() < 128) a = a.toLower();
      if (b.unicode() < 128) b = b.toLower();
      same = a == b;
    }
    if (same) return field.get();
  }
  return nullptr;
}

bool CDBTable::GetAllRecords(CFileAddressList& addresses) const {
  SqlStatement select(m_db, QLatin1String("SELECT rowid FROM ") + quoteSqlIdentifier(m_name) +
                                QLatin1String(" ORDER BY rowid"));
  // Rows are gathered aside so that a read that fails midway leaves the caller's list untouched.
  CFileAddressList found;
  while (select.next()) found.push_back(select.int64(0));
  if (!select.ok()) return false;
  addresses.insert(addresses.end(), found.begin(), found.end());
  return true;
}

CDBRecord* CDBTable::CreateRecordMap(const FileAddress& address) const {
  // A SELECT without columns is not valid SQL.
  if (m_fields.empty()) return nullptr;
  SqlStatement select(m_db, QLatin1String("SELECT ") + m_selectColumns + QLatin1String(" FROM ") +
                                quoteSqlIdentifier(m_name) + QLatin1String(" WHERE rowid = ?1"));
  select.bind(1, static_cast<std::int64_t>(address));
  if (!select.next()) return nullptr;
  std::vector<QVariant> values;
  values.reserve(m_fields.size());
  // Result column i is field i, since m_selectColumns was joined in field order.
  for (int i = 0; i < FieldCount(); ++i) values.push_back(select.value(i));
  return new CDBRecord(this, address, std::move(values));
}

bool CDBTable::AddRecord(const QVariantMap& values, FileAddress* address) {
  QStringList columns, placeholders;
  std::vector<QVariant> bound;
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    // The SQL text gets the table's own spelling of the column, not the caller's key, and an
    // unknown key ends the call before anything is written.
    const CDBField* field = GetField(it.key());
    if (!field) return false;
    columns << quoteSqlIdentifier(field->Name());
    // The value is appended to bound just below, so size() + 1 is its parameter number: ?1 for the
    // first, ?2 for the second.
    placeholders << QStringLiteral("?%1").arg(bound.size() + 1);
    bound.push_back(it.value());
  }
  // SQL has no empty column list, so a record without values needs the DEFAULT VALUES form.
  const QString sql = columns.isEmpty()
                          ? QLatin1String("INSERT INTO ") + quoteSqlIdentifier(m_name) +
                                QLatin1String(" DEFAULT VALUES")
                          : QLatin1String("INSERT INTO ") + quoteSqlIdentifier(m_name) +
                                QLatin1String(" (") + columns.join(QLatin1String(", ")) +
                                QLatin1String(") VALUES (") +
                                placeholders.join(QLatin1String(", ")) + QLatin1Char(')');
  SqlStatement insert(m_db, sql);
  for (size_t i = 0; i < bound.size(); ++i) insert.bind(static_cast<int>(i + 1), bound[i]);
  if (!insert.run()) return false;
  // The last row id belongs to the connection, so it must be read before another insert runs on
  // m_db.
  if (address) *address = lastInsertRowid(m_db);
  return true;
}
