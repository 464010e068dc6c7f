/*
 * Opens an SQLite project file and owns what callers get pointers to: the tables asked for, the
 * compiler includes and the block cache. Open connects, checks the layout of the two tables this
 * code manages, creates them if it may and loads the includes; a failed step gives null. Table
 * lookups start from the schema, whose spelling of a name is the one used from then on. A new
 * include is written under a savepoint, then listed, and then observers are told. A rollback drops
 * cached texts and reloads the includes.
 */
#include "platform/db/Database.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <utility>

#include "platform/db/SqlStatement.h"

namespace {

const char* const kIncludeTable = "CompilerIncludes";
const char* const kBlockTable = "CodeBlocks";

// Names that GetTable and CreateTable refuse: SQLite's own prefix and the two tables managed here,
// which callers reach through the include and block methods instead.
bool isReservedName(const QString& name) {
  return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) ||
         name.compare(QLatin1String(kIncludeTable), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String(kBlockTable), Qt::CaseInsensitive) == 0;
}

// SQL text cannot carry a NUL, and an empty name names nothing.
bool isUsableName(const QString& name) { return !name.isEmpty() && !name.contains(QChar(0)); }

QStringList columnsOf(sqlite3* db, const QString& table) {
  SqlStatement info(db, QLatin1String("SELECT name FROM pragma_table_info(?1) ORDER BY cid"));
  info.bind(1, table);
  QStringList columns;
  while (info.next()) columns << info.text(0);
  return columns;
}

// Extra columns are accepted; just the required ones must be there.
bool hasColumns(sqlite3* db, const QString& table, const QStringList& required) {
  const QStringList columns = columnsOf(db, table);
  return std::all_of(required.begin(), required.end(),
                     [&](const QString& c) { return columns.contains(c, Qt::CaseInsensitive); });
}

// Whether key is the table's row id: its one primary key column, declared
// INTEGER, of a table that has row ids. New rows are found again by the row
// id that SQLite hands back, so another key would lose what is written.
bool keyedByRowid(sqlite3* db, const QString& table, const QString& key) {
  SqlStatement keys(db, QLatin1String("SELECT name, upper(type) FROM pragma_table_info(?1) WHERE pk > 0"));
  keys.bind(1, table);
  // The first row must be the key itself, and a second row means a compound primary key. The type
  // has to be exactly INTEGER, because SQLite does not make an INT primary key an alias of the row
  // id.
  if (!keys.next() || keys.text(0).compare(key, Qt::CaseInsensitive) != 0 || keys.text(1) != QLatin1String("INTEGER") ||
      keys.next())
    return false;
  // A table without row ids cannot even be asked for them.
  return SqlStatement(db, QStringLiteral("SELECT rowid FROM %1 LIMIT 0").arg(quoteSqlIdentifier(table))).ok();
}

}  // namespace

std::unique_ptr<CDatabase> CDatabase::Open(const QString& path, EnOpenMode mode) {
  if (!isUsableName(path)) return nullptr;
  const QFileInfo info(path);
  // An existing path must be a file, and a missing one passes only when it may be created.
  if (info.exists() ? !info.isFile() : mode == OpenExisting) return nullptr;

  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | (mode == OpenOrCreate ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails, and that handle still has to be
    // closed.
    sqlite3_close_v2(db);
    return nullptr;
  }
  // A project file may come from anywhere: its schema must not reach
  // application functions, nor may SQL edit the schema behind SQLite's back.
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  // A statement that meets another connection's lock waits up to 2000 ms before it fails as busy.
  sqlite3_busy_timeout(db, 2000);

  // From here the object owns db, so the early returns below close it. Declared before probe, it
  // is destroyed after it.
  std::unique_ptr<CDatabase> database(new CDatabase(db, path));
  // Reading the schema is what makes SQLite look at the file's header.
  SqlStatement probe(db, QLatin1String("SELECT count(*) FROM sqlite_schema"));
  // The layout is checked before createOwnTables, whose IF NOT EXISTS would accept a table of the
  // same name with other columns.
  if (!probe.next() || !database->hasOwnLayout()) return nullptr;
  // A write-protected project file is still read; it gets its tables when
  // it is first written.
  if (mode == OpenOrCreate && sqlite3_db_readonly(db, "main") == 0 && !database->createOwnTables())
    return nullptr;
  if (!database->loadIncludes()) return nullptr;
  return database;
}

CDatabase::CDatabase(sqlite3* db, QString path)
    : m_db(db), m_path(std::move(path)), m_block(std::make_unique<CBlock>(db)) {}

CDatabase::~CDatabase() {
  // Includes, tables and the block cache all lean on this object or its connection, so they go
  // before the connection is closed.
  m_includes.clear();
  m_tables.clear();
  m_block.reset();
  sqlite3_close_v2(m_db);
}

// Gives the name as the schema spells it, or an empty string when there is no such table: with a
// table "Parts", asking for "PARTS" returns "Parts".
QString CDatabase::schemaTableName(const QString& name) const {
  if (!isUsableName(name)) return QString();
  SqlStatement find(m_db, QLatin1String("SELECT name FROM sqlite_schema WHERE type = 'table' AND "
                                        "name = ?1 COLLATE NOCASE"));
  find.bind(1, name);
  return find.next() ? find.text(0) : QString();
}

