// The tova command end to end, through the built executable.
#include <gtest/gtest.h>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFApp_Application.hxx>
#include <Quantity_Color.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <nlohmann/json.hpp>

#include "examples/pit/FoundationPit.h"
#include "kora/body/Face.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

// The paths are built from the source folder fixed at compile time, so the tests do not depend on
// the working directory.
const std::string kStorey = std::string(TOVA_SOURCE_DIR) + "/examples/storey.json";
const std::string kPit = std::string(TOVA_SOURCE_DIR) + "/examples/pit.json";
const std::string kElementKinds = std::string(TOVA_SOURCE_DIR) + "/examples/element-kinds.json";

// One finished run of the command. A status of −1 means that it did not start, crashed or ran out
// of time, so it cannot be mistaken for the statuses 0, 1 and 2 expected below.
struct SRun {
  int status;
  std::string out;
  std::string err;
};

SRun RunTova(const QStringList& args) {
  QProcess process;
  process.start(QStringLiteral(TOVA_CLI_EXE), args);
  // The wait ends after 60 seconds. It also returns false when the program could not be started,
  // and both cases end as status −1.
  const bool finished = process.waitForFinished(60000);
  return {finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// When the file cannot be written the path is returned all the same, and the command run on it is
// left to report the failure. The file lives as long as the caller's temporary folder.
QString WriteScene(const QTemporaryDir& dir, const QString& name, const char* text) {
  const QString path = dir.path() + "/" + name;
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(text);
  return path;
}

// The report of one element by its name.
nlohmann::json ReportedElement(const SRun& run, const std::string& name) {
  // Parsing throws on text that is not JSON, so callers check the status of the run first.
  const nlohmann::json report = nlohmann::json::parse(run.out);
  for (const nlohmann::json& element : report.at("elements"))
    if (element.at("name") == name) return element;
  // An unknown name gives a JSON null. Reading a field of it with at() throws, so a missing
  // element fails the test that asked for it.
  return nullptr;
}

// The report of one element of the scene text; null when the run fails.
nlohmann::json ReportOfElement(const char* scene, const std::string& name) {
  QTemporaryDir dir;
  const SRun run = RunTova({"report", "--json", WriteScene(dir, "scene.json", scene)});
  // EXPECT and not ASSERT, since ASSERT can only be used in a function returning void. Callers
  // test the result with is_null() before they read it.
  EXPECT_EQ(run.status, 0) << run.err;
  return run.status == 0 ? ReportedElement(run, name) : nlohmann::json();
}

std::map<std::string, double> VolumesByName(const nlohmann::json& report) {
  std::map<std::string, double> volumes;
  // Elements sharing a name would fall into one entry, so the size checks in the tests also show
  // up repeated names.
  for (const nlohmann::json& element : report.at("elements")) volumes[element.at("name")] = element.at("volume_mm3");
  return volumes;
}

// What one name in a STEP file stands for. The volume is summed over its solids, and colour means
// something only when coloured is true.
struct SStepSolid {
  double volume = 0;
  int solids = 0;
  bool coloured = false;
  Quantity_Color colour;
};

// Every top-level shape of the STEP file by its name, with its volume, solid count and colour.
std::map<std::string, SStepSolid> ReadNamedSolids(const std::string& path) {
  std::map<std::string, SStepSolid> solids;
  Handle(TDocStd_Document) document;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", document);
  STEPCAFControl_Reader reader;
  // Names and colours are carried over only if these modes are set before the transfer.
  reader.SetNameMode(true);
  reader.SetColorMode(true);
  // A file that cannot be read gives an empty map, which the callers' checks on size and count
  // then turn into a failure.
  if (reader.ReadFile(path.c_str()) != IFSelect_RetDone || !reader.Transfer(document)) return solids;
  const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
  const Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(document->Main());
  TDF_LabelSequence labels;
  // Free shapes are those that no assembly refers to, so the parts inside an assembly are not
  // listed a second time.
  shapes->GetFreeShapes(labels);
  for (const TDF_Label& label : labels) {
    Handle(TDataStd_Name) name;
    if (!label.FindAttribute(TDataStd_Name::GetID(), name)) continue;
    // Two shapes of one name add into the same entry. Their solid count then exceeds one, which
    // the storey test refuses.
    SStepSolid& solid = solids[TCollection_AsciiString(name->Get()).ToCString()];
    const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(label);
    // A colour may hang on the label or on the shape, as a general or as a surface colour, so all
    // four places are tried. The || stops at the first one found, and later lookups do not
    // overwrite it.
    for (const XCAFDoc_ColorType type : {XCAFDoc_ColorGen, XCAFDoc_ColorSurf})
      solid.coloured = solid.coloured || colours->GetColor(label, type, solid.colour) ||
                       colours->GetColor(shape, type, solid.colour);
    // Only solids are visited. A shape made of loose faces would keep a volume and a count of
    // zero.
    for (TopExp_Explorer it(shape, TopAbs_SOLID); it.More(); it.Next()) {
      GProp_GProps props;
      BRepGProp::VolumeProperties(it.Current(), props);
      // The properties are taken at unit density, so the mass is the volume.
      solid.volume += props.Mass();
      ++solid.solids;
    }
  }
  XCAFApp_Application::GetApplication()->Close(document);
  return solids;
}

// A file that cannot be opened reads as empty, so callers check the size before they index into
// the bytes.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads four bytes, lowest first, beginning at the offset; the caller makes sure they exist. The
// bytes 00 88 00 00 give 0x8800. The cast to unsigned char matters, since a signed 0x88 would
// spread ones over the upper bits.
std::uint32_t Word(const QByteArray& bytes, int at) {
  std::uint32_t word = 0;
  for (int i = 3; i >= 0; --i) word = word << 8 | static_cast<unsigned char>(bytes[at + i]);
  return word;
}

// The triangles of the element's display buffer, read by its section tags
// (its body lines come first, as they hold points).
std::size_t DisplayTriangles(const std::string& scene, const std::string& element, const QTemporaryDir& dir) {
  const QString path = dir.path() + "/" + Q(element) + ".bin";
  const SRun run = RunTova(
      {"buffer", Q(scene), "--element", Q(element), "--sections", "8", "--index", "0", "--tagged", "-o", path});
  const QByteArray bytes = ReadBytes(path);
  // The bytes are already in memory, so the file is removed at once and the folder the test shares
  // with the build keeps nothing extra.
  QFile::remove(path);
  if (run.status != 0) return 0;
  // Each section is a tag, a point count and then 12 bytes a point. A section of 10 points is
  // therefore 8 + 120 = 128 bytes long, and the next tag follows it directly.
  for (int at = 0; at + 8 <= bytes.size();) {
    const std::uint32_t tag = Word(bytes, at), points = Word(bytes, at + 4);
    // The triangles share no points here, so 36 points are 12 triangles.
    if (tag == 0x8800) return points / 3;
    at += 8 + 12 * static_cast<int>(points);
  }
  // Without a triangle section the count is 0, the same as for a failed run. The comparison with
  // the written files then fails.
  return 0;
}

// The JSON chunk of a glTF binary file.
nlohmann::json GlbJson(const QByteArray& bytes) {
  // The file header takes 12 bytes. The first chunk's length stands at 12, its type at 16 and its
  // data from 20, so anything shorter than 20 bytes is turned away before Word reads it.
  if (bytes.size() < 20 || bytes.left(4) != "glTF" || Word(bytes, 16) != 0x4E4F534A) return nullptr;
  // With exceptions switched off, broken JSON gives a discarded value, which is not an object and
  // fails the callers' is_object() check.
  return nlohmann::json::parse(bytes.mid(20, static_cast<int>(Word(bytes, 12))).toStdString(), nullptr, false);
}

// These must be the element names of the storey scene. The mesh count and mesh names of its glTF
// file are checked against them.
const char* const kStoreyElements[] = {"wall-south", "wall-east", "wall-north", "wall-west",
                                       "column-1",   "column-2",  "slab"};

// The report gives the expected volumes and the STEP file is read back against them, so the two
// outputs must agree element by element. One wall is also worked out by hand, so that an error
// common to both would show.
TEST(TovaCommand, StoreyStepReadsBackWithTheReportedSolidsVolumesAndColours) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const SRun built = RunTova({"build", Q(kStorey), "-o", dir.path()});
  ASSERT_EQ(built.status, 0) << built.err;
  EXPECT_EQ(built.err.find("tova: "), std::string::npos) << "no progress when standard error is not a terminal";
  const SRun reported = RunTova({"report", Q(kStorey), "--json"});
  ASSERT_EQ(reported.status, 0) << reported.err;
  const std::map<std::string, double> expected = VolumesByName(nlohmann::json::parse(reported.out));
  ASSERT_EQ(expected.size(), 7u);
  // A wall of 8 m × 240 mm × 3 m less a door of 0.9 × 2.1 m and a window of 1.5 × 1.5 m.
  const double south = (8000.0 * 3000 - 900 * 2100 - 1500 * 1500) * 240;
  // 24 m² less 1.89 and 2.25 m² leaves 19.86 m², which at 240 mm is 4.7664e9 mm³.
  EXPECT_NEAR(expected.at("wall-south"), south, 1e-6 * south);

  const std::map<std::string, SStepSolid> solids = ReadNamedSolids((dir.path() + "/storey.step").toStdString());
  // With equal sizes, finding each expected name in the loop below proves that the file holds no
  // other named shape.
  ASSERT_EQ(solids.size(), expected.size());
  for (const auto& [name, volume] : expected) {
    ASSERT_EQ(solids.count(name), 1u) << name;
    EXPECT_EQ(solids.at(name).solids, 1) << name;
    EXPECT_NEAR(solids.at(name).volume, volume, 1e-6 * volume) << name;
    EXPECT_TRUE(solids.at(name).coloured) << name;
  }
  // Elements of one kind share a colour, and kinds differ.
  EXPECT_TRUE(solids.at("wall-south").colour.IsEqual(solids.at("wall-west").colour));
  EXPECT_FALSE(solids.at("wall-south").colour.IsEqual(solids.at("slab").colour));

  // Hidden files are listed too, so a temporary file with a leading dot would be noticed. The list
  // comes sorted by name, which fixes the order of the expected one.
  const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
  EXPECT_EQ(files, QStringList({"storey.glb", "storey.png", "storey.step", "storey.stl"})) << "no temporaries left";
  EXPECT_EQ(RunTova({"check", Q(kStorey)}).status, 0);
}

// The volumes of the element kinds scene by closed forms.
std::map<std::string, double> ElementKindVolumes() {
  // These formulas use nothing of the library under test, so the report and the STEP file are both
  // measured against an independent value.
  const double pi = 3.141592653589793;
  // The arc axis of radius 3750 over a chord of 6 m; along it an opening 1.2 m × 1.5 m keeps its area.
  const double arcLength = 3750 * 2 * std::asin(3000.0 / 3750);
  // The dome: a shell between spheres of radii 5000 and 4800 about a centre 3000 below its base, cut
  // to a circle of radius 3900 (inside the outer sphere's 4000 at the base, so no rim).
  const double outerCap = 2 * pi * ((std::pow(5000.0, 3) - std::pow(5000.0 * 5000 - 3900.0 * 3900, 1.5)) / 3 -
                                    3000.0 * 3900 * 3900 / 2);
  // The inner sphere rises 4800 − 3000 = 1800 above the base and meets it at a radius of about
  // 3747. That is inside the cut at 3900, so the whole cap is taken out.
  const double innerCap = pi * 1800.0 * 1800 * (3 * 4800.0 - 1800) / 3;
  // Steps solid to the bottom: step k of n carries (k + 1) rises over its share of the plan.
  const int spiralSteps = 15, straightSteps = 16;
  // The plan is three quarters of a ring, 0.75 π (1300² − 300²). The steps stand 200, 400 and so
  // on up to 3000 high, 1600 on average, which is 3000 · 16 / 30.
  const double spiral = 1.5 * pi * (1300.0 * 1300 - 300.0 * 300) * 3000 * (spiralSteps + 1) / (4 * spiralSteps);
  // With a waist of 150 under the pitch line (going 250, rise 175): the step triangles and the slab,
  // which thins to nothing at the foot.
  const double going = 4000.0 / straightSteps, rise = 2800.0 / straightSteps;
  // In section the 16 triangles of 250 × 175 make 350000 mm² and the waist 600000 mm². The corner
  // that would dip below the foot, 150 high and about 214 long, takes off about 16071 mm². The
  // width of 1200 turns the sum into a volume.
  const double straight =
      1200 * (straightSteps * going * rise / 2 + 150 * 4000.0 - 150.0 * 150 * going / (2 * rise));
  // The arc wall may use the length of its axis because the wall lies evenly on both sides of it,
  // so the longer outer half makes up for the shorter inner one. The tapered column is a frustum
  // with radii 300 and 200: 1000 π (90000 + 60000 + 40000), about 5.97e8 mm³.
  return {
      {"arc-wall", (arcLength * 3000 - 1200.0 * 1500) * 240},
      {"ellipse-column", pi * 400 * 250 * 3000},
      {"tapered-column", pi * 3000 * (300.0 * 300 + 300 * 200 + 200 * 200) / 3},
      {"ellipse-slab", pi * 3000 * 2000 * 200},
      {"dome", outerCap - innerCap},
      {"spiral-stair", spiral},
      {"straight-stair", straight},
  };
}

TEST(TovaCommand, ElementKindsHaveTheirClosedFormVolumes) {
  const SRun run = RunTova({"report", Q(kElementKinds), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::map<std::string, double> expected = ElementKindVolumes();
  const std::map<std::string, double> volumes = VolumesByName(nlohmann::json::parse(run.out));
  // Equal sizes together with at(), which throws on a missing name, make the two sets of names the
  // same.
  ASSERT_EQ(volumes.size(), expected.size());
  for (const auto& [name, volume] : expected) EXPECT_NEAR(volumes.at(name), volume, 1e-6 * volume) << name;
  // The ellipse column turned by 30° about its centre reaches √(400² cos² 30° + 250² sin² 30°) along x.
  const nlohmann::json column = ReportedElement(run, "ellipse-column");
  // Taking off 3000, the column's centre along x, leaves its half width of about 368.3. An
  // unturned column would give 400, so the check shows that the turn was applied.
  EXPECT_NEAR(column.at("box_mm").at("max")[0].get<double>() - 3000, std::sqrt(120000.0 + 15625), 1e-3);
}

TEST(TovaCommand, ElementKindsBuildValidNamedSolids) {
  EXPECT_EQ(RunTova({"check", Q(kElementKinds)}).status, 0);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const SRun built = RunTova({"build", Q(kElementKinds), "-o", dir.path()});
  ASSERT_EQ(built.status, 0) << built.err;
  // The STEP solids are held to the closed forms directly and not to the report, so an error in
  // writing the file cannot hide behind the command's own figures.
  const std::map<std::string, SStepSolid> solids =
      ReadNamedSolids((dir.path() + "/element-kinds.step").toStdString());
  for (const auto& [name, volume] : ElementKindVolumes()) {
    ASSERT_EQ(solids.count(name), 1u) << name;
    EXPECT_NEAR(solids.at(name).volume, volume, 1e-6 * volume) << name;
  }
}

// The example program and the command each build the pit, and their soil volumes must agree. The
// other quantities are then derived here from the example's faces and areas.
TEST(TovaCommand, PitSceneIsTheExamplePitWithItsQuantities) {
  const tova_examples::FoundationPitResult example = tova_examples::buildFoundationPit();
  ASSERT_TRUE(example.body);
  const SRun reported = RunTova({"report", Q(kPit), "--json"});
  ASSERT_EQ(reported.status, 0) << reported.err;
  const nlohmann::json pit = ReportedElement(reported, "earthwork");
  const double soil = example.body->Volume();
  EXPECT_NEAR(pit.at("volume_mm3"), soil, 1e-6 * soil);

  // The excavation is the outline and the 1 m × 10 m working space over the depth, less the soil inside
  // it (all but the embankment); its bottom that area less the soil's footing.
  const double depth = 6000, envelope = tova_examples::foundationPitOutline()->Area() + 1000.0 * 10000;
  double footing = 0, inclined = 0;
  for (const kora::CRefPtr<kora::CFace>& face : example.body->GetFaces()) {
    const kora::CVec3d n = face->Normal();
    // The embankment reaches to negative x or y. A face whose box stays at or above zero on both
    // axes, within a thousandth, is soil inside the pit.
    const bool inside = face->Box().min.x > -1e-3 && face->Box().min.y > -1e-3;
    // A plane face looking straight down at the pit's bottom is where the soil stands on it, and
    // that area is not open ground.
    if (face->IsPlane() && n.z < -1 + 1e-9 && face->Box().max.z < -depth + 1e-3) footing += face->Area();
    // Vertical faces have no z in their normal and level ones are planes with a normal of ±1. Both
    // are left out, while curved slopes count with the inclined planes.
    if (inside && std::fabs(n.z) > 1e-9 && !(face->IsPlane() && std::fabs(n.z) > 1 - 1e-9)) inclined += face->Area();
  }
  const nlohmann::json& q = pit.at("pit");
  // Without this, an example lacking an embankment would let the fill check pass with two zeros.
  ASSERT_GT(example.embankmentVolume, 0);
  EXPECT_NEAR(q.at("fill_volume_mm3"), example.embankmentVolume, 1e-6 * soil);
  // The embankment is part of the soil body but lies outside the envelope, so it is taken off the
  // soil before the soil is taken off the dig.
  EXPECT_NEAR(q.at("excavation_volume_mm3"), envelope * depth - (soil - example.embankmentVolume), 1e-6 * soil);
  EXPECT_NEAR(q.at("bottom_area_mm2"), envelope - footing, 1e-6 * envelope);
  EXPECT_NEAR(q.at("base_volume_mm3"), 16000.0 * 10000 * depth, 1e-3);
  // Every inclined soil face lies open to the pit; vertical cuts add at most the envelope's sides and the island's.
  EXPECT_GT(q.at("slope_area_mm2").get<double>(), inclined * (1 - 1e-6));
  // The sides measure 2 · (60 + 48) = 216 m round the envelope and 2 · 26 = 52 m round the island
  // of 16 m × 10 m. Over 6 m of depth the vertical cuts can add at most 1608 m².
  EXPECT_LT(q.at("slope_area_mm2").get<double>(), inclined + (2 * (60000.0 + 48000) + 2 * 26000) * depth);
}

TEST(TovaCommand, PitSceneBuildsTheExamplePitsValidSoilBody) {
  // The temporary result lives to the end of this statement, long enough for its body to be
  // measured.
  const double soil = tova_examples::buildFoundationPit().body->Volume();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const SRun built = RunTova({"build", Q(kPit), "-o", dir.path()});
  ASSERT_EQ(built.status, 0) << built.err;
  const std::map<std::string, SStepSolid> solids = ReadNamedSolids((dir.path() + "/pit.step").toStdString());
  ASSERT_EQ(solids.count("earthwork"), 1u);
  EXPECT_NEAR(solids.at("earthwork").volume, soil, 1e-6 * soil);
  EXPECT_EQ(RunTova({"check", Q(kPit)}).status, 0);
}

// A square pit 9 m wide and 3 m deep, every side a 1 m berm at the bottom and a 1 : 1 slope above it.
const char* const kSquarePit = R"({"elements": [{"name": "p", "kind": "pit", "depth": 3000, "outline": [
  {"line": [[0, 0], [9000, 0]]}, {"line": [[9000, 0], [9000, 9000]]},
  {"line": [[9000, 9000], [0, 9000]]}, {"line": [[0, 9000], [0, 0]]}],
  "sections": [
  [{"kind": "innerSlope", "berm": 1000, "height": 3000, "ratio": 1}],
  [{"kind": "innerSlope", "berm": 1000, "height": 3000, "ratio": 1}],
  [{"kind": "innerSlope", "berm": 1000, "height": 3000, "angle": 45}],
  [{"kind": "innerSlope", "berm": 1000, "height": 3000, "angle": 45}]]}]})";

