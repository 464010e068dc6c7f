/*
 * Keeps an ordered chain of coedges together with the back links that tell each coedge its chain
 * and index. Insertions go through Adopt, which sets the owner, renumbers and renews the stamp;
 * DeleteCoedge undoes those links. Whether the chain is closed or connected is worked out from the
 * curves' end points on each call, not stored.
 */
#include "kora/topology/CoedgeList.h"

#include <algorithm>
#include <cmath>

#include "kora/curves/Line2d.h"
#include "kora/topology/detail/AreaMoment.h"
#include "kora/values/Tolerance.h"

namespace kora {

namespace {
bool Meet(const CVec2d& a, const CVec2d& b) { return a.SqDistance(b) <= g_DistEpsilon * g_DistEpsilon; }

// The curve running over a and then b when b continues a's carrier in a's
// sense; null otherwise.
CCurve2d* Joined(const CCurve2d* a, const CCurve2d* b) {
  if (!a || !b || a->Type() != b->Type() || a->Type() == CCurve2d::kNurbs || !a->IsValid() || !b->IsValid() ||
      !Meet(a->EndPoint(), b->StartPoint()))
    return nullptr;
  // Lengthens a's range by b's span: ranges 0 to 2 and 5 to 8 give 0 to 5. This fits only when
  // both curves run at the same parameter speed, which the comparisons below test.
  const double span = b->Range().Length();
  CRefPtr<CCurve2d> joined(a->Clone());
  if (!joined->SetRange({a->StartT(), a->EndT() + span})) return nullptr;
  // The end alone does not settle it, since arcs of different radius can share both ends; so the
  // middle of the added stretch is compared as well.
  if (!Meet(joined->EndPoint(), b->EndPoint()) ||
      !Meet(joined->GetPoint(a->EndT() + 0.5 * span), b->GetPoint(b->Range().Middle())))
    return nullptr;
  // A line gets the exact end points.
  if (auto* line = dynamic_cast<CLine2d*>(joined.get())) line->Set(a->StartPoint(), b->EndPoint());
  return joined.release();
}
}  // namespace

CCoedgeList::CCoedgeList(const CVec2d* points, int count, bool closed) {
  if (!points || count < 2) return;
  for (int i = 0; i + 1 < count; ++i) AddCurve(new CLine2d(points[i], points[i + 1]));
  // Four corners give three lines and a fourth that closes them. When the last point already
  // repeats the first, no line is added, as it would have next to no length.
  if (closed && !Meet(points[count - 1], points[0])) AddCurve(new CLine2d(points[count - 1], points[0]));
}

CCoedgeList::CCoedgeList(const std::vector<CVec2d>& points, bool closed)
    : CCoedgeList(points.data(), static_cast<int>(points.size()), closed) {}

CCoedgeList::CCoedgeList(const CCoedgeList& other) : CGeometry(other) { AddCoedgeList(other); }

CCoedgeList::~CCoedgeList() {
  // Coedges held elsewhere outlive the chain: they must not point back to it.
  for (auto& c : m_coedges) c->m_owner = nullptr;
}

void CCoedgeList::Renumber(int from) {
  for (int i = std::max(from, 0); i < CoedgeCount(); ++i) m_coedges[i]->m_index = i;
}

// Callers have checked that index lies in 0 to CoedgeCount() and that coedge has no owner; neither
// is tested here. The insertion shifts the later coedges, so their indices are wrong until
// Renumber has run.
void CCoedgeList::Adopt(int index, CCoedge* coedge) {
  coedge->m_owner = this;
  m_coedges.insert(m_coedges.begin() + index, CRefPtr<CCoedge>(coedge));
  Renumber(index);
  Touch();
}

CCoedge* CCoedgeList::GetCoedge(int index) const {
  return index >= 0 && index < CoedgeCount() ? m_coedges[index].get() : nullptr;
}

CCurve2d* CCoedgeList::GetCurve(int index) const {
  const CCoedge* c = GetCoedge(index);
  return c ? c->GetCurve() : nullptr;
}

void CCoedgeList::GetCurves(std::vector<CCurve2d*>& curves) const {
  for (const auto& c : m_coedges) curves.push_back(c->GetCurve());
}

int CCoedgeList::IndexOf(const CCoedge* coedge) const {
  // Reads the coedge's own back link instead of searching, which is right only while each shift of
  // the list is followed by Renumber.
  return coedge && coedge->m_owner == this ? coedge->m_index : -1;
}

void CCoedgeList::Reserve(int count) {
  if (count > 0) m_coedges.reserve(static_cast<std::size_t>(count));
}

CCoedge* CCoedgeList::NewCoedge(CCurve2d* curve) {
  CCoedge* c = new CCoedge(curve);
  Adopt(CoedgeCount(), c);
  return c;
}

CCoedge* CCoedgeList::AddCurve(CCurve2d* curve, bool clone) { return InsertCurve(CoedgeCount(), curve, clone); }

CCoedge* CCoedgeList::InsertCurve(int index, CCurve2d* curve, bool clone) {
  if (!curve || index < 0 || index > CoedgeCount()) return nullptr;
  CCoedge* c = new CCoedge(clone ? curve->Clone() : curve);
  Adopt(index, c);
  return c;
}

CCoedge* CCoedgeList::InsertCoedge(int index, CCoedge* coedge) {
  if (!coedge || index < 0 || index > CoedgeCount()) return nullptr;
  // A coedge has room for one owner and one index, so it cannot stand in two chains or twice in
  // one.
  CCoedge* c = coedge->m_owner ? new CCoedge(*coedge) : coedge;
  Adopt(index, c);
  return c;
}

bool CCoedgeList::DeleteCoedge(int index) {
  if (index < 0 || index >= CoedgeCount()) return false;
  // Unlinked before the erase, which drops the chain's reference and may destroy the coedge.
  m_coedges[index]->m_owner = nullptr;
  m_coedges[index]->m_index = -1;
  m_coedges.erase(m_coedges.begin() + index);
  Renumber(index);
  Touch();
  return true;
}

bool CCoedgeList::DeleteCoedge(CCoedge* coedge) { return DeleteCoedge(IndexOf(coedge)); }

void CCoedgeList::AddCoedgeList(const CCoedgeList& other) {
  // A chain appended to itself must not see its own growth.
  const int n = other.CoedgeCount();
  m_coedges.reserve(m_coedges.size() + n);
  for (int i = 0; i < n; ++i) {
    CCurve2d* c = other.GetCurve(i);
    // A coedge without a curve is carried over too, so that the copies keep the order and spacing
    // of the originals.
    NewCoedge(c ? c->Clone() : nullptr);
  }
}

// After a join i stays on the grown curve, which is then tried against its new neighbour, so a run
// of pieces collapses into one coedge. The count test keeps a last remaining closed curve from
// being joined to itself.
int CCoedgeList::MergeCoedges() {
  int joins = 0;
  int i = 0;
  while (CoedgeCount() > 1 && i < CoedgeCount()) {
    const bool seam = i == CoedgeCount() - 1;
    if (seam && !IsClosed()) break;
    const int next = seam ? 0 : i + 1;
    CCurve2d* joined = Joined(GetCurve(i), GetCurve(next));
    if (!joined) {
      ++i;
      continue;
    }
    m_coedges[i]->SetCurve(joined);
    DeleteCoedge(next);
    // Deleting coedge 0 moves the kept one down: of 4 coedges, the one at 3 now stands at 2. The
    // chain then starts at the former coedge 1.
    if (seam) i = CoedgeCount() - 1;
    ++joins;
  }
  return joins;
}

CVec2d CCoedgeList::StartPoint() const {
  const CCurve2d* c = GetCurve(0);
  return c ? c->StartPoint() : CVec2d();
}

CVec2d CCoedgeList::EndPoint() const {
  const CCurve2d* c = GetCurve(CoedgeCount() - 1);
  return c ? c->EndPoint() : CVec2d();
}

bool CCoedgeList::IsClosed() const {
  const CCurve2d* first = GetCurve(0);
  const CCurve2d* last = GetCurve(CoedgeCount() - 1);
  return first && last && Meet(last->EndPoint(), first->StartPoint());
}

bool CCoedgeList::IsConnected() const {
  for (int i = 0; i < CoedgeCount(); ++i) {
    const CCurve2d* c = GetCurve(i);
    if (!c) return false;
    // The previous curve is not null here, as the pass before would have returned.
    if (i > 0 && !Meet(GetCurve(i - 1)->EndPoint(), c->StartPoint())) return false;
  }
  return true;
}

double CCoedgeList::Area() const {
  if (m_coedges.empty()) return 0;
  return ChainArea(*this, StartPoint());
}

int CCoedgeList::ClockSign() const {
  const double a = Area();
  // Negated so that a NaN area, which fails the comparison, also gives 0.
  if (!(std::fabs(a) > g_DistEpsilon * g_DistEpsilon)) return 0;
  return a > 0 ? 1 : -1;
}

double CCoedgeList::Length() const {
  double sum = 0;
  for (const auto& c : m_coedges)
    if (c->GetCurve()) sum += c->GetCurve()->Length();
  return sum;
}

CBox2d CCoedgeList::Box() const {
  CBox2d box;
  for (const auto& c : m_coedges)
    if (c->GetCurve()) box.Extend(c->GetCurve()->Box());
  return box;
}

void CCoedgeList::Reverse() {
  std::reverse(m_coedges.begin(), m_coedges.end());
  Renumber(0);
  for (auto& coedge : m_coedges) {
    CCurve2d* c = coedge->GetCurve();
    if (!c) continue;
    // One reference is the coedge's own. If two coedges here share a curve held nowhere else, the
    // first takes a clone and leaves the second as sole holder, so each is reversed once.
    if (c->RefCount() > 1) {
      c = c->Clone();
      coedge->SetCurve(c);
    }
    c->Reverse();
  }
  Touch();
}

// Works in two passes: all images are made before any coedge is changed, so a refused matrix
// leaves the chain whole. SetCurve then renews the stamp.
bool CCoedgeList::Transform(const CMatrix4<double>& m) {
  std::vector<CRefPtr<CCurve2d>> images;
  images.reserve(m_coedges.size());
  for (const auto& coedge : m_coedges) {
    const CCurve2d* c = coedge->GetCurve();
    CRefPtr<CCurve2d> image = c ? c->Clone() : nullptr;
    if (image && !image->Transform(m)) return false;
    images.push_back(image);
  }
  for (size_t i = 0; i < images.size(); ++i) m_coedges[i]->SetCurve(images[i]);
  return true;
}

bool CCoedgeList::Translate(const CVec2d& d) { return Transform(CMatrix4<double>::Translation({d.x, d.y, 0})); }

}  // namespace kora
