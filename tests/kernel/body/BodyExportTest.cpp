#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "kora/body/BodyBuilder.h"
#include "kora/body/BodyExport.h"
#include "kora/body/CuboidBody.h"
#include "kora/body/MeshParameter.h"
#include "kernel/body/BodyFixtures.h"

namespace kora {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class BodyExportTest : public ::testing::Test {
 protected:
  void TearDown() override {
    std::remove(step.c_str());
    std::remove(stl.c_str());
  }
  const std::string dir = ::testing::TempDir();
  const std::string step = dir + "/kora_body_export.step";
  const std::string stl = dir + "/kora_body_export.stl";
};

TEST_F(BodyExportTest, StepHoldsEveryBody) {
  CCuboidBody box(CBox3d(0, 0, 0, 1, 2, 3));
  CRefPtr<CBody> ball = GBodyBuilder(true, true).SphereBody({5, 0, 0}, {0, 0, 1}, 1);
  ASSERT_TRUE(WriteStep({&box, ball.get()}, step));
  const std::string text = ReadAll(step);
  EXPECT_EQ(text.rfind("ISO-10303-21;", 0), 0u);
  EXPECT_NE(text.find("MANIFOLD_SOLID_BREP"), std::string::npos);
  EXPECT_NE(text.find("SPHERICAL_SURFACE"), std::string::npos);

  CCuboidBody empty(CBox3d(0, 0, 0, 0, 0, 0));
  EXPECT_FALSE(WriteStep({}, step));
  EXPECT_FALSE(WriteStep({&box, nullptr}, step));
  EXPECT_FALSE(WriteStep({&empty}, step));
  EXPECT_FALSE(WriteStep({&box}, dir + "/no such folder/x.step"));
}

TEST_F(BodyExportTest, NamedStepNamesEachProductAndNeedsOneNamePerBody) {
  CCuboidBody box(CBox3d(0, 0, 0, 1, 2, 3)), other(CBox3d(5, 0, 0, 6, 1, 1));
  ASSERT_TRUE(WriteStep({&box, &other}, {"box", "other"}, step));
  const std::string text = ReadAll(step);
  EXPECT_NE(text.find("PRODUCT('box'"), std::string::npos);
  EXPECT_NE(text.find("PRODUCT('other'"), std::string::npos);
  EXPECT_FALSE(WriteStep({&box, &other}, {"box"}, step));
  EXPECT_FALSE(WriteStep({&box, nullptr}, {"box", "none"}, step));
  EXPECT_FALSE(WriteStep({&box}, {"box"}, dir + "/no such folder/x.step"));
}

TEST_F(BodyExportTest, StlHoldsTheMeshTriangles) {
  CCuboidBody box(CBox3d(0, 0, 0, 1, 2, 3));
  ASSERT_TRUE(WriteStl(&box, CMeshParameter(), stl));
  // Binary STL: an 80-byte header, a count, then 50 bytes a triangle.
  const std::string bytes = ReadAll(stl);
  ASSERT_EQ(bytes.size(), 84u + 50u * 12u);
  EXPECT_FALSE(WriteStl(nullptr, CMeshParameter(), stl));
  EXPECT_FALSE(WriteStl(&box, CMeshParameter(), dir + "/no such folder/x.stl"));
}

}  // namespace
}  // namespace kora