// Two sides give their slope as a ratio of 1 and two as an angle of 45°. The frustum comes out
// symmetric only if both forms mean the same slope.
TEST(TovaCommand, SquarePitDigsTheFrustumBetweenItsSlopes) {
  const nlohmann::json pit = ReportOfElement(kSquarePit, "p");
  ASSERT_FALSE(pit.is_null());
  // The dig narrows from 7 m square at the bottom to 1 m square at the top: a frustum.
  const double excavation = 3000.0 / 3 * (7000.0 * 7000 + 1000.0 * 1000 + 7000.0 * 1000);
  // 1000 · (49 + 1 + 7) · 10⁶ is 5.7e10 mm³ of the block's 2.43e11, which leaves 1.86e11 of soil
  // for the next check.
  EXPECT_NEAR(pit.at("pit").at("excavation_volume_mm3"), excavation, 1e-6 * excavation);
  EXPECT_NEAR(pit.at("volume_mm3"), 9000.0 * 9000 * 3000 - excavation, 1e-6 * excavation);
  EXPECT_NEAR(pit.at("pit").at("bottom_area_mm2"), 7000.0 * 7000, 1e-3);
  // Four trapezoids 7 m and 1 m wide, 3 m apart in plan, at 45°.
  const double slopes = 4 * (7000.0 + 1000) / 2 * 3000 * std::sqrt(2.0);
  EXPECT_NEAR(pit.at("pit").at("slope_area_mm2"), slopes, 1e-6 * slopes);
  // The scene gives no base, so its volume is exactly zero and needs no tolerance.
  EXPECT_EQ(pit.at("pit").at("base_volume_mm3"), 0.0);
}

