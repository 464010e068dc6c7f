// The star workload past the size where one misread vertex used to turn the
// windings of every later piece of a loop (null unions, far-off areas).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <string>

#include "bench/support/StarPolygon.h"
#include "kora/core/ErrorReport.h"
#include "kora/region/BooleanOperate2D.h"

namespace kora::test {
namespace {

// 12,004 edges, the smallest size above 12,000 whose union came back null.
// The reference is the shoelace area and ring count of another engine's
// union on an integer grid of 1e-12, computed once.
TEST(BooleanScale, StarUnionPastTwelveThousandEdgesKeepsItsArea) {
  const int n = 12004;
  const double referenceArea = 1.9493150506;
  const int referenceLoops = 316064;
  const std::vector<CVec2d> pa = bench::Star(n, 4);
  const CRefPtr<CPolygon> a = bench::LinePolygon(pa), b = bench::LinePolygon(bench::TurnedAndMoved(pa));
  const CRefPtr<CPolygon> u = CBooleanOperate2D().Unite(a, b);
  ASSERT_TRUE(u);
  // Rings thinner than the tolerance, which the reference keeps, are dropped
  // here: some 0.3% of them, adding their 1e-7 of the area.
  EXPECT_NEAR(u->Area(), referenceArea, 1e-6 * referenceArea);
  EXPECT_NEAR(u->LoopCount(), referenceLoops, 5e-3 * referenceLoops);
  // Every standard check: the stars' tips and notches are thinner than the
  // tolerance over some 1e-4 of their length, and rings cross them there.
  EXPECT_EQ(u->FailedChecks(CPolygon::kStandardChecks), 0u);
}

// Operands whose arrangement does not fit in the memory give null and say
// why, never a part of the answer.
TEST(BooleanScale, OperandsTooLargeForTheMemoryFailWithAReason) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "sanitizers reserve more address space than the limit leaves";
#else
  const std::vector<CVec2d> pa = bench::Star(5000, 4);
  const CRefPtr<CPolygon> a = bench::LinePolygon(pa), b = bench::LinePolygon(bench::TurnedAndMoved(pa));
  // The address space in use now and 16 MB more: the arrangement needs some 40 MB.
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  statm >> pages;
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
  rlimit tight = saved;
  tight.rlim_cur = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (16 << 20);
  const int mode = GetErrorReportMode();
  SetErrorReportMode(1);
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
  const CRefPtr<CPolygon> u = CBooleanOperate2D().Unite(a, b);
  setrlimit(RLIMIT_AS, &saved);
  const std::string report = ::testing::internal::GetCapturedStderr();
  SetErrorReportMode(mode);
  EXPECT_FALSE(u);
  EXPECT_NE(report.find("CBooleanOperate2D::Unite: not enough memory"), std::string::npos) << report;
#endif
}

}  // namespace
}  // namespace kora::test
