/*
 * Tests the project database, a SQLite file opened through CDatabase, on real files in a temporary
 * directory. Some tests first write a file with raw SQL, to see how foreign or loosely typed
 * tables are taken; others build it through CDatabase, close it by resetting the pointer and open
 * it again, so that what they read comes from disk. Tables and includes stay owned by the
 * database, records are freed by the caller, and block text is borrowed: GetData pins it and
 * ReleaseData ends the pin.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include "platform/db/Database.h"

namespace {

// Builds fixtures the way any other SQLite writer would.
void rawExec(const QString& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  // The message is copied before sqlite3_free, and the connection closed before the last
  // assertion, which returns from this function on failure.
  const std::string text = message ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << text;
}

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DatabaseTest : public ::testing::Test {
 protected:
  QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
  // A new directory for each test. As a base member it outlives m_db in the derived fixture, so
  // the database closes before its file is deleted.
  QTemporaryDir m_dir;
};

TEST_F(DatabaseTest, OpensOnlyFilesThatAreProjectDatabases) {
  ASSERT_TRUE(m_dir.isValid());
  // The default mode does not create, so a missing path stays missing.
  EXPECT_FALSE(CDatabase::Open(path("missing.db")));
  EXPECT_FALSE(QFile::exists(path("missing.db")));
  EXPECT_FALSE(CDatabase::Open(QString()));
  EXPECT_FALSE(CDatabase::Open(m_dir.path(), CDatabase::OpenOrCreate));

  QFile text(path("notes.db"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  // 50 characters times 200 make 10000 bytes, far more than SQLite's 100-byte file header, so the
  // refusal rests on content and not on length.
  text.write(QByteArray("these are not the pages of a database, only words ").repeated(200));
  text.close();
  const QByteArray before = fileBytes(path("notes.db"));
  EXPECT_FALSE(CDatabase::Open(path("notes.db")));
  EXPECT_FALSE(CDatabase::Open(path("notes.db"), CDatabase::OpenOrCreate));
  EXPECT_EQ(fileBytes(path("notes.db")), before);

  // Include tables of another layout are not ours to write into.
  rawExec(path("foreign.db"),
          "CREATE TABLE CompilerIncludes (Name TEXT); INSERT INTO CompilerIncludes VALUES ('a')");
  // Comparing bytes shows that the refused open added nothing to the file.
  const QByteArray foreign = fileBytes(path("foreign.db"));
  EXPECT_FALSE(CDatabase::Open(path("foreign.db"), CDatabase::OpenOrCreate));
  EXPECT_EQ(fileBytes(path("foreign.db")), foreign);
  // New code is found again by its row id: a table keyed otherwise would
  // take code and lose it.
  for (const char* blocks : {"CREATE TABLE CodeBlocks (Address INTEGRAL PRIMARY KEY, Data TEXT NOT NULL)",
                             "CREATE TABLE CodeBlocks (Address INTEGER, Data TEXT NOT NULL)",
                             "CREATE TABLE CodeBlocks (Address INTEGER, Data TEXT, PRIMARY KEY (Address, Data))",
                             "CREATE TABLE CodeBlocks (Address INTEGER PRIMARY KEY, Data TEXT) WITHOUT ROWID"}) {
    // SQLite makes a column the row id when it is declared exactly INTEGER PRIMARY KEY in a table
    // that has row ids. The four layouts miss this by the type INTEGRAL, a plain column, a
    // two-column key and WITHOUT ROWID. The old file goes first, as CREATE TABLE would fail on an
    // existing table.
    QFile::remove(path("keyed.db"));
    rawExec(path("keyed.db"), blocks);
    EXPECT_FALSE(CDatabase::Open(path("keyed.db"), CDatabase::OpenOrCreate)) << blocks;
  }

  auto created = CDatabase::Open(path("new.db"), CDatabase::OpenOrCreate);
  ASSERT_TRUE(created);
  EXPECT_TRUE(created->IsTransactionComplete());
  // Closing first makes the next open, without the create flag, prove that a database with no
  // includes is recognised.
  created.reset();
  EXPECT_TRUE(CDatabase::Open(path("new.db")));
}

// A mesh-rule table as an older writer left it: loose types, a missing column.
class MeshTableTest : public DatabaseTest {
 protected:
  void SetUp() override {
    // Columns without a declared type keep values as inserted, so '5' stays text and 2.9 a real;
    // the field getters have to convert.
    rawExec(path("project.db"),
            "CREATE TABLE MeshParams (ElementTypeIDs TEXT, MeshLevel, UseIn2DMesh, LBR_8P);"
            "INSERT INTO MeshParams VALUES ('Default,12', 4, 1, 100);"
            "INSERT INTO MeshParams VALUES ('7', '5', 'TRUE', 2.9);"
            "INSERT INTO MeshParams VALUES (NULL, ' -3 ', 'false', 'x');"
            "INSERT INTO MeshParams VALUES (X'4142', 1e12, 0.5, 'yes');"
            "CREATE TABLE Other (a);"
            "INSERT INTO Other VALUES (1);");
    m_db = CDatabase::Open(path("project.db"));
    ASSERT_TRUE(m_db);
    m_table = m_db->GetTable("MeshParams");
    ASSERT_TRUE(m_table);
  }
  std::unique_ptr<CDatabase> m_db;
  CDBTable* m_table = nullptr;
};

TEST_F(MeshTableTest, FindsTablesAndFieldsAsSqliteNamesThem) {
  // Lookup ignores case as SQLite does, but Name returns the spelling from the schema. Columns the
  // table lacks give null.
  EXPECT_EQ(m_db->GetTable("meshparams"), m_table);
  EXPECT_EQ(m_table->Name(), QStringLiteral("MeshParams"));
  EXPECT_FALSE(m_db->GetTable("NoSuchTable"));
  ASSERT_TRUE(m_table->GetField("meshlevel"));
  EXPECT_EQ(m_table->GetField("meshlevel")->Name(), QStringLiteral("MeshLevel"));
  EXPECT_FALSE(m_table->GetField("UseIn3DMesh"));
  EXPECT_FALSE(m_table->GetField("MinPieceCount"));
  EXPECT_EQ(m_table->FieldCount(), 4);
}

TEST_F(MeshTableTest, ReadsRecordsWithTheirValuesConverted) {
  CFileAddressList addresses{-99};
  ASSERT_TRUE(m_table->GetAllRecords(addresses));
  ASSERT_EQ(addresses.size(), 5u);
  EXPECT_EQ(addresses[0], -99);  // appended to what was there

  const CDBField* ids = m_table->GetField("ElementTypeIDs");
  const CDBField* level = m_table->GetField("MeshLevel");
  const CDBField* use2D = m_table->GetField("UseIn2DMesh");
  const CDBField* lbr = m_table->GetField("LBR_8P");
  struct Row {
    const char* ids;
    int level;
    bool use2D;
    int lbr;
    bool lbrNull;
  };
  // Text is parsed with its blanks ignored, ' -3 ' to -3, and 1e12 is clamped to the largest int,
  // not wrapped. 2.9 is cut to 2, and 'x' and 'yes' count as 0. As booleans, 'TRUE' and 0.5 are
  // true and 'false' is false. The blob X'4142' reads as its two bytes, AB.
  const Row expected[] = {
      {"Default,12", 4, true, 100, false},
      {"7", 5, true, 2, false},
      {nullptr, -3, false, 0, false},
      {"AB", 2147483647, true, 0, false},
  };
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    CDBRecord* record = m_table->CreateRecordMap(addresses[i + 1]);
    ASSERT_TRUE(record);
    EXPECT_EQ(ids->CreateStringMap(record),
              expected[i].ids ? QString::fromLatin1(expected[i].ids) : QString());
    // Qt compares a null and an empty QString as equal, so this check is what tells NULL from
    // empty text.
    EXPECT_EQ(ids->IsNull(record), expected[i].ids == nullptr);
    EXPECT_EQ(level->GetInteger(record), expected[i].level);
    EXPECT_EQ(use2D->GetBool(record), expected[i].use2D);
    EXPECT_EQ(lbr->GetInteger(record), expected[i].lbr);
    CDBRecord::Free(record);
  }
  EXPECT_FALSE(m_table->CreateRecordMap(123456));
  CDBRecord::Free(nullptr);
}

TEST_F(MeshTableTest, FieldsReadNothingFromRecordsOfOtherTables) {
  CDBTable* other = m_db->GetTable("Other");
  ASSERT_TRUE(other);
  CFileAddressList addresses;
  ASSERT_TRUE(other->GetAllRecords(addresses));
  CDBRecord* record = other->CreateRecordMap(addresses.at(0));
  ASSERT_TRUE(record);
  // The record has one column, a = 1. A field of another table must give 0 and not pick up a value
  // by its column position.
  EXPECT_EQ(m_table->GetField("MeshLevel")->GetInteger(record), 0);
  EXPECT_EQ(other->GetField("a")->GetInteger(record), 1);
  EXPECT_EQ(other->GetField("a")->GetInteger(nullptr), 0);
  CDBRecord::Free(record);
}

TEST_F(MeshTableTest, NamesThatAreNotInTheSchemaNeverReachSql) {
  const char* hostile[] = {"MeshParams; DROP TABLE MeshParams",
                           "MeshParams\" --",
                           "x\" UNION SELECT 1 --",
                           "CompilerIncludes",
                           "codeblocks",
                           "sqlite_schema"};
  // The first three would alter a statement if pasted into one. The last three need no quoting,
  // yet GetTable must not hand out the include and code tables or SQLite's own catalogue.
  for (const char* name : hostile) {
    EXPECT_FALSE(m_db->GetTable(name)) << name;
    EXPECT_FALSE(m_table->GetField(name)) << name;
  }
  EXPECT_FALSE(m_table->AddRecord({{"MeshLevel\") VALUES (1); DROP TABLE Other; --", 1}}));
  // An embedded NUL would end the name early in a C string, leaving just a; such a name is
  // refused.
  EXPECT_FALSE(m_db->CreateTable(QStringLiteral("a") + QChar(0) + QStringLiteral("b"), {"c"}));
  EXPECT_TRUE(m_db->GetTable("Other"));
  CFileAddressList addresses;
  EXPECT_TRUE(m_table->GetAllRecords(addresses));
  EXPECT_EQ(addresses.size(), 4u);
}

TEST_F(DatabaseTest, TablesWithAwkwardNamesWorkThroughout) {
  auto db = CDatabase::Open(path("odd.db"), CDatabase::OpenOrCreate);
  ASSERT_TRUE(db);
  const QString name = QStringLiteral("rules \"2D\"; -- x");
  CDBTable* table = db->CreateTable(name, {"a\"b", "select"});
  ASSERT_TRUE(table);
  // Refused in turn: a name in use, columns that differ just in case, which SQLite treats as
  // duplicates, and a table without columns.
  EXPECT_FALSE(db->CreateTable(name, {"c"}));
  EXPECT_FALSE(db->CreateTable("twice", {"c", "C"}));
  EXPECT_FALSE(db->CreateTable("none", {}));
  FileAddress address = 0;
  // The text value looks like SQL but must come back unchanged, as data.
  ASSERT_TRUE(table->AddRecord({{"a\"b", 7}, {"select", "'); DROP TABLE x; --"}}, &address));
  CDBRecord* record = table->CreateRecordMap(address);
  ASSERT_TRUE(record);
  EXPECT_EQ(table->GetField("A\"B")->GetInteger(record), 7);
  EXPECT_EQ(table->GetField("select")->CreateStringMap(record),
            QStringLiteral("'); DROP TABLE x; --"));
  CDBRecord::Free(record);
  db.reset();
  db = CDatabase::Open(path("odd.db"));
  ASSERT_TRUE(db);
  EXPECT_EQ(db->GetTable(name)->FieldNames(), QStringList({"a\"b", "select"}));
}

TEST_F(DatabaseTest, LastErrorSaysWhyAStatementFailed) {
  rawExec(path("strict.db"), "CREATE TABLE Rules (Name TEXT NOT NULL, Level INTEGER)");
  auto db = CDatabase::Open(path("strict.db"));
  ASSERT_TRUE(db);
  CDBTable* rules = db->GetTable("Rules");
  ASSERT_TRUE(rules);
  // Name is left out and so NULL, which the column forbids; lastError passes on SQLite's own text.
  EXPECT_FALSE(rules->AddRecord({{"Level", 3}}));
  EXPECT_TRUE(db->lastError().contains(QLatin1String("NOT NULL constraint failed: Rules.Name")))
      << db->lastError().toStdString();
  EXPECT_TRUE(rules->AddRecord({{"Name", "walls"}, {"Level", 3}}));
  // This is SQLite's text for no error: a success replaces the earlier message.
  EXPECT_EQ(db->lastError(), QStringLiteral("not an error"));
}

TEST_F(DatabaseTest, CompilerIncludesPersistWithTheirCode) {
  {
    auto db = CDatabase::Open(path("p.db"), CDatabase::OpenOrCreate);
    ASSERT_TRUE(db);
    CCompilerErrorList errors;
    // The last argument allows replacing an include of the same name; here the names are new.
    ASSERT_TRUE(db->AddCompilerInclude(L"walls", L"height = 3000;", errors, false));
    ASSERT_TRUE(db->AddCompilerInclude(L"\u00e9t\u00e9", L"x = \u4e2d;", errors, false));
    EXPECT_TRUE(errors.IsEmpty());
  }
  auto db = CDatabase::Open(path("p.db"));
  ASSERT_TRUE(db);
  ASSERT_EQ(db->CompilerIncludeCount(), 2);
  EXPECT_EQ(db->GetCompilerInclude(0)->GetName(), QStringLiteral("walls"));
  EXPECT_FALSE(db->GetCompilerInclude(2));
  // Unlike table names, include names are matched with case.
  EXPECT_FALSE(db->FindCompilerInclude(L"Walls"));
  EXPECT_FALSE(db->FindCompilerInclude(nullptr));
  CCompilerInclude* include = db->FindCompilerInclude(L"\u00e9t\u00e9");
  ASSERT_TRUE(include);
  CBlock* block = include->GetBlock();
  const wchar_t* code = block->GetData(include->GetCodeAddress());
  ASSERT_TRUE(code);
  EXPECT_STREQ(code, L"x = \u4e2d;");
  EXPECT_TRUE(block->ReleaseData(include->GetCodeAddress(), false, false));
}

TEST_F(DatabaseTest, RefusedIncludesLeaveTheDatabaseAsItWas) {
  auto db = CDatabase::Open(path("p.db"), CDatabase::OpenOrCreate);
  ASSERT_TRUE(db);
  CCompilerErrorList errors;
  CCompilerInclude* walls = db->AddCompilerInclude(L"walls", L"old", errors, false);
  ASSERT_TRUE(walls);

  // Four refusals, one error apiece: name in use, null name, empty name, and null code, which the
  // replace flag does not excuse.
  EXPECT_FALSE(db->AddCompilerInclude(L"walls", L"new", errors, false));
  EXPECT_FALSE(db->AddCompilerInclude(nullptr, L"code", errors, false));
  EXPECT_FALSE(db->AddCompilerInclude(L"", L"code", errors, false));
  EXPECT_FALSE(db->AddCompilerInclude(L"empty", nullptr, errors, true));
  EXPECT_EQ(errors.Count(), 4);
  EXPECT_EQ(errors.At(0).include, QStringLiteral("walls"));
  EXPECT_FALSE(errors.At(0).message.isEmpty());
  EXPECT_EQ(db->CompilerIncludeCount(), 1);

  CBlock* block = db->GetBlock();
  const FileAddress address = walls->GetCodeAddress();
  // This read holds a pin until the release below; the second release then has nothing to end and
  // returns false.
  EXPECT_STREQ(block->GetData(address), L"old");
  // Pinned text must stay where the holder reads it.
  EXPECT_FALSE(walls->SetCode(L"newer"));
  EXPECT_FALSE(db->AddCompilerInclude(L"walls", L"newer", errors, true));
  EXPECT_TRUE(block->ReleaseData(address, false, true));
  EXPECT_FALSE(block->ReleaseData(address, false, false));
  EXPECT_FALSE(walls->SetCode(nullptr));

  // Replacing changes the include in place: the same object comes back, and the address taken
  // earlier now leads to the new text.
  EXPECT_EQ(db->AddCompilerInclude(L"walls", L"newer", errors, true), walls);
  EXPECT_STREQ(block->GetData(address), L"newer");
  EXPECT_TRUE(block->ReleaseData(address, false, false));
  EXPECT_EQ(block->PinCount(address), 0);
}

TEST_F(DatabaseTest, BlockTextsEditedInPlaceAreWrittenBackOnRelease) {
  auto db = CDatabase::Open(path("p.db"), CDatabase::OpenOrCreate);
  ASSERT_TRUE(db);
  CCompilerErrorList errors;
  CCompilerInclude* include = db->AddCompilerInclude(L"a", L"abcdef", errors, false);
  ASSERT_TRUE(include);
  CBlock* block = db->GetBlock();
  wchar_t* text = block->GetData(include->GetCodeAddress());
  ASSERT_TRUE(text);
  text[0] = L'X';
  text[3] = L'\0';
  // The first flag, true, writes the edited text back. The terminator set at index 3 ends it, so
  // abcdef with its first letter changed is stored as Xbc.
  EXPECT_TRUE(block->ReleaseData(include->GetCodeAddress(), true, false));
  db.reset();

  db = CDatabase::Open(path("p.db"));
  ASSERT_TRUE(db);
  const FileAddress address = db->GetCompilerInclude(0)->GetCodeAddress();
  EXPECT_STREQ(db->GetBlock()->GetData(address), L"Xbc");
  EXPECT_FALSE(db->GetBlock()->GetData(address + 1000));
}

TEST_F(DatabaseTest, RollbackDropsIncludesAddedInTheTransaction) {
  auto db = CDatabase::Open(path("p.db"), CDatabase::OpenOrCreate);
  ASSERT_TRUE(db);
  CCompilerErrorList errors;
  ASSERT_TRUE(db->AddCompilerInclude(L"kept", L"1", errors, false));
  // No transaction is open yet, so commit fails; once one is open a second begin fails too, as
  // they do not nest.
  EXPECT_FALSE(db->CommitTransaction());
  ASSERT_TRUE(db->BeginTransaction());
  EXPECT_FALSE(db->IsTransactionComplete());
  EXPECT_FALSE(db->BeginTransaction());
  ASSERT_TRUE(db->AddCompilerInclude(L"dropped", L"2", errors, false));
  // The include list in memory must follow the rollback, or dropped would remain with no row
  // behind it.
  ASSERT_TRUE(db->RollbackTransaction());
  EXPECT_TRUE(db->IsTransactionComplete());
  EXPECT_EQ(db->CompilerIncludeCount(), 1);
  EXPECT_FALSE(db->FindCompilerInclude(L"dropped"));

  ASSERT_TRUE(db->BeginTransaction());
  ASSERT_TRUE(db->AddCompilerInclude(L"committed", L"3", errors, false));
  ASSERT_TRUE(db->CommitTransaction());
  db.reset();
  db = CDatabase::Open(path("p.db"));
  ASSERT_TRUE(db);
  // The include kept was added outside a transaction, the other inside a committed one; both reach
  // the file.
  EXPECT_EQ(db->CompilerIncludeCount(), 2);
  EXPECT_TRUE(db->FindCompilerInclude(L"committed"));
}

TEST_F(DatabaseTest, ExternalMemoryCountsWhatIsHeldOutsideTheFile) {
  auto db = CDatabase::Open(path("p.db"), CDatabase::OpenOrCreate);
  ASSERT_TRUE(db);
  CCompilerErrorList errors;
  CCompilerInclude* include =
      db->AddCompilerInclude(L"big", std::wstring(300000, L'x').c_str(), errors, false);
  ASSERT_TRUE(include);
  EXPECT_TRUE(db->HoldsExternalMemoryData());
  const double before = db->GetExternalMemorySize();
  // Pinning holds a copy outside the file, which must raise the figure by more than 1.0; releasing
  // brings it back under that mark, though not necessarily to the exact earlier value.
  ASSERT_TRUE(db->GetBlock()->GetData(include->GetCodeAddress()));
  EXPECT_GT(db->GetExternalMemorySize(), before + 1.0);  // 300000 wide characters
  db->GetBlock()->ReleaseData(include->GetCodeAddress(), false, false);
  EXPECT_LT(db->GetExternalMemorySize(), before + 1.0);
}

struct CountingObserver : CDBObserver {
  void OnDatabaseChanged(CDatabase*) override { ++calls; }
  int calls = 0;
};

TEST_F(DatabaseTest, ObserversHearOfChangedIncludes) {
  auto db = CDatabase::Open(path("p.db"), CDatabase::OpenOrCreate);
  ASSERT_TRUE(db);
  CountingObserver a, b;
  db->AttachObserver(&a);
  db->AttachObserver(&a);
  db->AttachObserver(&b);
  CCompilerErrorList errors;
  CCompilerInclude* include = db->AddCompilerInclude(L"a", L"1", errors, false);
  ASSERT_TRUE(include);
  db->DetachObserver(&b);
  ASSERT_TRUE(include->SetCode(L"2"));
  EXPECT_FALSE(db->AddCompilerInclude(L"a", L"3", errors, false));
  // Attached twice, a still hears a change once: the add and SetCode make 2. b left after the add,
  // and the refused add notifies no one.
  EXPECT_EQ(a.calls, 2);
  EXPECT_EQ(b.calls, 1);
}

}  // namespace