// The STL file, the glTF file and the display buffers must hold the same number of triangles: in
// total for the STL, element by element for the glTF.
TEST(TovaCommand, StlAndGltfHoldTheTrianglesOfTheDisplayBuffers) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const SRun built = RunTova({"build", Q(kStorey), "-o", dir.path()});
  ASSERT_EQ(built.status, 0) << built.err;
  std::map<std::string, std::size_t> display;
  std::size_t total = 0;
  // The count is stored under the element's name and added to the total in one statement.
  for (const char* element : kStoreyElements) total += display[element] = DisplayTriangles(kStorey, element, dir);
  // A plain box already takes 12 triangles. Seven elements with openings and round columns must
  // exceed 84, so empty buffers cannot make the later comparisons pass.
  ASSERT_GT(total, 7u * 12);

  // Binary STL: an 80-byte header, the count, then 50 bytes a triangle.
  const QByteArray stl = ReadBytes(dir.path() + "/storey.stl");
  ASSERT_GE(stl.size(), 84);
  EXPECT_EQ(Word(stl, 80), total);
  // An exact size also rules out bytes left over after the last triangle.
  EXPECT_EQ(static_cast<std::size_t>(stl.size()), 84 + 50 * total);

  const nlohmann::json gltf = GlbJson(ReadBytes(dir.path() + "/storey.glb"));
  ASSERT_TRUE(gltf.is_object());
  ASSERT_EQ(gltf.at("meshes").size(), display.size());
  for (const nlohmann::json& mesh : gltf.at("meshes")) {
    const std::string name = mesh.at("name");
    ASSERT_EQ(display.count(name), 1u) << name;
    // A mesh may be split into several primitives. Each names the accessor of its indices, three
    // to a triangle, and the sum must match the element's display buffer.
    std::size_t triangles = 0;
    for (const nlohmann::json& primitive : mesh.at("primitives"))
      triangles += gltf.at("accessors").at(primitive.at("indices").get<std::size_t>()).at("count").get<std::size_t>() / 3;
    EXPECT_EQ(triangles, display.at(name)) << name;
  }
  // In metres with y up: the storey is 3.2 m high with its slab.
  double top = 0;
  // Accessors with a maximum of three numbers hold points or directions. Directions stay within 1
  // and cannot pass for the top at 3.2, and index accessors have a single number and are skipped.
  for (const nlohmann::json& accessor : gltf.at("accessors"))
    if (accessor.contains("max") && accessor.at("max").size() == 3) top = std::max(top, accessor.at("max")[1].get<double>());
  EXPECT_NEAR(top, 3.2, 1e-6);
}

