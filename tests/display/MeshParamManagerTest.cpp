/*
 * Tests how the mesh parameter manager turns rows of a "MeshParams" table into the distance and
 * angle tolerances of a plan or body. A test typically writes rows to a temporary database,
 * initialises the static manager from it and queries it through forPlan and forBody, which return
 * what the manager wrote. A distance from a row is a breakpoint times the factor of its column
 * less 0.01, picked by the magnitude of the geometry; an angle from a row is pi divided by its
 * piece count. The manager is shared static state, so the fixture finalises it after each test.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QVariantMap>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "kora/body/CuboidBody.h"
#include "kora/body/MeshParameter.h"
#include "kora/core/RefPtr.h"
#include "kora/values/Pi.h"
#include "platform/db/Database.h"
#include "support/SquarePolygons.h"
#include "tova/TovaMeshParamManager.h"

namespace {

using kora::CBox3d;
using kora::CMeshParameter;
using kora::CRefPtr;

using kora::kPi;
// Factors for the columns LBR_8P, LBR_16P and LBR_32P; each is a quarter of the one before. A
// breakpoint of 100 under LBR_8P thus gives a distance of 100 × 1.2337 − 0.01 = 123.36.
const double kFactor8 = 1.2337005501361, kFactor16 = 0.308425137534, kFactor32 = 0.0771062843835;

const QStringList kAllColumns = {"ElementTypeIDs", "MeshLevel",  "UseIn2DMesh", "UseIn3DMesh", "MinPieceCount",
                                 "GetMagnitudeByRemoveMin", "LBR_8P", "LBR_16P", "LBR_32P", "LBR_64P", "LBR_128P"};

struct Tolerances {
  double distance;
  double angle;
};

// What the manager answers for a plan rectangle or a box of that size.
Tolerances forPlan(double width, double height, long long type) {
  const CRefPtr<kora::CPolygon> plan(kora::testing::PolygonOf({kora::testing::Rectangle(0, 0, width, height)}));
  // No test expects -7 as a tolerance, so a lookup that writes nothing shows up as a mismatch.
  CMeshParameter param(-7, -7);
  TovaMeshParamManager::getMeshParameter(param, plan.get(), type);
  return {param.DistanceTolerance(), param.AngleTolerance()};
}

Tolerances forBody(const CBox3d& box, long long type) {
  const CRefPtr<kora::CBody> body(new kora::CCuboidBody(box));
  CMeshParameter param(-7, -7);
  TovaMeshParamManager::getMeshParameter(param, body.get(), type);
  return {param.DistanceTolerance(), param.AngleTolerance()};
}

class MeshParamManagerTest : public ::testing::Test {
 protected:
  // The manager would otherwise carry its level and maps into the next test, such as the one that
  // expects level 1 before any initialisation.
  void TearDown() override { TovaMeshParamManager::finalize(); }

  // A project database whose "MeshParams" table has those columns and rows.
  std::unique_ptr<CDatabase> projectWith(const QStringList& columns, const std::vector<QVariantMap>& rows) {
    auto db = CDatabase::Open(m_dir.filePath(QStringLiteral("project.db")), CDatabase::OpenOrCreate);
    // EXPECT instead of ASSERT: a fatal assertion returns without a value, which a function with a
    // return type does not allow.
    EXPECT_TRUE(db);
    CDBTable* table = db->CreateTable(QStringLiteral("MeshParams"), columns);
    EXPECT_TRUE(table);
    for (const QVariantMap& row : rows) EXPECT_TRUE(table->AddRecord(row));
    return db;
  }

  // googletest builds a new fixture for each test, so project.db starts out missing every time.
  // The test's database pointer is a local of the test body and is destroyed before this folder is
  // removed.
  QTemporaryDir m_dir;
};

QVariantMap row(const char* types, int level, bool use2D, bool use3D, int minPieces,
                std::initializer_list<std::pair<const char*, int>> breakpoints, bool removeMin = false) {
  // Flags are stored as the integers 0 and 1. Breakpoint columns the caller does not name get no
  // value in the record, rather than a zero.
  QVariantMap r{{"ElementTypeIDs", QString::fromLatin1(types)}, {"MeshLevel", level}, {"UseIn2DMesh", int(use2D)},
                {"UseIn3DMesh", int(use3D)}, {"MinPieceCount", minPieces},
                {"GetMagnitudeByRemoveMin", int(removeMin)}};
  for (const auto& [column, value] : breakpoints) r[QString::fromLatin1(column)] = value;
  return r;
}

// The rows of the examples: a Default/12 row with the 100/3200 map, a
// removeMin row with the 100/1600 map and the same map without removeMin.
std::vector<QVariantMap> exampleRows() {
  // "Default" and 12 stand in one list and share an entry. The rows of types 7 and 9 differ in the
  // last argument alone, so a difference between their results comes from dropping the smallest
  // side.
  return {row("Default,12,x,-5", 4, true, true, 24, {{"LBR_8P", 100}, {"LBR_32P", 3200}}),
          row("7", 4, false, true, 10, {{"LBR_8P", 100}, {"LBR_16P", 1600}}, true),
          row("9", 4, false, true, 10, {{"LBR_8P", 100}, {"LBR_16P", 1600}})};
}

TEST_F(MeshParamManagerTest, ExampleRowsGiveTheirDistanceMapsByMagnitude) {
  auto db = projectWith(kAllColumns, exampleRows());
  TovaMeshParamManager::initialize(db.get());
  ASSERT_NE(TovaMeshParamManager::m_pManager, nullptr);

  // {100: 123.36…, 200: 246.73…}; a plan of 4000 × 2000 has magnitude 1500.
  const double small = 100 * kFactor8 - 0.01, large = 3200 * kFactor32 - 0.01;
  EXPECT_NEAR(small, 123.3600550136, 1e-9);
  EXPECT_NEAR(large, 246.7301100272, 1e-9);
  // The magnitude of a plan is a quarter of the sum of its sides. 500 × 300 gives 200 and just
  // reaches the threshold 3200 >> 4 = 200, while 400 × 300 gives 175 and uses the entry at 100.
  // Sizes below 100 still get that lowest entry.
  const struct {
    double w, h, distance;
  } plans[] = {{4000, 2000, large}, {500, 300, large}, {400, 300, small}, {100, 100, small}, {1, 1, small}};
  for (const auto& c : plans) {
    const Tolerances t = forPlan(c.w, c.h, 12);
    EXPECT_NEAR(t.distance, c.distance, 1e-9) << c.w << " x " << c.h;
    EXPECT_NEAR(t.angle, kPi / 24, 1e-12);
  }

  // 1000 × 200 × 3000: magnitude 1000 when the smallest side is dropped, else 300.
  const CBox3d body(0, 0, 0, 1000, 200, 3000);
  const double below400 = 100 * kFactor8 - 0.01, from400 = 1600 * kFactor16 - 0.01;
  // The 1600 under LBR_16P takes effect from 1600 >> 2 = 400. Type 7 drops the side of 200 and
  // reaches (1000 + 3000) / 4 = 1000; type 9 stays at (1000 + 200) / 4 = 300.
  EXPECT_NEAR(forBody(body, 7).distance, from400, 1e-9);
  EXPECT_NEAR(forBody(body, 9).distance, below400, 1e-9);
  EXPECT_NEAR(forBody(body, 7).angle, kPi / 10, 1e-12);
  EXPECT_NEAR(forBody(body, 12).distance, large, 1e-9);
}

TEST_F(MeshParamManagerTest, TypesWithoutRowsFallBackToDefaultThenToBuiltIns) {
  auto db = projectWith(kAllColumns, exampleRows());
  TovaMeshParamManager::initialize(db.get());
  // Type 99 has no row: the Default row of level 4; "x" and "-5" made no types.
  for (long long type : {99LL, -5LL, -1LL}) {
    EXPECT_NEAR(forPlan(4000, 2000, type).distance, 3200 * kFactor32 - 0.01, 1e-9) << type;
    EXPECT_NEAR(forPlan(4000, 2000, type).angle, kPi / 24, 1e-12) << type;
  }
  // Level 5 has no rows at all.
  TovaMeshParamManager::setLevel(5);
  // setLevel alone leaves the old level in force; the confirmation makes level 5 the one that
  // lookups use.
  TovaMeshParamManager::confirmLevel(true);
  const Tolerances plan = forPlan(4000, 2000, 12), body = forBody(CBox3d(0, 0, 0, 10, 10, 10), 7);
  EXPECT_EQ(plan.distance, 50);
  // This is pi / 17, and the body's angle below is pi / 9: the built-in angles differ, while the
  // built-in distance is 50 for both.
  EXPECT_NEAR(plan.angle, 0.1847995678582, 1e-12);
  EXPECT_EQ(body.distance, 50);
  EXPECT_NEAR(body.angle, 0.3490658503988, 1e-12);
}

TEST_F(MeshParamManagerTest, LaterRowsSetAnglesButKeepFilledMaps) {
  std::vector<QVariantMap> rows = exampleRows();
  // Type 12 shares the Default row's entry, so this changes both.
  rows.push_back(row("12", 4, true, false, 30, {{"LBR_8P", 5000}}));
  // "-5" is no type: were it one, it would share that entry too.
  rows.push_back(row("-5, x", 4, false, true, 5, {{"LBR_8P", 5000}}));
  auto db = projectWith(kAllColumns, rows);
  TovaMeshParamManager::initialize(db.get());
  // Type -1 reads the Default entry. Its 2D angle now comes from 30 pieces, but its distance map
  // is still that of the first row; a breakpoint of 5000 would have given about 6168.
  const Tolerances plan = forPlan(4000, 2000, -1);
  EXPECT_NEAR(plan.angle, kPi / 30, 1e-12);
  EXPECT_NEAR(plan.distance, 3200 * kFactor32 - 0.01, 1e-9);
  // The row for type 12 is for 2D only and the last row files nothing, so bodies keep the angle of
  // 24 pieces.
  EXPECT_NEAR(forBody(CBox3d(0, 0, 0, 10, 10, 10), -1).angle, kPi / 24, 1e-12);
}

TEST_F(MeshParamManagerTest, LevelChangesInTwoPhases) {
  EXPECT_EQ(TovaMeshParamManager::getLevel(), 1);
  // Without a manager the request and its confirmation have no effect, and the level reads 1.
  TovaMeshParamManager::setLevel(6);
  TovaMeshParamManager::confirmLevel(true);
  EXPECT_FALSE(TovaMeshParamManager::levelChanged());
  EXPECT_EQ(TovaMeshParamManager::getLevel(), 1);

  auto db = projectWith(kAllColumns, {});
  TovaMeshParamManager::initialize(db.get());
  std::vector<int> heard;
  // The callback hears accepted levels after clamping: 0 arrives as 1 and 12 as 9. The refused
  // request is not reported.
  TovaMeshParamManager::setConfirmFunc([&heard](const int& level) { heard.push_back(level); });
  EXPECT_EQ(TovaMeshParamManager::getLevel(), 4);

  TovaMeshParamManager::setLevel(4);
  EXPECT_FALSE(TovaMeshParamManager::levelChanged());
  // A different level is pending at first: levelChanged turns true while getLevel still says 4,
  // until confirmLevel settles it.
  TovaMeshParamManager::setLevel(0);
  EXPECT_TRUE(TovaMeshParamManager::levelChanged());
  EXPECT_EQ(TovaMeshParamManager::getLevel(), 4);
  TovaMeshParamManager::confirmLevel(true);
  EXPECT_FALSE(TovaMeshParamManager::levelChanged());
  EXPECT_EQ(TovaMeshParamManager::getLevel(), 1);

  TovaMeshParamManager::setLevel(12);
  // A refusal leaves level 1 in force, so asking for 1 next counts as no change.
  TovaMeshParamManager::confirmLevel(false);
  EXPECT_EQ(TovaMeshParamManager::getLevel(), 1);
  TovaMeshParamManager::setLevel(1);
  EXPECT_FALSE(TovaMeshParamManager::levelChanged());
  TovaMeshParamManager::setLevel(12);
  TovaMeshParamManager::confirmLevel(true);
  EXPECT_EQ(TovaMeshParamManager::getLevel(), 9);
  EXPECT_EQ(heard, (std::vector<int>{1, 9}));

  // Initialising again starts afresh at level 4, whatever was confirmed before.
  TovaMeshParamManager::initialize(db.get());
  EXPECT_EQ(TovaMeshParamManager::getLevel(), 4);
  TovaMeshParamManager::finalize();
  EXPECT_EQ(TovaMeshParamManager::m_pManager, nullptr);
  EXPECT_EQ(TovaMeshParamManager::getLevel(), 1);
}

TEST_F(MeshParamManagerTest, NoManagerOrNoGeometryChangesNothing) {
  CMeshParameter param(7, 0.7);
  // The casts pick the overload, since a bare nullptr would fit both the body and the polygon
  // version.
  TovaMeshParamManager::getMeshParameter(param, static_cast<const kora::CBody*>(nullptr), -1);
  TovaMeshParamManager::getMeshParameter(param, kora::testing::Square(0, 1).get(), -1);
  // From here a manager exists, so now it is the null geometry that must leave 7 and 0.7 alone.
  TovaMeshParamManager::initialize(nullptr);
  TovaMeshParamManager::getMeshParameter(param, static_cast<const kora::CPolygon*>(nullptr), -1);
  TovaMeshParamManager::getMeshParameter(param, static_cast<const kora::CBody*>(nullptr), -1);
  EXPECT_EQ(param.DistanceTolerance(), 7);
  EXPECT_EQ(param.AngleTolerance(), 0.7);
  // A manager without a database has the built-ins.
  EXPECT_EQ(forPlan(10, 10, -1).distance, 50);
}

TEST_F(MeshParamManagerTest, MissingTableOrRequiredColumnsLeaveTheDefaults) {
  const Tolerances builtIn{50, kPi / 17};
  auto expectBuiltIn = [&](const char* what) {
    const Tolerances t = forPlan(4000, 2000, -1);
    EXPECT_EQ(t.distance, builtIn.distance) << what;
    EXPECT_NEAR(t.angle, builtIn.angle, 1e-12) << what;
  };
  {
    auto db = CDatabase::Open(m_dir.filePath(QStringLiteral("empty.db")), CDatabase::OpenOrCreate);
    TovaMeshParamManager::initialize(db.get());
    expectBuiltIn("no table");
  }
  QStringList withoutLevel = kAllColumns;
  withoutLevel.removeAll(QStringLiteral("MeshLevel"));
  QVariantMap levelless = exampleRows().front();
  levelless.remove(QStringLiteral("MeshLevel"));
  // The record loses the field as well, so that it matches the columns. Had the row been read, the
  // angle would be pi / 24 and the distance 246.73 instead of the built-ins.
  auto db = projectWith(withoutLevel, {levelless});
  TovaMeshParamManager::initialize(db.get());
  expectBuiltIn("no MeshLevel column");
}

TEST_F(MeshParamManagerTest, MalformedRowsAndTokensAreSkipped) {
  auto db = projectWith(
      kAllColumns,
      {
          // Neither 2D nor 3D, no positive breakpoint, a level that does not exist.
          row("Default", 4, false, false, 24, {{"LBR_8P", 100}}),
          row("Default", 4, true, true, 24, {{"LBR_8P", -100}, {"LBR_16P", 0}}),
          row("Default", 14, true, true, 24, {{"LBR_8P", 100}}),
          row("Default", -6, true, true, 24, {{"LBR_8P", 100}}),
          // Bad tokens around good ones; a type too large to file; no piece count.
          row(" , 12 ,,+3, 1e3, 3.5, 99999999999999999999, 922337203685477580, Default ", 4, true, false, 0,
              {{"LBR_8P", 300}}),
          row("CAD", 4, true, false, -3, {{"LBR_8P", 400}}),
      });
  TovaMeshParamManager::initialize(db.get());
  // A filled map is kept, so finding 300 here also shows that none of the earlier Default rows,
  // which hold 100 or nothing positive, filed a map.
  const double defaultRow = 300 * kFactor8 - 0.01;
  EXPECT_NEAR(forPlan(4000, 2000, -1).distance, defaultRow, 1e-9);
  EXPECT_NEAR(forPlan(4000, 2000, -1).angle, kPi / 17, 1e-12);
  EXPECT_NEAR(forPlan(4000, 2000, 12).distance, defaultRow, 1e-9);
  // Type -2 reads the row named CAD. Its piece count of -3, like the 0 of the row before, leaves
  // the built-in plan angle in place.
  EXPECT_NEAR(forPlan(4000, 2000, -2).distance, 400 * kFactor8 - 0.01, 1e-9);
  EXPECT_NEAR(forPlan(4000, 2000, -2).angle, kPi / 17, 1e-12);
  // Only 2D rows: bodies get the built-ins of the Default row's entry.
  EXPECT_EQ(forBody(CBox3d(0, 0, 0, 10, 10, 10), -1).distance, 50);
  EXPECT_NEAR(forBody(CBox3d(0, 0, 0, 10, 10, 10), -1).angle, kPi / 9, 1e-12);
  // Types whose key would overflow find the Default row.
  EXPECT_NEAR(forPlan(10, 10, std::numeric_limits<long long>::min()).distance, defaultRow, 1e-9);
  EXPECT_NEAR(forPlan(10, 10, std::numeric_limits<long long>::max()).distance, defaultRow, 1e-9);
}

TEST_F(MeshParamManagerTest, BreakpointsFillTheThresholdsBetweenThem) {
  // 100 at 8 pieces and 100000 at 32: thresholds 400 and 1600 on the way
  // at the first factor, then 100000 >> 4.
  auto db = projectWith(kAllColumns, {row("Default", 4, true, true, 9, {{"LBR_8P", 100}, {"LBR_32P", 100000}})});
  TovaMeshParamManager::initialize(db.get());
  auto at = [](long long magnitude) {
    // A cube of side 2·magnitude has magnitude (2m + 2m) >> 2 = m.
    const double side = 2.0 * static_cast<double>(magnitude);
    return forBody(CBox3d(0, 0, 0, side, side, side), -1).distance;
  };
  // The thresholds are 100, 400, 1600 and 100000 >> 4 = 6250; the next step of four, 6400, would
  // lie past the last one. A magnitude uses the largest threshold not above it, so 399 still
  // belongs to 100 and 6249 to 1600.
  EXPECT_NEAR(at(399), 100 * kFactor8 - 0.01, 1e-9);
  EXPECT_NEAR(at(400), 400 * kFactor8 - 0.01, 1e-9);
  EXPECT_NEAR(at(1600), 1600 * kFactor8 - 0.01, 1e-9);
  EXPECT_NEAR(at(6249), 1600 * kFactor8 - 0.01, 1e-9);
  EXPECT_NEAR(at(6250), 100000 * kFactor32 - 0.01, 1e-9);

  // Sizes beyond any integer reach the largest threshold; NaN sizes the smallest.
  const double big = 1e300, inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  EXPECT_NEAR(forPlan(big, big, -1).distance, 100000 * kFactor32 - 0.01, 1e-9);
  EXPECT_NEAR(forPlan(inf, 1, -1).distance, 100000 * kFactor32 - 0.01, 1e-9);
  EXPECT_NEAR(forPlan(nan, 1, -1).distance, 100 * kFactor8 - 0.01, 1e-9);
}

}  // namespace
