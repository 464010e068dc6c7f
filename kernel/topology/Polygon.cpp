/*
 * Keeps an ordered list of reference-held loops, edits it and measures the region they bound.
 * Additions all pass through InsertLoop and removals through DeleteLoop by index, so a fresh stamp
 * is taken in those two places whenever the list changes. Move and Rotate only build a matrix for
 * Transform, which tries it on clones before touching the real loops. Area and Barycentre add
 * signed loop figures, so a clockwise hole subtracts itself.
 */
#include "kora/topology/Polygon.h"

#include <cmath>

#include "kora/topology/detail/AreaMoment.h"

namespace kora {

CPolygon::CPolygon(const CPolygon& other) : CGeometry(other) {
  for (const auto& loop : other.m_loops) AddLoop(loop, true);
}

bool CPolygon::Transform(const CMatrix4<double>& m) {
  std::vector<CRefPtr<CLoop>> images;
  images.reserve(m_loops.size());
  for (const auto& loop : m_loops) {
    CRefPtr<CLoop> image(loop->Clone());
    // A failure here discards only clones; no loop of the polygon has been touched yet.
    if (!image->Transform(m)) return false;
    images.push_back(image);
  }
  // Keep the loops and coedges (callers hold them); take the new curves.
  const bool reflection = m.LinearDeterminant() < 0;
  for (size_t i = 0; i < m_loops.size(); ++i) {
    CLoop& loop = *m_loops[i];
    // Curve k of the image pairs with coedge k of the loop, so the reversal has to wait until
    // every curve is handed over.
    for (int k = 0; k < loop.CoedgeCount(); ++k) loop.GetCoedge(k)->SetCurve(images[i]->GetCurve(k));
    if (reflection) loop.Reverse();
  }
  return true;
}

bool CPolygon::Move(const CVec2d& d) { return Transform(CMatrix4<double>::Translation({d.x, d.y, 0})); }

bool CPolygon::Rotate(const CVec2d& centre, double angle) {
  return Transform(CMatrix4<double>::Rotation({0, 0, 1}, {centre.x, centre.y, 0}, angle));
}

CLoop* CPolygon::NewLoop() { return AddLoop(new CLoop); }

CLoop* CPolygon::AddLoop(CLoop* loop, bool clone) { return InsertLoop(LoopCount(), loop, clone); }

CLoop* CPolygon::InsertLoop(int index, CLoop* loop, bool clone) {
  // An index equal to LoopCount() appends. On refusal nothing is cloned or referenced, so the
  // caller still has to deal with the loop it passed.
  if (!loop || index < 0 || index > LoopCount()) return nullptr;
  CLoop* stored = clone ? loop->Clone() : loop;
  m_loops.insert(m_loops.begin() + index, CRefPtr<CLoop>(stored));
  m_stamp = NewStamp();
  return stored;
}

bool CPolygon::DeleteLoop(int index) {
  if (index < 0 || index >= LoopCount()) return false;
  m_loops.erase(m_loops.begin() + index);
  m_stamp = NewStamp();
  return true;
}

// Matches by identity, not shape, and removes only the first entry if the same loop is held twice.
bool CPolygon::DeleteLoop(CLoop* loop) {
  for (int i = 0; i < LoopCount(); ++i)
    if (m_loops[i].get() == loop) return DeleteLoop(i);
  return false;
}

void CPolygon::Touch() {
  m_stamp = NewStamp();
  for (auto& loop : m_loops) loop->Touch();
}

int CPolygon::MergeCoedges() {
  int joins = 0;
  for (const auto& loop : m_loops) joins += loop->MergeCoedges();
  return joins;
}

double CPolygon::Area() const {
  double sum = 0;
  for (const auto& loop : m_loops) sum += loop->Area();
  return sum;
}

CBox2d CPolygon::Box() const {
  CBox2d box;
  for (const auto& loop : m_loops) box.Extend(loop->Box());
  return box;
}

bool CPolygon::IsEmpty() const {
  for (const auto& loop : m_loops)
    if (loop->CoedgeCount() > 0) return false;
  return true;
}

bool CPolygon::Barycentre(CVec2d& centre) const {
  if (IsEmpty()) return false;
  const CVec2d origin = m_loops.front()->CoedgeCount() > 0 ? m_loops.front()->StartPoint() : Box().Center();
  CAreaMoment sum;
  for (const auto& loop : m_loops) {
    if (loop->CoedgeCount() == 0) continue;
    // Each loop about its own start keeps its terms small; shifting a
    // closed loop's moment to another origin is exact.
    const CVec2d start = loop->StartPoint();
    const CAreaMoment t = ChainAreaMoment(*loop, start);
    sum.area += t.area;
    // Moves the moment from the loop's start to the common origin. A 10 by 10 square from (0, 0)
    // gives area 100 and moment (500, 500); a clockwise 2 by 2 hole starting at (1, 1) gives -4
    // and (-4, -4), shifted by another (-4, -4). The sums 96 and (492, 492) put the centre at
    // (5.125, 5.125).
    sum.moment += t.moment + (start - origin) * t.area;
  }
  // The negated comparison rejects NaN as well as zero; the second test rejects infinity.
  if (!(std::fabs(sum.area) > 0) || !std::isfinite(sum.area)) return false;
  const CVec2d c = origin + sum.moment / sum.area;
  if (!c.IsFinite()) return false;
  centre = c;
  return true;
}

}  // namespace kora
