/*
 * Tests the helpers that zip and unzip a CStream, copy compiler includes between two databases and
 * mark the visual nodes of a scene tree. WatchedStream logs the rewrite calls, which shows both
 * when a stream is replaced and that a failed unzip leaves it alone. The database tests share a
 * fixture with two small files on disk, whose contents overlap in one include. CountingVisual does
 * for the tree what WatchedStream does for streams: it counts the calls it forwards.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "tova/StreamUtilities.h"

namespace {

std::string content(const CStream& s) { return std::string(s.GetBuffer(), s.GetUsedLen()); }

// Records what the stream looked like at each rewrite call.
class WatchedStream : public CStream {
 public:
  using CStream::CStream;
  // The used length in each entry tells whether the call came before or after the content was
  // replaced.
  void BeforeRewrite() override { events.push_back("before:" + std::to_string(GetUsedLen())); }
  void AfterRewrite() override { events.push_back("after:" + std::to_string(GetUsedLen())); }
  std::vector<std::string> events;
};

TEST(StreamUtilitiesTest, ZipThenUnzipRestoresTheContent) {
  std::string text;
  // Only seven different phrases occur, so the text shrinks to well under a quarter.
  for (int i = 0; i < 200; ++i) text += "beam " + std::to_string(i % 7) + " span 6000;";
  WatchedStream s(text.data(), static_cast<int>(text.size()));
  ASSERT_TRUE(s.SetLength(s.GetLength() + 100));  // spare room is not content

  ASSERT_TRUE(zipCStream(&s));
  const int n = s.GetUsedLen();
  // The buffer is cut to the archive: neither the old size nor the 100 spare bytes remain.
  EXPECT_EQ(s.GetLength(), n);
  EXPECT_LT(n, static_cast<int>(text.size()) / 4);
  // Exactly one pair of calls, the first still seeing the old content and the second the new.
  EXPECT_EQ(s.events, (std::vector<std::string>{"before:" + std::to_string(text.size()),
                                                "after:" + std::to_string(n)}));

  // Starts filled, so output appended to the old content instead of replacing it would show.
  WatchedStream out("previous content, longer than nothing", 37);
  ASSERT_TRUE(unZipCStream(&s, &out));
  EXPECT_EQ(content(out), text);
  EXPECT_EQ(out.GetLength(), static_cast<int>(text.size()));
  EXPECT_EQ(out.events.size(), 2u);
  EXPECT_EQ(s.GetUsedLen(), n);  // the input is only read

  // Input and output are one stream, so the archive must be read completely before the content is
  // replaced.
  ASSERT_TRUE(unZipCStream(&s, &s));  // in place
  EXPECT_EQ(content(s), text);

  // No content still makes a real archive, and unpacking it has to clear the "x" in the target.
  CStream empty;
  ASSERT_TRUE(zipCStream(&empty));
  CStream back("x", 1);
  ASSERT_TRUE(unZipCStream(&empty, &back));
  EXPECT_EQ(back.GetUsedLen(), 0);
}

TEST(StreamUtilitiesTest, ContentThatIsNoArchiveLeavesTheOutputUntouched) {
  CStream zipped("some text", 9);
  ASSERT_TRUE(zipCStream(&zipped));
  // Ten bytes off the end break the directory record that closes a ZIP archive.
  CStream truncated(zipped.GetBuffer(), zipped.GetUsedLen() - 10);
  CStream plain("PK plain text", 13);
  for (CStream* in : {&plain, &truncated}) {
    WatchedStream out("keep", 4);
    EXPECT_FALSE(unZipCStream(in, &out));
    EXPECT_EQ(content(out), "keep");
    // The archive has to be checked before BeforeRewrite() is called, since even a rewrite that
    // restored the content would be logged.
    EXPECT_TRUE(out.events.empty());
  }
  CStream s("a", 1);
  EXPECT_FALSE(zipCStream(nullptr));
  EXPECT_FALSE(unZipCStream(nullptr, &s));
  EXPECT_FALSE(unZipCStream(&zipped, nullptr));
  EXPECT_EQ(content(s), "a");
}

// The source holds a=A1 and b=B1, the target b=B0 and c=C0. That gives one include to add, one
// that clashes and one that must survive untouched.
class CopyIncludesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_from = CDatabase::Open(m_dir.filePath("from.db"), CDatabase::OpenOrCreate);
    m_to = CDatabase::Open(m_dir.filePath("to.db"), CDatabase::OpenOrCreate);
    ASSERT_TRUE(m_from && m_to);
    CCompilerErrorList errors;
    ASSERT_TRUE(m_from->AddCompilerInclude(L"a", L"A1", errors, false));
    ASSERT_TRUE(m_from->AddCompilerInclude(L"b", L"B1", errors, false));
    ASSERT_TRUE(m_to->AddCompilerInclude(L"b", L"B0", errors, false));
    ASSERT_TRUE(m_to->AddCompilerInclude(L"c", L"C0", errors, false));
  }

  // Copies the text before ReleaseData(), because the pointer belongs to the block and is not to
  // be used after that. The two marker strings keep a missing include and unreadable code apart
  // from code that is merely empty.
  std::wstring code(CDatabase* db, const wchar_t* name) {
    CCompilerInclude* include = db->FindCompilerInclude(name);
    if (!include) return L"<missing>";
    const wchar_t* text = include->GetBlock()->GetData(include->GetCodeAddress());
    const std::wstring copy = text ? text : L"<no code>";
    include->GetBlock()->ReleaseData(include->GetCodeAddress(), false, false);
    return copy;
  }

  QTemporaryDir m_dir;
  std::unique_ptr<CDatabase> m_from, m_to;
};

TEST_F(CopyIncludesTest, AddsMissingIncludesAndOverwritesOnlyWhenAsked) {
  CCompilerErrorList errors;
  copyCompilerInclude(m_from.get(), m_to.get(), errors, false);
  EXPECT_TRUE(errors.IsEmpty());
  EXPECT_EQ(code(m_to.get(), L"a"), L"A1");
  EXPECT_EQ(code(m_to.get(), L"b"), L"B0");
  EXPECT_EQ(code(m_to.get(), L"c"), L"C0");
  ASSERT_EQ(m_to->CompilerIncludeCount(), 3);
  // New includes go behind the existing b and c, so a lands at index 2.
  EXPECT_EQ(m_to->GetCompilerInclude(2)->GetName(), QStringLiteral("a"));
  // Each code block read for the copy must have been released again, or its pin count would stay
  // above zero.
  for (int i = 0; i < m_from->CompilerIncludeCount(); ++i)
    EXPECT_EQ(m_from->GetBlock()->PinCount(m_from->GetCompilerInclude(i)->GetCodeAddress()), 0);

  copyCompilerInclude(m_from.get(), m_to.get(), errors, true);
  EXPECT_TRUE(errors.IsEmpty());
  EXPECT_EQ(code(m_to.get(), L"b"), L"B1");
  // Overwriting replaces a and b in place; added again, they would raise the count to 5.
  EXPECT_EQ(m_to->CompilerIncludeCount(), 3);

  // What was copied is in the file, not only in memory.
  m_to.reset();
  m_to = CDatabase::Open(m_dir.filePath("to.db"));
  ASSERT_TRUE(m_to);
  EXPECT_EQ(code(m_to.get(), L"a"), L"A1");
  EXPECT_EQ(code(m_to.get(), L"b"), L"B1");
}

TEST_F(CopyIncludesTest, UnreadableCodeIsReportedNotCopiedAsEmpty) {
  // Another writer lost the code of "a".
  m_from.reset();
  // Plain SQLite removes the code row but leaves the include that refers to it. The database
  // object was closed first, so the one opened afterwards meets the damage fresh.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(m_dir.filePath("from.db").toUtf8().constData(), &raw), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw,
                         "DELETE FROM CodeBlocks WHERE Address = "
                         "(SELECT CodeAddress FROM CompilerIncludes WHERE Name = 'a')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(raw);
  m_from = CDatabase::Open(m_dir.filePath("from.db"));
  ASSERT_TRUE(m_from);

  CCompilerErrorList errors;
  copyCompilerInclude(m_from.get(), m_to.get(), errors, true);
  // The failure of a is reported by name and does not stop the copy: b is still overwritten.
  ASSERT_EQ(errors.Count(), 1);
  EXPECT_EQ(errors.At(0).include, QStringLiteral("a"));
  EXPECT_FALSE(m_to->FindCompilerInclude(L"a"));
  EXPECT_EQ(code(m_to.get(), L"b"), L"B1");
}

// These calls do nothing and also report no error. The target keeps the two includes from SetUp().
TEST_F(CopyIncludesTest, NullOrSameDatabaseChangesNothing) {
  CCompilerErrorList errors;
  copyCompilerInclude(nullptr, m_to.get(), errors, true);
  copyCompilerInclude(m_from.get(), nullptr, errors, true);
  copyCompilerInclude(m_from.get(), m_from.get(), errors, true);
  EXPECT_TRUE(errors.IsEmpty());
  EXPECT_EQ(m_to->CompilerIncludeCount(), 2);
  EXPECT_EQ(code(m_from.get(), L"a"), L"A1");
}

class CountingVisual : public CVisualNode {
 public:
  // The counter is shared by several nodes and not owned, so it must outlive them; the test
  // declares it before the tree.
  explicit CountingVisual(int* calls) : m_calls(calls) {}
  void SetTempNodeType(EnTempNodeType type) override {
    ++*m_calls;
    // Forwarding keeps the node's real behaviour, so the test can check the type as well as the
    // count.
    CVisualNode::SetTempNodeType(type);
  }

 private:
  int* m_calls;
};

TEST(SetTempNodeTypeTest, MarksEveryVisualNodeBelowOnce) {
  int calls = 0;
  CountingVisual single(&calls);
  setTempNodeType(&single, CVisualNode::eTempHighlight);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(single.GetTempNodeType(), CVisualNode::eTempHighlight);

  // root -> {visual, plain, group -> {group -> {visual, visual}}, visual}
  calls = 0;
  CGroupNode root;
  root.AddChild(std::make_unique<CountingVisual>(&calls));
  root.AddChild(std::make_unique<CSceneNode>());
  // AddChild() takes ownership and returns the node it stored; the cast is valid because the node
  // was created as that type on the same line.
  auto* level1 = static_cast<CGroupNode*>(root.AddChild(std::make_unique<CGroupNode>()));
  auto* level2 = static_cast<CGroupNode*>(level1->AddChild(std::make_unique<CGroupNode>()));
  auto* deep =
      static_cast<CVisualNode*>(level2->AddChild(std::make_unique<CountingVisual>(&calls)));
  level2->AddChild(std::make_unique<CountingVisual>(&calls));
  root.AddChild(std::make_unique<CountingVisual>(&calls));

  setTempNodeType(&root, CVisualNode::eTempHidden);
  // Two visual nodes sit directly below the root and two at the third level. The plain node and
  // the groups add nothing, and a second visit to a visual node would push the count past 4.
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(deep->GetTempNodeType(), CVisualNode::eTempHidden);

  // Null and a node that is neither visual nor a group are accepted and change nothing.
  setTempNodeType(nullptr, CVisualNode::eTempNone);
  CSceneNode plain;
  setTempNodeType(&plain, CVisualNode::eTempNone);
  EXPECT_EQ(calls, 4);
  outputDebugStr();
}

}  // namespace