// A small picture is enough to show that the size option is obeyed and that something was drawn,
// without comparing pixels that may differ between machines.
TEST(TovaCommand, PictureHasTheRequestedSizeAndShowsTheModel) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const SRun built = RunTova({"build", Q(kStorey), "-o", dir.path(), "--picture-size", "320x200", "--quiet"});
  ASSERT_EQ(built.status, 0) << built.err;
  const QImage picture(dir.path() + "/storey.png");
  ASSERT_EQ(picture.size(), QSize(320, 200));
  int drawn = 0;
  QSet<QRgb> colours;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb pixel = picture.pixel(x, y);
      colours.insert(pixel);
      // A grey level from 250 up counts as background, so near-white pixels are not taken for the
      // model.
      drawn += qGray(pixel) < 250;
    }
  // The storey fills much of the frame, in shades of its colours and its edge lines.
  EXPECT_GT(drawn, picture.width() * picture.height() / 4);
  EXPECT_GT(colours.size(), 20);

  // A size that is malformed, zero, negative, too large or too small is a mistake in the call and
  // gives status 2, where a failed build or a bad scene gives 1. Here 0x100 is a width of zero and
  // not a hexadecimal number.
  for (const char* size : {"0x100", "100", "100x", "20000x100", "-5x100", "12x12"})
    EXPECT_EQ(RunTova({"build", Q(kStorey), "-o", dir.path(), "--picture-size", size}).status, 2) << size;
}

