#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kora/values/Vec2.h"
#include "kora/values/Vec3.h"

namespace kora::testing {

// Coordinate by coordinate, so that a failure names the coordinate that is off.
inline void ExpectSamePoint(const CVec2d& a, const CVec2d& b, double tol = 1e-9) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}

inline void ExpectSamePoint(const CVec3d& a, const CVec3d& b, double tol = 1e-9) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// The same points in the same order; name tells the case.
inline void ExpectPoints(const std::vector<CVec2d>& got, const std::vector<CVec2d>& want, const std::string& name,
                         double tol = 1e-7) {
  ASSERT_EQ(got.size(), want.size()) << name;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, tol) << name << " point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, tol) << name << " point " << i;
  }
}

}  // namespace kora::testing
