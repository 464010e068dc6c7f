#pragma once
// The boxes added to a box tree since its search tree was made, on a grid.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "index/BoxTreeRules.h"

namespace tova {
namespace boxtree {

// A reference to a node for the links of the search order: a search slot, a
// recent entry (kRecentTag set), or none.
constexpr std::uint32_t kRecentTag = std::uint32_t(1) << 31;
constexpr std::uint32_t kNoRef = ~std::uint32_t(0);

// Where a node added since the search tree was made goes in the answers.
// The search tree's hits come in slot order, so a recent node goes out
// before the hit in slot key, the first node after it in the walk order that
// the search tree holds. Recent nodes with the same key come in the order of
// the walk: the one whose nearest ancestor in the search tree (holder) comes
// later goes first (it lies in an earlier child subtree of the other's
// holder); below one holder, the child numbers from the holder down (path:
// one digit per level, child number + 1, from the highest bits, so that a
// node comes before the nodes below it) decide. startLink and endLink are
// the node's links as the search tree keeps them for its entries.
struct RecentPlace {
  std::uint32_t key, holder;
  std::uint64_t path;
  std::uint32_t startLink, endLink;
};

inline bool comesBefore(const RecentPlace& a, const RecentPlace& b) {
  if (a.key != b.key) return a.key < b.key;
  if (a.holder != b.holder) return a.holder > b.holder;
  return a.path < b.path;
}

// The recent nodes of a box tree, each on the cells of a grid over the
// search tree's bounds that its float bounds cover (a box on many cells goes
// on a list of its own), so that a query reads the few cells it covers.
template <class Node, class Traits>
class RecentBoxes {
 public:
  using Box = typename Traits::Box;
  static constexpr int kAxes = Traits::kAxes;
  // Bits per path digit: child numbers + 1 fit.
  static constexpr int kDigitBits = Traits::kChildCount <= 7 ? 3 : 4;
  static constexpr int kMostDigits = 64 / kDigitBits;

  // Empties the set for a search tree of count boxes within low .. high:
  // about 16 of them per cell. Takes no memory before the first add.
  void reset(const float* low, const float* high, int count) {
    clear();
    const double cells = std::max(1.0, count / 16.0);
    const int perAxis = static_cast<int>(std::min(1024.0, std::max(1.0, std::floor(std::pow(cells, 1.0 / kAxes)))));
    for (int k = 0; k < kAxes; ++k) {
      const bool spread = std::isfinite(low[k]) && std::isfinite(high[k]) && low[k] < high[k];
      m_cells[k] = spread ? perAxis : 1;
      m_low[k] = spread ? low[k] : 0.0;
      m_scale[k] = spread ? perAxis / (static_cast<double>(high[k]) - low[k]) : 0.0;
    }
  }

  void clear() {
    std::vector<Entry>().swap(m_entries);
    std::vector<std::uint32_t>().swap(m_heads);
    std::vector<Link>().swap(m_links);
    std::vector<std::uint32_t>().swap(m_oversized);
  }

  std::uint32_t size() const { return static_cast<std::uint32_t>(m_entries.size()); }
  const RecentPlace& place(std::uint32_t entry) const { return m_entries[entry].place; }
  const Node& node(std::uint32_t entry) const { return *m_entries[entry].node; }

  // Enters node (its box reportable or not: links may refer to it) and
  // returns its entry. After a std::bad_alloc the set is to be cleared.
  std::uint32_t add(const Node* node, const RecentPlace& place) {
    if (m_heads.empty()) m_heads.assign(cellCount(), kNoRef);
    const auto entry = static_cast<std::uint32_t>(m_entries.size());
    Entry e{{}, {}, node, place};
    const bool reportable = Traits::reportable(node->box);
    int first[kAxes], last[kAxes];
    long long covered = 1;
    for (int k = 0; k < kAxes; ++k) {
      e.low[k] = reportable ? floatBelow(node->box.min[k]) : std::numeric_limits<float>::infinity();
      e.high[k] = reportable ? floatAbove(node->box.max[k]) : -std::numeric_limits<float>::infinity();
      first[k] = cellOf(e.low[k], k);
      last[k] = cellOf(e.high[k], k);
      covered *= last[k] - first[k] + 1;
    }
    if (reportable && covered > kMostCellsPerBox) m_oversized.push_back(entry);
    m_entries.push_back(e);
    if (!reportable || covered > kMostCellsPerBox) return entry;
    int at[kAxes];
    std::copy(first, first + kAxes, at);
    for (;;) {
      const std::size_t cell = cellIndex(at);
      m_links.push_back(Link{entry, m_heads[cell]});
      m_heads[cell] = static_cast<std::uint32_t>(m_links.size() - 1);
      if (!nextCell(at, first, last)) return entry;
    }
  }