TEST(TovaCommand, AFailedBuildLeavesNoOutput) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The picture's name taken by a folder: the last output cannot be put in place.
  ASSERT_TRUE(QDir(dir.path()).mkpath("storey.png"));
  const SRun built = RunTova({"build", Q(kStorey), "-o", dir.path()});
  EXPECT_EQ(built.status, 1);
  EXPECT_NE(built.err.find("no output was kept"), std::string::npos) << built.err;
  // Nothing may be announced on standard output either, as none of the files was kept.
  EXPECT_TRUE(built.out.empty()) << built.out;
  // The folder standing in the picture's place is not a file and so does not appear. An empty list
  // means that the STEP, STL and glTF files were withdrawn as well.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A 20 m × 10 m platform, 3 m deep, with an embankment along its south and west sides: a 3 m crest,
// then 1 : 1.5 down 1.5 m, each side in its own strip, joined round the south-west corner.
const char* const kPlatform = R"({"elements": [{"name": "platform", "kind": "pit", "depth": 3000, "outline": [
  {"line": [[0, 0], [20000, 0]]}, {"line": [[20000, 0], [20000, 10000]]},
  {"line": [[20000, 10000], [0, 10000]]}, {"line": [[0, 10000], [0, 0]]}],
  "sections": [
  [{"kind": "outerSlope", "top": true, "berm": 3000, "ratio": 1.5, "height": 1500, "region": [
    {"line": [[0, -20000], [20000, -20000]]}, {"line": [[20000, -20000], [20000, 0]]},
    {"line": [[20000, 0], [0, 0]]}, {"line": [[0, 0], [0, -20000]]}]}],
  [], [],
  [{"kind": "outerSlope", "top": true, "berm": 3000, "ratio": 1.5, "height": 1500, "region": [
    {"line": [[-20000, 0], [0, 0]]}, {"line": [[0, 0], [0, 10000]]},
    {"line": [[0, 10000], [-20000, 10000]]}, {"line": [[-20000, 10000], [-20000, 0]]}]}]]}]})";

TEST(TovaCommand, OuterSlopesMeetInTheCornerBodyOutsideThePit) {
  const nlohmann::json pit = ReportOfElement(kPlatform, "platform");
  ASSERT_FALSE(pit.is_null());
  // The profile along both sides, and round the corner the fill reaching r = 3000 + 1.5 z at depth z.
  const double profile = 3000.0 * 1500 + 1500.0 * 2250 / 2;
  // At depth z the corner piece is a square of side r and not a quarter circle, so its volume is
  // the integral of r² dz. With dz = dr / 1.5 that becomes the difference of cubes, about 2.616e10
  // mm³.
  const double corner = (std::pow(5250.0, 3) - std::pow(3000.0, 3)) / (3 * 1.5);
  const double fill = (20000 + 10000) * profile + corner;
  // The element's body is the embankment alone, so its volume and the reported fill are the same
  // number. The dig is reported apart, as a quantity.
  EXPECT_NEAR(pit.at("volume_mm3"), fill, 1e-6 * fill);
  EXPECT_NEAR(pit.at("pit").at("fill_volume_mm3"), fill, 1e-6 * fill);
  // Nothing inside: the pit is dug with vertical sides.
  EXPECT_NEAR(pit.at("pit").at("excavation_volume_mm3"), 20000.0 * 10000 * 3000, 1e-6 * fill);
  // With vertical sides the slope area is the whole outline of 60 m times the depth of 3 m, 180
  // m².
  EXPECT_NEAR(pit.at("pit").at("slope_area_mm2"), 2 * (20000.0 + 10000) * 3000, 1e-3);
}

// A room of a rectangle and an arc bay with a round hole (a shaft of radius 500), and a square beside it.
const char* const kPlan = R"({"elements": [
 {"name": "room", "kind": "section", "outline": [
   {"line": [[0, 0], [6000, 0]]}, {"arc": [[6000, 0], [7500, 2000], [6000, 4000]]},
   {"line": [[6000, 4000], [0, 4000]]}, {"line": [[0, 4000], [0, 0]]}],
  "holes": [[{"arc": [[2000, 1500], [2500, 2000], [2000, 2500]]}, {"arc": [[2000, 2500], [1500, 2000], [2000, 1500]]}]]},
 {"name": "store", "kind": "section", "outline": [
   {"line": [[8000, 0], [9000, 0]]}, {"line": [[9000, 0], [9000, 1000]]},
   {"line": [[9000, 1000], [8000, 1000]]}, {"line": [[8000, 1000], [8000, 0]]}]}]})";

// A scene made only of sections gives a single SVG drawing and no solid files. The test renders it
// and probes pixels inside and outside the shapes, then checks the report and the display buffer
// of the same scene.
TEST(TovaCommand, SectionsAloneAreDrawnAsAPlan) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString scene = WriteScene(dir, "plan.json", kPlan);
  // The folder does not exist yet, so the build has to create it.
  const QString out = dir.path() + "/out";
  const SRun built = RunTova({"build", scene, "-o", out});
  ASSERT_EQ(built.status, 0) << built.err;
  EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList({"plan.svg"}));

  // Drawn at one pixel per 10 mm, north up, from the drawing's box of the plan and a 5% margin.
  QSvgRenderer svg(out + "/plan.svg");
  ASSERT_TRUE(svg.isValid());
  const QRectF box = svg.viewBoxF();
  EXPECT_NEAR(box.width(), 9000 * 1.1, 1e-6);
  // The margin is 5% of the longer extent, 9000, on every side. That is 450 in both directions,
  // which gives a drawing of 9900 × 4900.
  EXPECT_NEAR(box.height(), 9000 * 0.1 + 4000, 1e-6);
  QImage picture(static_cast<int>(box.width() / 10), static_cast<int>(box.height() / 10), QImage::Format_RGB32);
  // A new image holds undefined pixels. Without the fill the white expected outside the shapes
  // would be down to chance.
  picture.fill(Qt::white);
  QPainter painter(&picture);
  svg.render(&painter);
  // Painting must be finished before the pixels are read.
  painter.end();
  const double margin = 450;
  // Plan y runs north and picture y runs down, so y is counted from the top edge. The point (1000,
  // 3500) lands on pixel (145, 95).
  const auto at = [&](double x, double y) {
    return picture.pixel(static_cast<int>((x + margin) / 10), static_cast<int>((4000 + margin - y) / 10));
  };
  EXPECT_NE(at(1000, 3500), qRgb(255, 255, 255)) << "inside the room";
  EXPECT_NE(at(7200, 2000), qRgb(255, 255, 255)) << "inside the bay";
  EXPECT_EQ(at(2000, 2000), qRgb(255, 255, 255)) << "inside the hole";
  // This point is about 2181 from the arc's centre at (5416.7, 2000) and the radius is 2083.3, so
  // it lies just outside. A bay drawn as a box would cover it.
  EXPECT_EQ(at(7000, 500), qRgb(255, 255, 255)) << "beside the bay";
  EXPECT_NE(at(8500, 500), qRgb(255, 255, 255)) << "the store, in the south-east";
  EXPECT_EQ(at(8500, 3500), qRgb(255, 255, 255)) << "north of the store";

  // Sections report their area; their display buffer holds the outline and the fill.
  const SRun reported = RunTova({"report", "--json", scene});
  ASSERT_EQ(reported.status, 0) << reported.err;
  // The radius follows from the half chord of 2000 and the rise of 1500: 6.25e6 / 3000 ≈ 2083.3.
  const double r = (2000.0 * 2000 + 1500 * 1500) / (2 * 1500), pi = std::acos(-1.0);
  // The bay is a circular segment, the sector less the triangle between its chord and the centre,
  // about 4.42 m². With the 24 m² rectangle and the hole of 0.785 m² the room comes to about 27.6
  // m².
  const double bay = r * r * std::acos((r - 1500) / r) - (r - 1500) * 2000;
  const double room = 6000.0 * 4000 + bay - pi * 500 * 500;
  EXPECT_NEAR(ReportedElement(reported, "room").at("surface_area_mm2"), room, 1e-6 * room);
  EXPECT_EQ(ReportedElement(reported, "room").at("volume_mm3"), 0.0);
  const QString buffer = dir.path() + "/room.bin";
  ASSERT_EQ(RunTova({"buffer", scene, "--element", "room", "--sections", "3", "--index", "0", "--tagged", "-o", buffer}).status, 0);
  const QByteArray bytes = ReadBytes(buffer);
  ASSERT_GE(bytes.size(), 8);
  EXPECT_EQ(Word(bytes, 0), 0xC800u);
  // The fill section starts right after the outline's 8-byte head and its points of 12 bytes, the
  // same layout that DisplayTriangles walks through.
  const int fill = 8 + 12 * static_cast<int>(Word(bytes, 4));
  ASSERT_GE(bytes.size(), fill + 8);
  EXPECT_EQ(Word(bytes, fill), 0x9800u);
  EXPECT_EQ(RunTova({"check", scene}).status, 0);
}

