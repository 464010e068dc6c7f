#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "kora/body/BodyBuilder.h"
#include "kora/body/BodyExport.h"
#include "kora/body/BodyTriangles.h"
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
    std::remove(glb.c_str());
  }
  // Named per test and process: ctest runs the tests of this fixture at once.
  const std::string dir = ::testing::TempDir();
  const std::string stem = dir + "/kora_body_export_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                           std::to_string(getpid());
  const std::string step = stem + ".step";
  const std::string stl = stem + ".stl";
  const std::string glb = stem + ".glb";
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
  EXPECT_FALSE(WriteStep(std::vector<const CBody*>{}, step));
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

// Stops the run at its first report.
class CStopAtOnce : public CExportProgress {
 public:
  bool Advance(double done) override {
    reports += done >= 0 && done <= 1;
    return false;
  }
  int reports = 0;
};

std::uint32_t Word(const std::string& bytes, std::size_t at) {
  std::uint32_t word = 0;
  for (int i = 3; i >= 0; --i) word = word << 8 | static_cast<unsigned char>(bytes[at + i]);
  return word;
}

TEST_F(BodyExportTest, NamedBodiesCarryTheirColoursAndMeshes) {
  CCuboidBody box(CBox3d(0, 0, 0, 1000, 2000, 3000));
  CRefPtr<CBody> ball = GBodyBuilder(true, true).SphereBody({5000, 0, 0}, {0, 0, 1}, 1000);
  std::vector<SExportedBody> bodies(2);
  bodies[0].body = &box;
  bodies[0].name = "box";
  bodies[0].colour = 0xFF8000;
  bodies[1].body = ball.get();
  bodies[1].name = "ball";
  bodies[1].mesh = CMeshParameter(20, 0.2);
  std::vector<CVec3f> points, normals;
  std::size_t triangles = 0;
  for (const SExportedBody& b : bodies) {
    points.clear();
    ASSERT_TRUE(b.mesh.GetMesh(b.body, 0, points, normals));
    triangles += points.size() / 3;
  }
  // Triangles made beforehand are written as they are.
  const CBodyTriangles coarse(ball.get(), 200, 0.6, CMeshParameter::kAbsolute);
  ASSERT_GT(coarse.TriangleCount(), 0);
  bodies.push_back(bodies[1]);
  bodies.back().name = "coarse ball";
  bodies.back().triangles = &coarse;
  triangles += coarse.TriangleCount();

  ASSERT_TRUE(WriteStep(bodies, step));
  const std::string text = ReadAll(step);
  EXPECT_NE(text.find("PRODUCT('box'"), std::string::npos);
  EXPECT_NE(text.find("COLOUR_RGB('',1.,0.50196"), std::string::npos) << "0xFF8000 in sRGB";

  // Both mesh formats hold GetMesh's triangles, each body at its own tolerances.
  ASSERT_TRUE(WriteStl(bodies, stl));
  const std::string mesh = ReadAll(stl);
  ASSERT_GE(mesh.size(), 84u);
  EXPECT_EQ(Word(mesh, 80), triangles);
  EXPECT_EQ(mesh.size(), 84 + 50 * triangles);
  ASSERT_TRUE(WriteGlb(bodies, glb));
  const std::string binary = ReadAll(glb);
  ASSERT_GE(binary.size(), 20u);
  EXPECT_EQ(binary.substr(0, 4), "glTF");
  EXPECT_EQ(Word(binary, 8), binary.size());
  const std::string json = binary.substr(20, Word(binary, 12));
  EXPECT_NE(json.find("\"name\":\"ball\""), std::string::npos) << json;
  EXPECT_NE(json.find("baseColorFactor"), std::string::npos) << json;

  CStopAtOnce stop;
  EXPECT_FALSE(WriteGlb(bodies, glb, &stop));
  EXPECT_GT(stop.reports, 0);
  for (auto write : {+[](const std::vector<SExportedBody>& b, const std::string& p) { return WriteStep(b, p); },
                     +[](const std::vector<SExportedBody>& b, const std::string& p) { return WriteStl(b, p); },
                     +[](const std::vector<SExportedBody>& b, const std::string& p) { return WriteGlb(b, p); }}) {
    EXPECT_FALSE(write({}, glb));
    EXPECT_FALSE(write({bodies[0], SExportedBody()}, glb));
    EXPECT_FALSE(write(bodies, ""));
    EXPECT_FALSE(write(bodies, dir + "/no such folder/x"));
  }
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
