#pragma once
// Internal to the database layer: a prepared SQLite statement that finalizes
// itself. Values only ever reach SQL through bound parameters.
#include <QString>
#include <QVariant>
#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

class SqlStatement {
 public:
  SqlStatement(sqlite3* db, const QString& sql);
  ~SqlStatement();
  SqlStatement(const SqlStatement&) = delete;
  SqlStatement& operator=(const SqlStatement&) = delete;

  // False when preparing or any bind failed; every later step then fails.
  bool ok() const { return m_ok; }

  SqlStatement& bind(int index, std::int64_t value);
  SqlStatement& bind(int index, const QString& text);
  SqlStatement& bind(int index, const QVariant& value);

  // True while a row is available.
  bool next();
  // Runs to completion; true when the statement finished without error.
  bool run();

  int columnCount() const;
  std::int64_t int64(int column) const;
  QString text(int column) const;
  QVariant value(int column) const;

 private:
  sqlite3_stmt* m_stmt = nullptr;
  bool m_ok = false;
  bool m_done = false;
};

// An identifier quoted for SQL text. Only names already found in the
// database's own schema are quoted into statements.
QString quoteSqlIdentifier(const QString& name);

// Runs a statement that takes no parameters and returns no rows.
bool execSql(sqlite3* db, const char* sql);

std::int64_t lastInsertRowid(sqlite3* db);
// Rows changed by the last INSERT, UPDATE or DELETE.
int changedRows(sqlite3* db);
