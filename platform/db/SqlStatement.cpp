/*
 * Wraps one prepared SQLite statement from preparation to finalizing. Preparing, binding and
 * stepping fold their results into m_ok, so calls can be chained and the outcome read once at the
 * end. Parameters must be bound before the first step, and columns read only after next gave true.
 * The free functions at the end work on the connection instead of a statement.
 */
#include "platform/db/SqlStatement.h"

#include <sqlite3.h>

#include <QByteArray>

SqlStatement::SqlStatement(sqlite3* db, const QString& sql) {
  const QByteArray utf8 = sql.toUtf8();
  // SQL that is empty or only a comment prepares with SQLITE_OK but gives no statement, so m_stmt
  // is tested too.
  m_ok = db &&
         sqlite3_prepare_v2(db, utf8.constData(), utf8.size(), &m_stmt, nullptr) == SQLITE_OK &&
         m_stmt;
}

SqlStatement::~SqlStatement() { sqlite3_finalize(m_stmt); }

SqlStatement& SqlStatement::bind(int index, std::int64_t value) {
  m_ok = m_ok && sqlite3_bind_int64(m_stmt, index, value) == SQLITE_OK;
  return *this;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is gone when this returns. A null
// QString is bound as empty text, not as NULL.
SqlStatement& SqlStatement::bind(int index, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  m_ok = m_ok && sqlite3_bind_text(m_stmt, index, utf8.constData(), utf8.size(),
                                   SQLITE_TRANSIENT) == SQLITE_OK;
  return *this;
}

SqlStatement& SqlStatement::bind(int index, const QVariant& value) {
  if (!m_ok) return *this;
  switch (value.userType()) {
    // Only an invalid QVariant becomes NULL. Types without a case of their own, such as ULongLong,
    // are bound as their text by the default branch.
    case QMetaType::UnknownType:
      m_ok = sqlite3_bind_null(m_stmt, index) == SQLITE_OK;
      break;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
      m_ok = sqlite3_bind_int64(m_stmt, index, value.toLongLong()) == SQLITE_OK;
      break;
    case QMetaType::Double:
    case QMetaType::Float:
      m_ok = sqlite3_bind_double(m_stmt, index, value.toDouble()) == SQLITE_OK;
      break;
    case QMetaType::QByteArray: {
      const QByteArray bytes = value.toByteArray();
      m_ok = sqlite3_bind_blob(m_stmt, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT) ==
             SQLITE_OK;
      break;
    }
    default:
      bind(index, value.toString());
  }
  return *this;
}

bool SqlStatement::next() {
  if (!m_ok || m_done) return false;
  const int rc = sqlite3_step(m_stmt);
  if (rc == SQLITE_ROW) return true;
  // Stepping a finished statement again would start it over, running an INSERT twice, so the end
  // is remembered here.
  m_done = true;
  if (rc != SQLITE_DONE) m_ok = false;
  return false;
}

bool SqlStatement::run() {
  // Rows are stepped over and dropped; a constraint that fails on a later step still turns the
  // result false.
  while (next()) {
  }
  return m_ok;
}

int SqlStatement::columnCount() const { return m_stmt ? sqlite3_column_count(m_stmt) : 0; }

std::int64_t SqlStatement::int64(int column) const { return sqlite3_column_int64(m_stmt, column); }

QString SqlStatement::text(int column) const {
  // The text is fetched before its byte count, because fetching may convert the value to UTF-8 and
  // change its length. NULL gives a null QString.
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
  return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, column)) : QString();
}

QVariant SqlStatement::value(int column) const {
  switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
      return QVariant(static_cast<qlonglong>(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
      return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT:
      return QVariant(text(column));
    case SQLITE_BLOB: {
      const auto* p = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
      return QVariant(QByteArray(p, sqlite3_column_bytes(m_stmt, column)));
    }
    default:
      return QVariant();
  }
}

QString quoteSqlIdentifier(const QString& name) {
  QString quoted = name;
  // An inner quote is doubled, as SQL requires: a"b becomes "a""b".
  quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool execSql(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::int64_t lastInsertRowid(sqlite3* db) { return sqlite3_last_insert_rowid(db); }

int changedRows(sqlite3* db) { return sqlite3_changes(db); }
