/*
 * Checks the edge cases of boxes and of vector normalising. A default box is empty and invalid
 * until it is extended, adds nothing to another box and intersects nothing. Validity tolerates a
 * tiny inversion but no NaN, and Normalize returns the old length, or 0 when it cannot scale.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kora/values/Box2.h"
#include "kora/values/Box3.h"
#include "kora/values/Vec2.h"

using namespace kora;

TEST(Box, ValidityAllowsTheFloorAndRefusesNaN) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    CBox2d box;
    // The tolerated inversion lies between the two cases: 1e-13 passes and 1e-11 fails.
    bool valid;
  } cases[] = {
      {CBox2d(0, 0, 1, 1), true},
      {CBox2d(0, 0, 0, 0), true},               // a point
      {CBox2d(1, 0, 1 - 1e-13, 1), true},       // inverted by less than the floor
      {CBox2d(1, 0, 1 - 1e-11, 1), false},
      {CBox2d(0, nan, 1, 1), false},
      {CBox2d(), false},                        // empty until extended
  };
  for (const Case& c : cases) EXPECT_EQ(c.box.IsValid(), c.valid);
  EXPECT_FALSE(CBox3d(0, 0, nan, 1, 1, 1).IsValid());
  EXPECT_TRUE(CBox3d(0, 0, 0, 1, 1, 1).IsValid());
}

TEST(Box, ExtendAndIntersect) {
  CBox2d b;
  b.Extend(CVec2d(1, 2));
  EXPECT_TRUE(b.IsValid());
  b.Extend(CVec2d(-1, 5));
  EXPECT_EQ(b, CBox2d(-1, 2, 1, 5));
  b.Extend(CBox2d());  // an empty box adds nothing
  EXPECT_EQ(b, CBox2d(-1, 2, 1, 5));

  EXPECT_TRUE(b.Intersects(CBox2d(1, 5, 2, 6)));  // touching corners count
  EXPECT_FALSE(b.Intersects(CBox2d(1.1, 5, 2, 6)));
  // The gap in x is 1.1 - 1 = 0.1, which the tolerance of 0.2 bridges.
  EXPECT_TRUE(b.Intersects(CBox2d(1.1, 5, 2, 6), 0.2));
  EXPECT_FALSE(b.Intersects(CBox2d()));
}

TEST(Vec, NormalizeLeavesDegenerateVectorsAlone) {
  CVec2d zero(0, 0);
  EXPECT_EQ(zero.Normalize(), 0);
  EXPECT_EQ(zero, CVec2d(0, 0));
  CVec2d inf(std::numeric_limits<double>::infinity(), 1);
  EXPECT_EQ(inf.Normalize(), 0);
  CVec2d v(3, 4);
  EXPECT_DOUBLE_EQ(v.Normalize(), 5);
  EXPECT_DOUBLE_EQ(v.Length(), 1);
  EXPECT_DOUBLE_EQ(CVec2d(1, 0).Cross(CVec2d(0, 1)), 1);  // positive to the left
}