  // Appends to hits the entries of the live boxes meeting query (thresholds
  // t from Traits::searchThresholds), in the order of the answers; returns
  // the cells and entries read.
  std::int64_t collect(const Box& query, bool reportTouching, const Thresholds<kAxes>& t,
                       std::vector<std::uint32_t>& hits) const {
    const std::size_t from = hits.size();
    std::int64_t read = 0;
    const auto consider = [&](std::uint32_t entry) {
      ++read;
      const Entry& e = m_entries[entry];
      for (int k = 0; k < kAxes; ++k)
        if (!(e.low[k] < t.startPossible[k] && e.high[k] > t.endPossible[k])) return;
      const Node& n = *e.node;
      if (n.deleted || !startHolds<Traits>(query, n.box) || !endHolds<Traits>(query, n.box)) return;
      if (Traits::kHasTouchingTest && !reportTouching && Traits::touches(query, n.box)) return;
      hits.push_back(entry);
    };
    for (std::uint32_t entry : m_oversized) consider(entry);
    if (!m_heads.empty()) {
      // An entry goes out from the first cell, on every axis, that both it
      // and the query cover.
      int first[kAxes], last[kAxes];
      for (int k = 0; k < kAxes; ++k) {
        first[k] = cellOf(t.endPossible[k], k);
        last[k] = cellOf(t.startPossible[k], k);
      }
      int at[kAxes];
      std::copy(first, first + kAxes, at);
      do {
        ++read;
        for (std::uint32_t link = m_heads[cellIndex(at)]; link != kNoRef; link = m_links[link].next) {
          const std::uint32_t entry = m_links[link].entry;
          if (!firstSharedCell(m_entries[entry], at, first)) continue;
          consider(entry);
        }
      } while (nextCell(at, first, last));
    }
    // Few at a time: an insertion sort.
    for (std::size_t i = from + 1; i < hits.size(); ++i)
      for (std::size_t j = i; j > from && comesBefore(place(hits[j]), place(hits[j - 1])); --j)
        std::swap(hits[j], hits[j - 1]);
    return read;
  }

 private:
  static constexpr long long kMostCellsPerBox = 64;

  struct Entry {
    float low[kAxes], high[kAxes];
    const Node* node;
    RecentPlace place;
  };
  struct Link {
    std::uint32_t entry, next;
  };

  std::size_t cellCount() const {
    std::size_t n = 1;
    for (int k = 0; k < kAxes; ++k) n *= static_cast<std::size_t>(m_cells[k]);
    return n;
  }
  // Values outside the grid (and NaN) go to its edge cells.
  int cellOf(float v, int k) const {
    const double at = (v - m_low[k]) * m_scale[k];
    if (!(at > 0)) return 0;
    if (at >= m_cells[k]) return m_cells[k] - 1;
    return static_cast<int>(at);
  }
  std::size_t cellIndex(const int* at) const {
    std::size_t index = 0;
    for (int k = kAxes - 1; k >= 0; --k) index = index * static_cast<std::size_t>(m_cells[k]) + at[k];
    return index;
  }
  static bool nextCell(int* at, const int* first, const int* last) {
    for (int k = 0; k < kAxes; ++k) {
      if (at[k] < last[k]) {
        ++at[k];
        return true;
      }
      at[k] = first[k];
    }
    return false;
  }
  bool firstSharedCell(const Entry& e, const int* at, const int* first) const {
    for (int k = 0; k < kAxes; ++k)
      if (at[k] != std::max(first[k], cellOf(e.low[k], k))) return false;
    return true;
  }

  int m_cells[kAxes] = {};
  double m_low[kAxes] = {}, m_scale[kAxes] = {};
  std::vector<Entry> m_entries;
  std::vector<std::uint32_t> m_heads;  // per cell, its last link
  std::vector<Link> m_links;
  std::vector<std::uint32_t> m_oversized;
};

}  // namespace boxtree
}  // namespace tova
