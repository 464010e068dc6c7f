/*
 * Checks what the kernel writes to standard error when an operation refuses its input, and that
 * the report mode does not change the outcome of the call. FailingCalls supplies a table of
 * refused calls; the mode tests pass each one to Captured, which sets the mode, redirects standard
 * error around the call and returns the text. The mode lives outside the fixture and outlasts a
 * test, so the fixture saves it when it is built and puts it back in TearDown.
 */
#include <gtest/gtest.h>

#include <Standard_Failure.hxx>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "kernel/body/occ/Guard.h"
#include "kernel/topology/TopologyFixtures.h"
#include "kora/body/Body.h"
#include "kora/body/BodyBuilder.h"
#include "kora/body/BooleanOperate.h"
#include "kora/build/Curve2dBuilder.h"
#include "kora/build/LoopBuilder.h"
#include "kora/core/ErrorReport.h"
#include "kora/offset/Offset.h"
#include "kora/query/PositionJudge.h"
#include "kora/region/BooleanOperate2D.h"
#include "kora/region/PolySplit.h"

namespace kora {
namespace {

using testing::PolygonOf;
using testing::Rectangle;

// Runs with the given report mode and gives back what went to standard error.
class ErrorReport : public ::testing::Test {
 protected:
  void TearDown() override { SetErrorReportMode(m_saved); }

  // The mode stays set after the return, until the next Captured or TearDown changes it.
  // GoogleTest allows one capture of standard error at a time, so call must not start another.
  std::string Captured(int mode, const std::function<void()>& call) {
    SetErrorReportMode(mode);
    ::testing::internal::CaptureStderr();
    call();
    return ::testing::internal::GetCapturedStderr();
  }