TEST(TovaCommand, BundledPlanIsDrawnAsAPlanView) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const SRun built = RunTova({"build", Q(std::string(TOVA_SOURCE_DIR) + "/examples/plan.json"), "-o", dir.path()});
  ASSERT_EQ(built.status, 0) << built.err;
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"plan.svg"}));
  // The hall from x = 0 to 9500 and the stair core from -3000, with the 5% margin.
  QSvgRenderer svg(dir.path() + "/plan.svg");
  ASSERT_TRUE(svg.isValid());
  // The plan is 9500 + 3000 = 12500 wide, and the margins bring it to 13750.
  EXPECT_NEAR(svg.viewBoxF().width(), 12500 * 1.1, 1e-6);
}

// With one wall among the elements the scene is built as solids. The section then appears in
// neither the STEP nor the glTF file, and no SVG is written.
TEST(TovaCommand, SectionsBesideSolidsAreLeftOutOfTheSolidFiles) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString scene = WriteScene(dir, "mixed.json", R"({"elements": [
    {"name": "w", "kind": "wall", "axis": {"line": [[0, 0], [4000, 0]]}, "thickness": 200, "bottom": 0, "top": 2500},
    {"name": "s", "kind": "section", "outline": [{"line": [[0, 0], [1000, 0]]}, {"line": [[1000, 0], [0, 1000]]},
                                                 {"line": [[0, 1000], [0, 0]]}]}]})");
  const SRun built = RunTova({"build", scene, "-o", dir.path()});
  ASSERT_EQ(built.status, 0) << built.err;
  const std::map<std::string, SStepSolid> solids = ReadNamedSolids((dir.path() + "/mixed.step").toStdString());
  ASSERT_EQ(solids.size(), 1u);
  EXPECT_EQ(solids.count("w"), 1u);
  EXPECT_FALSE(QFile::exists(dir.path() + "/mixed.svg"));
  const nlohmann::json gltf = GlbJson(ReadBytes(dir.path() + "/mixed.glb"));
  ASSERT_TRUE(gltf.is_object());
  EXPECT_EQ(gltf.at("meshes").size(), 1u);
}

// A 9 m square block of soil, 3 m deep, with a strip 3 m wide cut along its south side, beside a slope
// of 1 : 1 placed on the inner side of the east side.
const char* const kPlacedSlope = R"({"elements": [{"name": "p", "kind": "pit", "depth": 3000, "outline": [
  {"line": [[0, 0], [9000, 0]]}, {"line": [[9000, 0], [9000, 9000]]},
  {"line": [[9000, 9000], [0, 9000]]}, {"line": [[0, 9000], [0, 0]]}],
  "sections": [
  [{"kind": "sub", "relatesLimit": true, "profile": [
    {"line": [[0, -3500], [3000, -3500]]}, {"line": [[3000, -3500], [3000, 500]]},
    {"line": [[3000, 500], [0, 500]]}, {"line": [[0, 500], [0, -3500]]}]}],
  [{"kind": "outerPlace", "berm": 0, "ratio": 1, "height": 3000, "region": [
    {"line": [[9000, 0], [20000, 0]]}, {"line": [[20000, 0], [20000, 9000]]},
    {"line": [[20000, 9000], [9000, 9000]]}, {"line": [[9000, 9000], [9000, 0]]}]}],
  [], []],
  "base": {"bottom": -3000, "top": 0, "outline": [
    {"line": [[0, 0], [9000, 0]]}, {"line": [[9000, 0], [9000, 9000]]},
    {"line": [[9000, 9000], [0, 9000]]}, {"line": [[0, 9000], [0, 0]]}]}}]})";

// The cut's profile runs from −3500 to 500, past the soil's −3000 to 0, so only the part within
// the block counts. The slope keeps its wedge out of that cut.
TEST(TovaCommand, PlacedSlopeSparesItsSoilFromTheCutBesideIt) {
  const nlohmann::json pit = ReportOfElement(kPlacedSlope, "p");
  ASSERT_FALSE(pit.is_null());
  // The block less the strip, but for the slope's wedge (3 m high, 3 m of run) over the strip's 3 m.
  const double block = 9000.0 * 9000 * 3000, strip = 9000.0 * 3000 * 3000, wedge = 3000.0 * 3000 / 2 * 3000;
  // 2.43e11 − 8.1e10 + 1.35e10 = 1.755e11 mm³. With the excavation of 6.75e10 checked below, this
  // adds up to the whole base again.
  EXPECT_NEAR(pit.at("volume_mm3"), block - strip + wedge, 1e-6 * block);
  EXPECT_NEAR(pit.at("pit").at("base_volume_mm3"), block, 1e-6 * block);
  EXPECT_NEAR(pit.at("pit").at("excavation_volume_mm3"), strip - wedge, 1e-6 * block);
}