bool CDatabase::hasOwnLayout() const {
  const QString includes = schemaTableName(QLatin1String(kIncludeTable));
  const QString blocks = schemaTableName(QLatin1String(kBlockTable));
  // A missing table passes, since createOwnTables can add it later; one that is present must have
  // the needed columns and a row id key.
  return (includes.isEmpty() ||
          (hasColumns(m_db, includes, {QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("CodeAddress")}) &&
           keyedByRowid(m_db, includes, QStringLiteral("Id")))) &&
         (blocks.isEmpty() || (hasColumns(m_db, blocks, {QStringLiteral("Address"), QStringLiteral("Data")}) &&
                               keyedByRowid(m_db, blocks, QStringLiteral("Address"))));
}

bool CDatabase::createOwnTables() {
  // Can be run again at no cost: AddCompilerInclude calls it too, for a file opened with
  // OpenExisting or one that was read-only when opened.
  return execSql(m_db,
                 "CREATE TABLE IF NOT EXISTS CodeBlocks ("
                 "Address INTEGER PRIMARY KEY, Data TEXT NOT NULL)") &&
         execSql(
             m_db,
             "CREATE TABLE IF NOT EXISTS CompilerIncludes ("
             "Id INTEGER PRIMARY KEY, Name TEXT NOT NULL UNIQUE, CodeAddress INTEGER NOT NULL)");
}

bool CDatabase::loadIncludes() {
  std::vector<IncludeEntry> loaded;
  // A file that never got its own tables simply has no includes.
  if (!schemaTableName(QLatin1String(kIncludeTable)).isEmpty()) {
    SqlStatement select(
        m_db, QLatin1String("SELECT Id, Name, CodeAddress FROM CompilerIncludes ORDER BY Id"));
    while (select.next()) {
      const std::int64_t id = select.int64(0);
      // An id already listed keeps its object, so a pointer to it outlives the reload. An include
      // whose row is gone is destroyed when the new list replaces the old one.
      auto kept = std::find_if(m_includes.begin(), m_includes.end(),
                               [id](const IncludeEntry& e) { return e.id == id; });
      if (kept != m_includes.end())
        loaded.push_back(std::move(*kept));
      else
        loaded.push_back(
            {id, std::make_unique<CCompilerInclude>(this, select.text(1), select.int64(2))});
    }
    if (!select.ok()) return false;
  }
  m_includes = std::move(loaded);
  return true;
}

QString CDatabase::lastError() const { return QString::fromUtf8(sqlite3_errmsg(m_db)); }

CDBTable* CDatabase::GetTable(const QString& name) {
  const QString schemaName = schemaTableName(name);
  if (schemaName.isEmpty() || isReservedName(schemaName)) return nullptr;
  // Keyed by the schema's spelling, so "parts" and "PARTS" lead to the same CDBTable.
  auto it = m_tables.find(schemaName);
  if (it == m_tables.end()) {
    const QStringList columns = columnsOf(m_db, schemaName);
    it = m_tables.emplace(schemaName, std::make_unique<CDBTable>(m_db, schemaName, columns)).first;
  }
  return it->second.get();
}

CDBTable* CDatabase::CreateTable(const QString& name, const QStringList& columns) {
  if (!isUsableName(name) || isReservedName(name) || columns.isEmpty() ||
      !schemaTableName(name).isEmpty())
    return nullptr;
  QSet<QString> seen;
  QStringList quoted;
  for (const QString& column : columns) {
    // Names are folded first, so "Id" and "ID" together are refused. toLower goes beyond ASCII,
    // which also refuses "Ä" beside "ä", though SQLite would tell them apart.
    if (!isUsableName(column) || seen.contains(column.toLower())) return nullptr;
    seen.insert(column.toLower());
    // A column is declared by its bare name, without a type, so SQLite keeps values in the type
    // they were bound with.
    quoted << quoteSqlIdentifier(column);
  }
  // The one place a caller's names enter SQL text before the schema has them:
  // quoted as identifiers, NUL refused above.
  SqlStatement create(m_db, QLatin1String("CREATE TABLE ") + quoteSqlIdentifier(name) +
                                QLatin1String(" (") + quoted.join(QLatin1String(", ")) +
                                QLatin1Char(')'));
  if (!create.run()) return nullptr;
  // Reads the columns back from the schema and registers the CDBTable that later lookups return.
  return GetTable(name);
}

// SQLite does not nest BEGIN, so a second one is refused while a transaction is open.
bool CDatabase::BeginTransaction() { return IsTransactionComplete() && execSql(m_db, "BEGIN"); }

bool CDatabase::CommitTransaction() { return !IsTransactionComplete() && execSql(m_db, "COMMIT"); }

