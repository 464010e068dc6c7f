/*
 * Chooses angle and distance tolerances for meshing a body or polygon from entries keyed by
 * element type and detail level. The static functions share one instance, which initialize() must
 * create first; until then a lookup leaves its parameter untouched. A lookup finds the entry for
 * the type, then uses the bounding box size to pick one of its distances. Changing the level takes
 * two steps, setLevel() and confirmLevel(), and lookups keep the old level in between.
 */
#include "tova/TovaMeshParamManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "display/MeshParamKey.h"
#include "kora/body/Body.h"
#include "kora/body/MeshParameter.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Pi.h"

using kora::CMeshParameter;

TovaMeshParamManager* TovaMeshParamManager::m_pManager = nullptr;

namespace {

using kora::kPi;
constexpr long long kDefaultType = -1;

// A box side as a whole number: NaN and negatives give 0, and sides beyond
// a quarter of int's range stay there, so that two of them still add up.
long long truncatedSide(double side) {
  constexpr double kMaxSide = INT_MAX / 4;
  if (!(side > 0)) return 0;
  // The limit is tested before the cast because converting an infinite or out-of-range double to
  // an integer is undefined.
  return side >= kMaxSide ? static_cast<long long>(kMaxSide) : static_cast<long long>(side);
}

}  // namespace

TovaMeshParamManager::TovaMeshParamManager()
    : m_defaults{kPi / 17, {{-1, 50.0}}, kPi / 9, {{-1, 50.0}}} {}

TovaMeshParamManager::~TovaMeshParamManager() = default;

// A second call starts over: the levels and the callback live in the old instance and go with it.
void TovaMeshParamManager::initialize(CDatabase* db) {
  finalize();
  m_pManager = new TovaMeshParamManager();
  m_pManager->readTable(db);
}

void TovaMeshParamManager::finalize() {
  delete m_pManager;
  m_pManager = nullptr;
}

int TovaMeshParamManager::getLevel() { return m_pManager ? m_pManager->m_level : 1; }

void TovaMeshParamManager::setLevel(int level) {
  if (!m_pManager) return;
  level = std::clamp(level, tova::detail::kMinMeshLevel, tova::detail::kMaxMeshLevel);
  // Compared with the confirmed level, so returning to it clears the flag: from level 2,
  // setLevel(3) raises it and a following setLevel(2) lowers it, if both are within the limits.
  m_pManager->m_changed = level != m_pManager->m_level;
  m_pManager->m_pendingLevel = level;
}

void TovaMeshParamManager::confirmLevel(bool accept) {
  if (!m_pManager) return;
  TovaMeshParamManager& m = *m_pManager;
  m.m_changed = false;
  if (!accept) {
    m.m_pendingLevel = m.m_level;
    return;
  }
  // The level is in place before the callback runs, so getLevel() called from there returns the
  // new value.
  m.m_level = m.m_pendingLevel;
  if (m.m_confirmFunc) m.m_confirmFunc(m.m_level);
}

bool TovaMeshParamManager::levelChanged() { return m_pManager && m_pManager->m_changed; }

void TovaMeshParamManager::setConfirmFunc(std::function<void(const int&)> func) {
  if (m_pManager) m_pManager->m_confirmFunc = std::move(func);
}

void TovaMeshParamManager::getMeshParameter(CMeshParameter& param, const kora::CPolygon* polygon,
                                            long long elementType) {
  if (m_pManager && polygon) m_pManager->lookUp(param, polygon->Box(), elementType);
}

void TovaMeshParamManager::getMeshParameter(CMeshParameter& param, const kora::CBody* body, long long elementType) {
  if (m_pManager && body) m_pManager->lookUp(param, body->Box(), elementType);
}

// Null tells lookUp() to use the built-in defaults. A type that meshParamKey() rejects can still
// get the default type's entry.
const TovaMeshParamManager::Entry* TovaMeshParamManager::findEntry(long long elementType) const {
  long long key = 0;
  if (tova::detail::meshParamKey(elementType, m_level, key)) {
    const auto found = m_index.find(key);
    if (found != m_index.end()) return found->second;
  }
  if (elementType == kDefaultType || !tova::detail::meshParamKey(kDefaultType, m_level, key)) return nullptr;
  const auto found = m_index.find(key);
  return found != m_index.end() ? found->second : nullptr;
}

template <class Box>
void TovaMeshParamManager::lookUp(CMeshParameter& param, const Box& box, long long elementType) const {
  const bool plan = is2DCase(box);
  const Entry* entry = findEntry(elementType);
  const std::map<int, double>& fallback = plan ? m_defaults.distances2D : m_defaults.distances3D;
  if (!entry) {
    param.SetAngleTolerance(plan ? m_defaults.angle2D : m_defaults.angle3D);
    param.SetDistanceTolerance(fallback.begin()->second);
    return;
  }
  param.SetAngleTolerance(plan ? entry->angle2D : entry->angle3D);
  const std::map<int, double>& distances = plan ? entry->distances2D : entry->distances3D;
  // An entry without distances still supplies its angle; just the distance comes from the
  // defaults.
  if (distances.empty()) {
    param.SetDistanceTolerance(fallback.begin()->second);
  } else if (distances.size() == 1 || !box.IsValid()) {
    param.SetDistanceTolerance(distances.begin()->second);
  } else {
    // The largest threshold the magnitude reaches; below them all, the smallest.
    const long long magnitude = getMagnitude(box, elementType);
    // With thresholds 0, 100 and 500, magnitude 250 finds 500 and steps back to 100; exactly 100
    // also ends at 100.
    auto above = distances.upper_bound(static_cast<int>(std::min<long long>(magnitude, INT_MAX)));
    if (above != distances.begin()) --above;
    param.SetDistanceTolerance(above->second);
  }
}

long long TovaMeshParamManager::getMagnitude(const kora::CBox2d& box, const long long& type) const {
  (void)type;
  return (truncatedSide(box.Width()) + truncatedSide(box.Height())) >> 2;
}

// Sides of 4000, 300 and 200 give (200 + 300) >> 2 = 125, so a long thin body is judged by its
// cross-section. For types in m_removeMinTypes the smallest side is dropped instead: (300 + 4000)
// >> 2 = 1075.
long long TovaMeshParamManager::getMagnitude(const kora::CBox3d& box, const long long& type) const {
  const kora::CVec3d size = box.Size();
  long long sides[3] = {truncatedSide(size.x), truncatedSide(size.y), truncatedSide(size.z)};
  std::sort(sides, sides + 3);
  const bool dropSmallest = m_removeMinTypes.count(type) != 0;
  return (dropSmallest ? sides[1] + sides[2] : sides[0] + sides[1]) >> 2;
}
