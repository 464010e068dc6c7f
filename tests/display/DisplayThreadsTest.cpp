/*
 * Checks that display buffers built on several threads at once are byte for byte those built on
 * one thread. elements() generates a repeatable list of plans and bodies, buffers() turns it into
 * byte vectors, and the test compares the vectors of four threads with a list made beforehand. The
 * threads share the mesh parameter manager, which is initialised before they start and finalised
 * after they are joined.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QVariantMap>
#include <thread>

#include "display/DisplayFixtures.h"
#include "platform/db/Database.h"
#include "tova/DisplayData.h"
#include "tova/TovaMeshParamManager.h"

namespace {

using kora::CRefPtr;

// Elements of their own for each thread: the library's objects go to one
// thread at a time.
struct Element {
  CRefPtr<kora::CPolygon> plan;
  CRefPtr<kora::CBody> body;
};

std::vector<Element> elements(int count) {
  std::vector<Element> out;
  for (int i = 0; i < count; ++i) {
    const double x = 100.0 * i, size = 20.0 + i % 7;
    Element e;
    e.plan = display_test::Plan(x, 0, x + size, size);
    // Elements 0, 3, 6 and so on are cylinders, the others boxes. Sizes depend on i alone, so
    // repeated calls give equal geometry.
    e.body = i % 3 == 0 ? display_test::Cylinder(size, 30 + i % 5) : display_test::Box(x, 0, 0, x + size, size, 40);
    out.push_back(e);
  }
  return out;
}

std::vector<std::vector<char>> buffers(const std::vector<Element>& list) {
  std::vector<std::vector<char>> out;
  for (const Element& e : list) {
    int size = 0;
    // The buffer is a raw array with its length in size; this pointer frees it once the bytes are
    // copied.
    const std::unique_ptr<char[]> data(
        innerCreateDisplayDataBuffer(size, e.plan.get(), e.body.get(), nullptr, nullptr, nullptr));
    out.emplace_back(data.get(), data.get() + size);
  }
  return out;
}

TEST(DisplayThreads, BuffersOnSeveralThreadsMatchOneThread) {
  QTemporaryDir dir;
  auto db = CDatabase::Open(dir.filePath(QStringLiteral("project.db")), CDatabase::OpenOrCreate);
  ASSERT_TRUE(db);
  CDBTable* table = db->CreateTable(QStringLiteral("MeshParams"),
                                    {"ElementTypeIDs", "MeshLevel", "UseIn2DMesh", "UseIn3DMesh", "MinPieceCount",
                                     "LBR_8P", "LBR_16P"});
  ASSERT_TRUE(table->AddRecord({{"ElementTypeIDs", "Default"}, {"MeshLevel", 4}, {"UseIn2DMesh", 1},
                                {"UseIn3DMesh", 1}, {"MinPieceCount", 12}, {"LBR_8P", 2}, {"LBR_16P", 40}}));
  TovaMeshParamManager::initialize(db.get());

  constexpr int kThreads = 4, kPerThread = 24;
  const std::vector<std::vector<char>> expected = buffers(elements(kPerThread));
  std::vector<std::vector<std::vector<char>>> got(kThreads);
  std::vector<std::thread> threads;
  // The slots exist before the first thread starts and each thread writes its own, so the results
  // need no lock.
  for (int t = 0; t < kThreads; ++t) threads.emplace_back([&got, t] { got[t] = buffers(elements(kPerThread)); });
  for (std::thread& thread : threads) thread.join();
  TovaMeshParamManager::finalize();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(got[t], expected) << "thread " << t;
}

}  // namespace