// Pinned texts stay in memory, as callers hold pointers into them. Includes added during the
// transaction lose their rows and are destroyed by the reload, so pointers to them must not be
// used afterwards.
bool CDatabase::RollbackTransaction() {
  if (IsTransactionComplete() || !execSql(m_db, "ROLLBACK")) return false;
  // What memory holds must agree with the file again.
  m_block->DropUnpinned();
  loadIncludes();
  return true;
}

// Autocommit is off while a transaction is open. Asking SQLite, rather than keeping a flag here,
// also covers a transaction that SQLite ended by itself after an error.
bool CDatabase::IsTransactionComplete() const { return sqlite3_get_autocommit(m_db) != 0; }

double CDatabase::GetExternalMemorySize() const {
  int pageCache = 0, highWater = 0;
  sqlite3_db_status(m_db, SQLITE_DBSTATUS_CACHE_USED, &pageCache, &highWater, 0);
  // Page cache and cached texts are summed in bytes, then given in units of 1024 * 1024: 3145728
  // bytes of pages and 1048576 of texts make 4.0.
  const double bytes = static_cast<double>(pageCache) + static_cast<double>(m_block->CachedBytes());
  return bytes / (1024.0 * 1024.0);
}

bool CDatabase::HoldsExternalMemoryData() const { return GetExternalMemorySize() > 0.0; }

// Unlike table names, include names are compared with case, so "Util" and "util" are two includes.
CCompilerInclude* CDatabase::FindCompilerInclude(const wchar_t* name) const {
  if (!name) return nullptr;
  const QString wanted = QString::fromWCharArray(name);
  for (const IncludeEntry& entry : m_includes)
    if (entry.include->GetName() == wanted) return entry.include.get();
  return nullptr;
}

CCompilerInclude* CDatabase::AddCompilerInclude(const wchar_t* name, const wchar_t* code,
                                                CCompilerErrorList& errors, bool replaceExisting) {
  const QString includeName = name ? QString::fromWCharArray(name) : QString();
  if (!isUsableName(includeName)) {
    errors.Add(includeName, QStringLiteral("The include has no name."));
    return nullptr;
  }
  if (!code) {
    errors.Add(includeName, QStringLiteral("The include has no code."));
    return nullptr;
  }
  if (CCompilerInclude* existing = FindCompilerInclude(name)) {
    if (!replaceExisting) {
      errors.Add(includeName, QStringLiteral("An include of this name exists."));
      return nullptr;
    }
    // SetCode tells the observers itself, so this path does not. It also fails while the code is
    // pinned.
    if (!existing->SetCode(code)) {
      errors.Add(includeName, QStringLiteral("The code could not be stored."));
      return nullptr;
    }
    return existing;
  }

  // A savepoint nests inside a caller's transaction.
  bool stored = execSql(m_db, "SAVEPOINT add_include");
  FileAddress address = 0;
  std::int64_t id = 0;
  if (stored) {
    // The block is stored first because the include's row needs its address.
    stored = createOwnTables() && m_block->AddData(code, address);
    if (stored) {
      SqlStatement insert(
          m_db, QLatin1String("INSERT INTO CompilerIncludes (Name, CodeAddress) VALUES (?1, ?2)"));
      insert.bind(1, includeName).bind(2, static_cast<std::int64_t>(address));
      stored = insert.run();
      id = lastInsertRowid(m_db);
    }
    if (!stored) {
      // The message is read before the rollback, which runs on the same connection and would
      // replace it.
      errors.Add(includeName, QStringLiteral("The include could not be stored: ") + lastError());
      execSql(m_db, "ROLLBACK TO add_include");
    }
    // ROLLBACK TO undoes the writes but leaves the savepoint open, so RELEASE has to run in both
    // cases; without an outer transaction it also commits. Testing stored first would skip the
    // RELEASE after a failure.
    stored = execSql(m_db, "RELEASE add_include") && stored;
  } else {
    errors.Add(includeName, QStringLiteral("The include could not be stored: ") + lastError());
  }
  if (!stored) return nullptr;

  // The list changes only after the rows are kept. Growing it moves the owning pointers, not the
  // includes, so pointers given out earlier stay valid.
  m_includes.push_back({id, std::make_unique<CCompilerInclude>(this, includeName, address)});
  NotifyObservers();
  return m_includes.back().include.get();
}

CCompilerInclude* CDatabase::GetCompilerInclude(int i) const {
  if (i < 0 || i >= CompilerIncludeCount()) return nullptr;
  return m_includes[static_cast<size_t>(i)].include.get();
}

void CDatabase::AttachObserver(CDBObserver* observer) {
  // An observer attached twice is listed once, so it gets one call for each change and a single
  // detach removes it.
  if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
    m_observers.push_back(observer);
}

void CDatabase::DetachObserver(CDBObserver* observer) {
  m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer),
                    m_observers.end());
}

void CDatabase::NotifyObservers() {
  // An observer may detach itself while it is told.
  const std::vector<CDBObserver*> observers = m_observers;
  // The loop runs over the copy, and the look into the live list skips an observer that an earlier
  // one detached and perhaps destroyed. One attached during the loop is first told of the next
  // change.
  for (CDBObserver* observer : observers)
    if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
      observer->OnDatabaseChanged(this);
}