 private:
  // GoogleTest builds a new fixture object for each test, so this reads the mode before the test
  // body can change it.
  int m_saved = GetErrorReportMode();
};

// A call the kernel refuses, the operation it reports, and whether the call
// still failed (null, false or undetermined) as it always did.
struct FailingCall {
  const char* name;
  const char* operation;
  std::function<bool()> fails;
};

std::vector<FailingCall> FailingCalls() {
  // Builds a new polygon on every call. The lambdas below copy square by value, because they are
  // run after this function has returned.
  const auto square = [] { return CRefPtr<CPolygon>(PolygonOf({Rectangle(0, 0, 10, 10)})); };
  return {
      {"BooleanOfHugeCoordinates", "CBooleanOperate2D::Unite",
       [=] {
         CRefPtr<CPolygon> huge(PolygonOf({Rectangle(0, 0, 1e10, 1e10)}));
         // The CRefPtr around the result frees it should the call succeed against expectation.
         return CRefPtr<CPolygon>(CBooleanOperate2D().Unite(huge, square())) == nullptr;
       }},
      {"SplitWithoutCutter", "CPolySplit::Split",
       [=] {
         std::vector<CPolygon*> pieces;
         // A refusal means both a false result and a piece list that is still empty.
         return !CPolySplit().Split(square(), nullptr, pieces, nullptr, kExtendNone, false) && pieces.empty();
       }},
      {"TwoDistancesForFourCoedges", "PolygonOffset",
       [=] {
         // Starts as null, so that !out below shows that no polygon was handed out along with the
         // null map.
         CPolygon* out = nullptr;
         std::unique_ptr<COffsetCoedgeMap> map(PolygonOffset(square(), out, std::vector<double>{1, 2}));
         return !map && !out;
       }},
      {"UnknownConnectOption", "CoedgeListOffset",
       [=] {
         CCoedgeList* out = nullptr;
         // The temporary polygon lives until the end of this full expression, so the loop taken
         // from it remains valid during the call.
         std::unique_ptr<COffsetCoedgeMap> map(CoedgeListOffset(square()->GetLoop(0), out, 1.0, 7));
         return !map && !out;
       }},
      {"ArcThroughCollinearPoints", "GCurve2dBuilder::CreateCurve",
       [] { return GCurve2dBuilder::CreateCurve({0, 0}, {1, 0}, {2, 0}, g_DistEpsilon, g_AngleEpsilon) == nullptr; }},
      {"RectangleOfNoWidth", "GLoopBuilder::CreateRect",
       [] { return CRefPtr<CLoop>(GLoopBuilder::CreateRect(0, 1, {0, 0})) == nullptr; }},
      {"PointNotFinite", "CPositionJudge::GetPointPolygonPosition",
       [=] {
         const double nan = std::numeric_limits<double>::quiet_NaN();
         return CPositionJudge().GetPointPolygonPosition({nan, 0}, square()) == kPosUndetermined;
       }},
      {"BodyBooleanOfNothing", "CBooleanOperate::Unite",
       [] { return CBooleanOperate(true, true, false, true).Unite(nullptr, nullptr, nullptr) == nullptr; }},
      {"SphereOfNoRadius", "GBodyBuilder::SphereBody",
       [] { return std::unique_ptr<CBody>(GBodyBuilder(true, true).SphereBody({0, 0, 0}, {0, 0, 1}, 0)) == nullptr; }},
      {"OpenCascadeThrows", "GuardedCall",
       [] { return !Guarded("GuardedCall", []() -> bool { throw Standard_Failure("no face"); }); }},
  };
}

TEST_F(ErrorReport, Mode1ReportsOneLineOfWhatFailedAndWhy) {
  for (const FailingCall& c : FailingCalls()) {
    SCOPED_TRACE(c.name);
    // Captured takes a callable without a result, so the outcome leaves the lambda through this
    // variable.
    bool failed = false;
    const std::string out = Captured(1, [&] { failed = c.fails(); });
    EXPECT_TRUE(failed);
    const std::string prefix = std::string("kora: ") + c.operation + ": ";
    // Demands at least one character of reason between the prefix and the newline. It must come
    // before the newline check: for empty output, find returns npos and size() - 1 wraps to the
    // same value, so that check would pass.
    ASSERT_GT(out.size(), prefix.size() + 1) << out;
    EXPECT_EQ(out.compare(0, prefix.size(), prefix), 0) << out;
    // The first newline being the last character proves that there is exactly one line and that it
    // is terminated.
    EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
  }
}

TEST_F(ErrorReport, Mode0AndOtherModesStaySilent) {
  // Only mode 1 reports; a larger or a negative value does not count as a stronger form of it.
  for (int mode : {0, 2, -1})
    for (const FailingCall& c : FailingCalls()) {
      SCOPED_TRACE(c.name);
      bool failed = false;
      EXPECT_EQ(Captured(mode, [&] { failed = c.fails(); }), "");
      EXPECT_TRUE(failed);
    }
}

TEST_F(ErrorReport, OpenCascadeFailuresSayWhatWasRaised) {
  // The callable returns nothing here, unlike the bool one in the table, so Guarded is covered for
  // both kinds.
  const std::string out = Captured(1, [] { Guarded("GuardedCall", [] { throw Standard_Failure("no face"); }); });
  EXPECT_EQ(out, "kora: GuardedCall: Open CASCADE raised Standard_Failure: no face\n");
}

// Lines of threads reporting at once never run into each other.
TEST_F(ErrorReport, LinesOfManyThreadsStayWhole) {
  const int kThreads = 4, kCalls = 50;
  // One capture surrounds all the threads, and they are joined inside it, so every line is written
  // before the text is read. The threads set no mode themselves; the one set by the test thread
  // has to apply to them.
  const std::string out = Captured(1, [&] {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&] {
        // The points are exactly collinear, so the call is refused even with both tolerances 0 and
        // there is no curve to free.
        for (int i = 0; i < kCalls; ++i) GCurve2dBuilder::CreateCurve({0, 0}, {1, 0}, {2, 0}, 0, 0);
      });
    for (std::thread& t : threads) t.join();
  });
  std::istringstream lines(out);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count)
    EXPECT_EQ(line, "kora: GCurve2dBuilder::CreateCurve: the points are collinear");
  // The comparison above catches mixed lines, this count of 4 * 50 = 200 catches lost ones.
  EXPECT_EQ(count, kThreads * kCalls);
}

}  // namespace
}  // namespace kora
