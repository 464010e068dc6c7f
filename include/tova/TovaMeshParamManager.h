#pragma once
// The display quality level and the mesh tolerances it gives each element,
// read once from the project database's "MeshParams" table.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "kora/values/Box2.h"
#include "kora/values/Box3.h"
#include "tova/Export.h"

class CDatabase;

namespace kora {
class CBody;
class CMeshParameter;
class CPolygon;
}  // namespace kora

// A process-wide singleton: it exists from initialize to finalize, and every
// member acts on it. Without it the getters give their neutral values and
// everything else does nothing.
//
// Element types are 64-bit integers; the table's tokens "Default" and "CAD"
// stand for −1 and −2. Levels run from 1 (coarsest) to 9.
//
// Not guarded: initialize, the level calls and finalize belong to one
// thread. The lookups only read, so once initialize has returned any number
// of threads may ask them at the same time, as long as nobody changes the
// level meanwhile.
class TOVA_API TovaMeshParamManager {
 public:
  static TovaMeshParamManager* m_pManager;

  // Replaces any manager by a new one holding the rules of db's "MeshParams"
  // table. A null database, a missing table or a missing "ElementTypeIDs" or
  // "MeshLevel" column leave the built-in defaults.
  static void initialize(CDatabase* db);
  static void finalize();

  // The current level; 1 without a manager.
  static int getLevel();
  // Records a pending level, clamped to 1 … 9, until confirmLevel.
  static void setLevel(int level);
  // accept: the pending level becomes current and the confirm function hears
  // of it; otherwise the pending level is dropped.
  static void confirmLevel(bool accept);
  // A pending level differs from the current one; false without a manager.
  static bool levelChanged();
  static void setConfirmFunc(std::function<void(const int&)> func);

  // Sets the distance and angle tolerances of param for drawing the plan
  // polygon, or the body, of an element of that type at the current level,
  // by its size. Nothing changes without a manager or for a null geometry.
  static void getMeshParameter(kora::CMeshParameter& param, const kora::CPolygon* polygon, long long elementType);
  static void getMeshParameter(kora::CMeshParameter& param, const kora::CBody* body, long long elementType);

  ~TovaMeshParamManager();
  TovaMeshParamManager(const TovaMeshParamManager&) = delete;
  TovaMeshParamManager& operator=(const TovaMeshParamManager&) = delete;

 private:
  // The tolerances one row gives an element type at one level.
  struct Entry {
    double angle2D;
    std::map<int, double> distances2D;  // magnitude threshold → distance tolerance
    double angle3D;
    std::map<int, double> distances3D;
  };
  TovaMeshParamManager();
  void readTable(CDatabase* db);
  const Entry* findEntry(long long elementType) const;
  template <class Box>
  void lookUp(kora::CMeshParameter& param, const Box& box, long long elementType) const;
  long long getMagnitude(const kora::CBox2d& box, const long long& type) const;
  long long getMagnitude(const kora::CBox3d& box, const long long& type) const;
  static bool is2DCase(const kora::CBox2d&) { return true; }
  static bool is2DCase(const kora::CBox3d&) { return false; }

  Entry m_defaults;
  std::vector<std::unique_ptr<Entry>> m_entries;
  std::unordered_map<long long, Entry*> m_index;  // element type × 10 + level
  std::set<long long> m_removeMinTypes;
  int m_level = 4;
  int m_pendingLevel = 4;
  bool m_changed = false;
  std::function<void(const int&)> m_confirmFunc;
};