TEST(TovaCommand, BufferWritesTheTaggedSectionsOfTheElement) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.path() + "/slab.bin";
  // The section mask is given in hexadecimal here and in decimal in the other tests, so both ways
  // of writing it are covered.
  const SRun run =
      RunTova({"buffer", Q(kStorey), "--element", "slab", "--sections", "0xC", "--index", "0", "--tagged", "-o", path});
  ASSERT_EQ(run.status, 0) << run.err;
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  ASSERT_GE(bytes.size(), 8);
  // Body lines come first, tagged as lines.
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[1]) << 8, 0xC800);
  // The storey has no element called roof, and asking for one must fail.
  EXPECT_NE(RunTova({"buffer", Q(kStorey), "--element", "roof", "--sections", "0xC", "--index", "0", "-o", path}).status, 0);
}

// The same wall is written once in millimetres and once in metres. Both reports must give the same
// volume in mm³, so the unit affects only how the scene is read.
TEST(TovaCommand, MetresAreReadAsMillimetres) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const SRun mm = RunTova({"report", "--json", WriteScene(dir, "mm.json", R"({"elements": [
    {"name": "w", "kind": "wall", "axis": {"line": [[0, 0], [4000, 0]]}, "thickness": 200, "bottom": 0, "top": 2500,
     "openings": [{"at": 500, "width": 1000, "sill": 800, "height": 1200}]}]})")});
  const SRun m = RunTova({"report", "--json", WriteScene(dir, "m.json", R"({"units": "m", "elements": [
    {"name": "w", "kind": "wall", "axis": {"line": [[0, 0], [4, 0]]}, "thickness": 0.2, "bottom": 0, "top": 2.5,
     "openings": [{"at": 0.5, "width": 1, "sill": 0.8, "height": 1.2}]}]})")});
  ASSERT_EQ(mm.status, 0) << mm.err;
  ASSERT_EQ(m.status, 0) << m.err;
  // 10 m² less the opening's 1.2 m² leaves 8.8 m², which at 200 mm is 1.76e9 mm³.
  const double expected = (4000.0 * 2500 - 1000 * 1200) * 200;
  EXPECT_NEAR(VolumesByName(nlohmann::json::parse(mm.out)).at("w"), expected, 1e-6 * expected);
  EXPECT_NEAR(VolumesByName(nlohmann::json::parse(m.out)).at("w"), expected, 1e-6 * expected);
}

// One faulty scene and what the command must say about it. The name becomes part of the test's
// name, so it must be unique and made of letters, digits and underscores.
struct SBadScene {
  const char* name;
  const char* text;
  const char* where;    // file:line: and the pointer
  const char* message;  // what was expected
};

