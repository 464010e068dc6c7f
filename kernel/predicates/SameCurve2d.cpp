/*
 * Compares two curves by tests that each can only reject: kind, then ends, then a check chosen by
 * kind. Lines are settled by their ends, arcs by their carrier data, and other kinds by length and
 * sampled points.
 */
#include "kora/predicates/SameCurve2d.h"

#include <cmath>

#include "kora/curves/Arc2d.h"
#include "kora/predicates/Curve2dMindist.h"

namespace kora {

namespace {

bool near(const CVec2d& p, const CVec2d& q, double tolerance) {
  return p.SqDistance(q) <= tolerance * tolerance;
}

bool near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

// Two half circles from (1, 0) to (-1, 0) about the origin agree in centre, radius and length;
// only the sense tells them apart.
bool sameArc(const CArc2d& a, const CArc2d& b, double tolerance) {
  return a.ClockSign() == b.ClockSign() && near(a.Center(), b.Center(), tolerance) &&
         near(a.Radius(), b.Radius(), tolerance) && near(a.Range().Length(), b.Range().Length(), tolerance);
}

// Points of a at a quarter, half and three quarters of its range lie on b.
bool interiorOn(const CCurve2d& a, const CCurve2d& b, double tolerance) {
  CCurve2dMindist onB(&b, true);
  for (double f : {0.25, 0.5, 0.75}) {
    // Fractions are of a's parameter range: 2 to 6 gives 3, 4 and 5. b may be parametrised
    // differently, since only distance counts.
    onB.SetQueryPoint(a.GetPoint(a.StartT() + f * (a.EndT() - a.StartT())));
    // Negated so that a NaN distance also rejects.
    if (!(onB.GetDistance() <= tolerance)) return false;
  }
  return true;
}

}  // namespace

bool isSameCurve2d(const CCurve2d* a, const CCurve2d* b, double tolerance) {
  if (a == b) return a != nullptr;
  if (!a || !b || a->Type() != b->Type()) return false;
  if (!near(a->StartPoint(), b->StartPoint(), tolerance) || !near(a->EndPoint(), b->EndPoint(), tolerance))
    return false;
  if (a->Type() == CCurve2d::kLine) return true;
  const auto* arcA = dynamic_cast<const CArc2d*>(a);
  const auto* arcB = dynamic_cast<const CArc2d*>(b);
  if (arcA && arcB) return sameArc(*arcA, *arcB, tolerance);
  return near(a->Length(), b->Length(), tolerance) && interiorOn(*a, *b, tolerance);
}

}  // namespace kora
