#include "kora/predicates/Orientation.h"

#include <utility>

namespace kora {

namespace {

// Error-free transformations: x + y equals the exact sum, or product, of a
// and b.
void TwoSum(double a, double b, double& x, double& y) {
  x = a + b;
  const double bv = x - a, av = x - bv;
  y = (a - av) + (b - bv);
}

void TwoProduct(double a, double b, double& x, double& y) {
  x = a * b;
  y = std::fma(a, b, -x);
}

// Adds b to the expansion e (non-overlapping terms of increasing magnitude),
// which grows by one term.
void Grow(double* e, int& n, double b) {
  double q = b;
  for (int i = 0; i < n; ++i) TwoSum(q, e[i], q, e[i]);
  e[n++] = q;
}

// Adds sign·u·v to the expansion e exactly, as two terms.
void GrowProduct(double* e, int& n, double u, double v, double sign) {
  double x, y;
  TwoProduct(u, v, x, y);
  Grow(e, n, sign * x);
  Grow(e, n, sign * y);
}

// The sign of an expansion: its largest non-zero term outweighs all the
// others together. Terms too large for their products have no exact sign.
int SignOf(const double* e, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(e[i])) return 0;
  for (int i = n - 1; i >= 0; --i) {
    if (e[i] > 0) return 1;
    if (e[i] < 0) return -1;
  }
  return 0;
}

}  // namespace

int ExactOrientation(const CVec2d& a, const CVec2d& b, const CVec2d& c) {
  // det = (b.x − a.x)(c.y − a.y) − (b.y − a.y)(c.x − a.x), each difference
  // split into its rounded value and its error, each product of the parts
  // into two terms: sixteen terms whose sum is exact.
  double d[4][2];
  TwoSum(b.x, -a.x, d[0][0], d[0][1]);
  TwoSum(c.y, -a.y, d[1][0], d[1][1]);
  TwoSum(b.y, -a.y, d[2][0], d[2][1]);
  TwoSum(c.x, -a.x, d[3][0], d[3][1]);
  double e[16];
  int n = 0;
  for (int pair = 0; pair < 2; ++pair) {
    const double sign = pair == 0 ? 1 : -1;
    const double* u = d[2 * pair];
    const double* v = d[2 * pair + 1];
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) GrowProduct(e, n, u[i], v[j], sign);
  }
  return SignOf(e, n);
}

int ExactCircleSide(const CVec2d& p, const CVec2d& centre, double radius) {
  // Each difference is d0 + d1 exactly, so its square is d0² + 2·d0·d1 + d1²:
  // with −radius², fourteen terms whose sum is exact.
  double e[14];
  int n = 0;
  for (const auto& [q, c] : {std::pair<double, double>{p.x, centre.x}, {p.y, centre.y}}) {
    double d0, d1;
    TwoSum(q, -c, d0, d1);
    GrowProduct(e, n, d0, d0, 1);
    GrowProduct(e, n, 2 * d0, d1, 1);
    GrowProduct(e, n, d1, d1, 1);
  }
  GrowProduct(e, n, radius, radius, -1);
  return SignOf(e, n);
}

}  // namespace kora