const SBadScene kBadScenes[] = {
    {"syntax", "{\"elements\": [\n  {\"name\": \"a\", \"kind\": \"wall\",}\n]}", ":2:", "syntax error"},
    {"wrong_type",
     "{\"elements\": [{\"name\": \"c\", \"kind\": \"column\", \"centre\": [0, 0],\n"
     "  \"section\": {\"circle\": \"200\"}, \"bottom\": 0, \"top\": 3000}]}",
     ":2:25: at /elements/0/section/circle", "expected a number, found string"},
    {"unknown_kind", "{\"elements\": [{\"name\": \"r\", \"kind\": \"roof\"}]}", ":1:37: at /elements/0/kind",
     "expected one of the element kinds"},
    {"missing_field",
     "{\"elements\": [{\"name\": \"w\", \"kind\": \"wall\", \"axis\": {\"line\": [[0, 0], [1000, 0]]},\n"
     "  \"thickness\": 200, \"bottom\": 0}]}",
     ":1:15: at /elements/0", "expected an object with the field \"top\""},
    {"open_outline",
     "{\"elements\": [{\"name\": \"s\", \"kind\": \"slab\", \"bottom\": 0, \"thickness\": 200, \"outline\": [\n"
     "  {\"line\": [[0, 0], [1000, 0]]},\n  {\"line\": [[1000, 0], [1000, 1000]]}]}]}",
     ":3:3: at /elements/0/outline/1", "expected a closed outline"},
    {"nan", "{\"elements\": [{\"name\": \"s\", \"kind\": \"slab\", \"thickness\": NaN}]}",
     ":1:58: at /elements/0/thickness", "syntax error"},
    {"overflow", "{\"units\": \"m\", \"elements\": [{\"name\": \"c\", \"kind\": \"column\", \"centre\": [1e999, 0]}]}",
     ":1:76: at /elements/0/centre/0", "number overflow"},
    {"negative_thickness",
     "{\"elements\": [{\"name\": \"s\", \"kind\": \"slab\", \"bottom\": 0, \"thickness\": -200, \"outline\": [\n"
     "  {\"line\": [[0, 0], [1000, 0]]}, {\"arc\": [[1000, 0], [1500, 500], [1000, 1000]]},\n"
     "  {\"line\": [[1000, 1000], [0, 0]]}]}]}",
     ":1:71: at /elements/0/thickness", "expected a positive length, found number -200"},
    {"unknown_section_kind",
     "{\"elements\": [{\"name\": \"p\", \"kind\": \"pit\", \"depth\": 3000, \"outline\": [\n"
     "  {\"line\": [[0, 0], [9000, 0]]}, {\"arc\": [[9000, 0], [12000, 4500], [9000, 9000]]},\n"
     "  {\"line\": [[9000, 9000], [0, 0]]}],\n"
     "  \"sections\": [[{\"kind\": \"terrace\", \"berm\": 1000}], [], []]}]}",
     ":4:26: at /elements/0/sections/0/0/kind", "expected one of the section kinds"},
    {"section_count",
     "{\"elements\": [{\"name\": \"p\", \"kind\": \"pit\", \"depth\": 3000, \"outline\": [\n"
     "  {\"line\": [[0, 0], [9000, 0]]}, {\"arc\": [[9000, 0], [12000, 4500], [9000, 9000]]},\n"
     "  {\"line\": [[9000, 9000], [0, 0]]}],\n"
     "  \"sections\": [[], []]}]}",
     ":4:15: at /elements/0/sections", "expected one list of sections per outline curve (3)"},
    {"section_nan",
     "{\"elements\": [{\"name\": \"p\", \"kind\": \"pit\", \"depth\": 3000, \"outline\": [\n"
     "  {\"line\": [[0, 0], [9000, 0]]}, {\"arc\": [[9000, 0], [12000, 4500], [9000, 9000]]},\n"
     "  {\"line\": [[9000, 9000], [0, 0]]}],\n"
     "  \"sections\": [[{\"kind\": \"innerSlope\", \"berm\": NaN}], [], []]}]}",
     ":4:48: at /elements/0/sections/0/0/berm", "syntax error"},
    {"negative_berm",
     "{\"elements\": [{\"name\": \"p\", \"kind\": \"pit\", \"depth\": 3000, \"outline\": [\n"
     "  {\"line\": [[0, 0], [9000, 0]]}, {\"arc\": [[9000, 0], [12000, 4500], [9000, 9000]]},\n"
     "  {\"line\": [[9000, 9000], [0, 0]]}],\n"
     "  \"sections\": [[{\"kind\": \"innerSlope\", \"berm\": -1000, \"height\": 3000, \"ratio\": 1}], [], []]}]}",
     ":4:48: at /elements/0/sections/0/0/berm", "expected a length of zero or more, found number -1000"},
    {"negative_height",
     "{\"elements\": [{\"name\": \"p\", \"kind\": \"pit\", \"depth\": 3000, \"outline\": [\n"
     "  {\"line\": [[0, 0], [9000, 0]]}, {\"arc\": [[9000, 0], [12000, 4500], [9000, 9000]]},\n"
     "  {\"line\": [[9000, 9000], [0, 0]]}],\n"
     "  \"sections\": [[], [{\"kind\": \"outerSlope\", \"berm\": 0, \"ratio\": 1, \"height\": -1500}], []]}]}",
     ":4:77: at /elements/0/sections/1/0/height", "expected a length of zero or more, found number -1500"},
    {"clockwise_pit",
     "{\"elements\": [{\"name\": \"p\", \"kind\": \"pit\", \"depth\": 3000, \"outline\": [\n"
     "  {\"line\": [[0, 0], [9000, 9000]]}, {\"arc\": [[9000, 9000], [12000, 4500], [9000, 0]]},\n"
     "  {\"line\": [[9000, 0], [0, 0]]}],\n"
     "  \"sections\": [[], [], []]}]}",
     ":1:70: at /elements/0/outline", "expected an outline running counter-clockwise"},
    {"negative_radius",
     "{\"elements\": [{\"name\": \"s\", \"kind\": \"spiralFlight\", \"centre\": [0, 0],\n"
     "  \"innerRadius\": -300, \"outerRadius\": 1300, \"endAngle\": 270, \"bottom\": 0, \"top\": 3000, \"steps\": 15}]}",
     ":2:18: at /elements/0/innerRadius", "expected a positive length, found number -300"},
    {"whole_turn",
     "{\"elements\": [{\"name\": \"s\", \"kind\": \"spiralFlight\", \"centre\": [0, 0],\n"
     "  \"innerRadius\": 300, \"outerRadius\": 1300, \"endAngle\": 360, \"bottom\": 0, \"top\": 3000, \"steps\": 15}]}",
     ":2:56: at /elements/0/endAngle", "expected an end angle less than a whole turn"},
    {"ellipse_radius",
     "{\"elements\": [{\"name\": \"s\", \"kind\": \"slab\", \"bottom\": 0, \"thickness\": 200, \"outline\": [\n"
     "  {\"ellipse\": {\"centre\": [0, 0], \"radii\": [3000, -2000]}}]}]}",
     ":2:50: at /elements/0/outline/0/ellipse/radii/1", "expected a positive length, found number -2000"},
    {"dome_rise",
     "{\"elements\": [{\"name\": \"d\", \"kind\": \"dome\", \"centre\": [0, 0], \"thickness\": 200,\n"
     "  \"radius\": 5000, \"rise\": 6000, \"outline\": [{\"arc\": [[1, 0], [0, 1], [-1, 0]]}, {\"line\": [[-1, 0], [1, 0]]}]}]}",
     ":2:27: at /elements/0/rise", "expected a rise of at most the radius"},
    {"unsafe_name", "{\"elements\": [{\"name\": \"../w\", \"kind\": \"wall\"}]}", ":1:24: at /elements/0/name",
     "expected a name of letters"},
    {"hole_outside_section",
     "{\"elements\": [{\"name\": \"s\", \"kind\": \"section\", \"outline\": [\n"
     "  {\"line\": [[0, 0], [1000, 0]]}, {\"line\": [[1000, 0], [0, 1000]]}, {\"line\": [[0, 1000], [0, 0]]}],\n"
     "  \"holes\": [[{\"line\": [[900, 900], [1100, 900]]}, {\"line\": [[1100, 900], [900, 1100]]},\n"
     "    {\"line\": [[900, 1100], [900, 900]]}]]}]}",
     ":3:13: at /elements/0/holes/0", "expected a hole inside the outline"},
};

class TovaBadScene : public testing::TestWithParam<SBadScene> {};

// Each faulty scene goes through all three commands, which must refuse it with the same place and
// message. A check made by only one of them would not pass.
TEST_P(TovaBadScene, GivesItsMessageAndStatusAndWritesNothing) {
  const SBadScene& bad = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString scene = WriteScene(dir, "bad.json", bad.text);
  const QString out = dir.path() + "/out";
  for (const char* command : {"build", "report", "check"}) {
    // The command is compared as a std::string, since == on two char pointers would compare
    // addresses. Only build takes an output folder.
    const SRun run = command == std::string("build") ? RunTova({command, scene, "-o", out}) : RunTova({command, scene});
    EXPECT_EQ(run.status, 1) << command;
    // The place is searched for together with the scene's path, so the message has to start it
    // with the file name as it was given.
    EXPECT_NE(run.err.find(scene.toStdString() + bad.where), std::string::npos) << command << ": " << run.err;
    EXPECT_NE(run.err.find(bad.message), std::string::npos) << command << ": " << run.err;
    EXPECT_TRUE(run.out.empty()) << command << ": " << run.out;
  }
  // The folder itself must be absent, so the scene has to be refused before any output is
  // prepared.
  EXPECT_FALSE(QDir(out).exists());
}

// Each case runs as a test of its own under the name from the table, so a failure names the faulty
// scene and not just its index.
INSTANTIATE_TEST_SUITE_P(Table, TovaBadScene, testing::ValuesIn(kBadScenes),
                         [](const testing::TestParamInfo<SBadScene>& info) { return std::string(info.param.name); });

}  // namespace
