/*
 * Classifies how two segments meet (apart, at one place, or along an overlap) and checks the
 * contact reported. A table of named cases runs through a helper that also swaps and reverses the
 * segments. A random test then holds the quick inline path against the exact one, and a last test
 * covers negative and NaN tolerances.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "bench/support/SplitMix64.h"
#include "kora/predicates/SegmentIntersect.h"

using namespace kora;

namespace {

// The near-miss rows are placed around this value: a gap of 5e-7 still counts as contact, one of
// 2e-6 does not.
constexpr double kTol = 1e-6;

struct Case {
  std::string name;
  CVec2d a0, a1, b0, b1;
  SegmentMeet meet;
  // The second point matters for overlaps alone; rows that meet at one place leave it empty, and
  // rows that stay apart leave both empty.
  CVec2d point, endPoint;
};

// Swapping the segments or reversing either finds the same place.
void Check(const Case& c) {
  SCOPED_TRACE(c.name);
  for (int variant = 0; variant < 4; ++variant) {
    SCOPED_TRACE(variant);
    // Bit 0 swaps the segments and bit 1 reverses whichever then comes first. Variant 2 thus
    // reverses the case's a, and variant 3 its b.
    const bool swap = variant & 1, reverse = variant & 2;
    CVec2d a0 = swap ? c.b0 : c.a0, a1 = swap ? c.b1 : c.a1, b0 = swap ? c.a0 : c.b0, b1 = swap ? c.a1 : c.b1;
    if (reverse) std::swap(a0, a1);
    CSegmentContact out;
    ASSERT_EQ(IntersectSegments(a0, a1, b0, b1, kTol, out), c.meet);
    if (c.meet == kSegmentsApart) continue;
    // The fractions name the point on both segments.
    EXPECT_LT((a0 + (a1 - a0) * out.fa).Distance(out.point), 2 * kTol);
    EXPECT_LT((b0 + (b1 - b0) * out.fb).Distance(out.point), 2 * kTol);
    if (c.meet == kSegmentsMeet) {
      EXPECT_LT(out.point.Distance(c.point), 2 * kTol);
      continue;
    }
    EXPECT_LT(out.fa, out.faEnd);
    // An overlap is reported in the direction of the first segment, so the expected ends change
    // places when that segment runs against the row. In "collinear overlap" the swapped first
    // segment runs from (5, 0) to (1, 0), so the contact has to start at (3, 0), fraction 0.5, and
    // end at (1, 0), fraction 1.
    const bool forward = (c.endPoint - c.point).Dot(a1 - a0) > 0;
    EXPECT_LT(out.point.Distance(forward ? c.point : c.endPoint), 2 * kTol);
    EXPECT_LT(out.endPoint.Distance(forward ? c.endPoint : c.point), 2 * kTol);
    // No order is asked of fb and fbEnd, since the second segment may run against the first.
    EXPECT_LT((b0 + (b1 - b0) * out.fbEnd).Distance(out.endPoint), 2 * kTol);
  }
}

}  // namespace

// In "shallow crossing" the second segment falls 2e-4 over a width of 2 and so reaches zero at 9 +
// 0.999 = 9.999. It stays within the tolerance for about 0.01 to either side, yet must count as
// one place and not as an overlap. The collinear sliver shares just 4e-7, less than the tolerance,
// and is a point too.
TEST(SegmentIntersect, Table) {
  const Case cases[] = {
      {"cross", {0, 0}, {2, 2}, {0, 2}, {2, 0}, kSegmentsMeet, {1, 1}, {}},
      {"apart", {0, 0}, {1, 0}, {0, 1}, {1, 2}, kSegmentsApart, {}, {}},
      {"carriers cross beyond the ends", {0, 0}, {1, 0}, {2, -1}, {2, 1}, kSegmentsApart, {}, {}},
      {"T", {0, 0}, {2, 0}, {1, 0}, {1, 1}, kSegmentsMeet, {1, 0}, {}},
      {"corner", {0, 0}, {2, 0}, {2, 0}, {2, 1}, kSegmentsMeet, {2, 0}, {}},
      {"end near within tolerance", {0, 0}, {1, 0}, {1 + 5e-7, -1}, {1 + 5e-7, 1}, kSegmentsMeet, {1, 0}, {}},
      {"end just beyond tolerance", {0, 0}, {1, 0}, {1 + 2e-6, -1}, {1 + 2e-6, 1}, kSegmentsApart, {}, {}},
      {"parallel", {0, 0}, {1, 0}, {0, 1e-3}, {1, 1e-3}, kSegmentsApart, {}, {}},
      {"collinear overlap", {0, 0}, {3, 0}, {5, 0}, {1, 0}, kSegmentsOverlap, {1, 0}, {3, 0}},
      {"contained", {0, 0}, {10, 0}, {2, 0}, {3, 0}, kSegmentsOverlap, {2, 0}, {3, 0}},
      {"nearly collinear overlap", {0, 0}, {10, 0}, {2, 1e-7}, {8, -1e-7}, kSegmentsOverlap, {2, 0}, {8, 0}},
      {"collinear end to end", {0, 0}, {1, 0}, {1, 0}, {2, 0}, kSegmentsMeet, {1, 0}, {}},
      {"collinear sliver is a point", {0, 0}, {1, 0}, {1 - 4e-7, 0}, {2, 0}, kSegmentsMeet, {1, 0}, {}},
      {"collinear apart", {0, 0}, {1, 0}, {1.1, 0}, {2, 0}, kSegmentsApart, {}, {}},
      {"shallow crossing is one place", {0, 0}, {10, 0}, {9, 0.999e-4}, {11, -1.001e-4}, kSegmentsMeet, {9.999, 0}, {}},
      {"nearly parallel crossing", {0, 0}, {10, 0}, {0, 1e-3}, {10, -1e-3}, kSegmentsMeet, {5, 0}, {}},
      {"point on segment", {0.5, 0}, {0.5, 0}, {0, 0}, {1, 0}, kSegmentsMeet, {0.5, 0}, {}},
      {"point off segment", {0.5, 1}, {0.5, 1}, {0, 0}, {1, 0}, kSegmentsApart, {}, {}},
      {"NaN", {NAN, 0}, {1, 0}, {0, -1}, {0, 1}, kSegmentsApart, {}, {}},
      {"infinite", {-INFINITY, 0}, {1, 0}, {0, -1}, {0, 1}, kSegmentsApart, {}, {}},
      {"huge coordinates cross", {-1e15, -1e15}, {1e15, 1e15}, {-1e15, 1e15}, {1e15, -1e15}, kSegmentsMeet, {0, 0}, {}},
  };
  for (const Case& c : cases) Check(c);
}

// The inline path decides only the clear cases; wherever it answers, the
// exact path must agree.
TEST(SegmentIntersect, InlineAgreesWithExactPath) {
  bench::SplitMix64 rng{7};
  int hits = 0;
  for (int i = 0; i < 20000; ++i) {
    // Coarse grid coordinates make touching and collinear cases common.
    const auto coord = [&] { return i % 2 ? std::floor(rng.Uni() * 4) : rng.Uni(); };
    // Odd rounds draw whole numbers and even rounds keep fractions. On the grid both ends of a
    // segment can coincide, so single points get tested as well.
    const CVec2d a0(coord(), coord()), a1(coord(), coord()), b0(coord(), coord()), b1(coord(), coord());
    CSegmentContact fast, exact;
    const SegmentMeet m = IntersectSegments(a0, a1, b0, b1, kTol, fast);
    ASSERT_EQ(m, detail::IntersectSegmentsNear(a0, a1, b0, b1, kTol, exact)) << i;
    if (m == kSegmentsApart) continue;
    ++hits;
    EXPECT_LT(fast.point.Distance(exact.point), 1e-9) << i;
  }
  // Guards against an empty success: if nearly all pairs were apart, the comparison of the points
  // would hardly run.
  EXPECT_GT(hits, 2000);
}

// A negative tolerance is exact contact on both paths; a NaN one meets nothing.
TEST(SegmentIntersect, ToleranceOutOfRange) {
  CSegmentContact out;
  EXPECT_EQ(IntersectSegments({0, 0}, {2, 2}, {0, 2}, {2, 0}, -1, out), kSegmentsMeet);
  EXPECT_EQ(IntersectSegments({0, 0}, {2, 0}, {1, 0}, {1, 1}, -1, out), kSegmentsMeet);
  // The same segments meet in the table under 1e-6; with a negative tolerance the gap of 5e-7
  // keeps them apart.
  EXPECT_EQ(IntersectSegments({0, 0}, {1, 0}, {1 + 5e-7, -1}, {1 + 5e-7, 1}, -1, out), kSegmentsApart);
  EXPECT_EQ(IntersectSegments({0, 0}, {2, 2}, {0, 2}, {2, 0}, NAN, out), kSegmentsApart);
}
