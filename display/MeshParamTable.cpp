// Reading the "MeshParams" table of a project database into the manager.
#include <QString>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <set>

#include "display/MeshParamKey.h"
#include "kora/values/Pi.h"
#include "platform/db/Database.h"
#include "tova/TovaMeshParamManager.h"

namespace {

using kora::kPi;
constexpr int kBreakpointCount = 5;
const char* const kBreakpointColumns[kBreakpointCount] = {"LBR_8P", "LBR_16P", "LBR_32P", "LBR_64P", "LBR_128P"};
// π²/8, then a quarter of the one before for each following column.
constexpr double kBreakpointFactors[kBreakpointCount] = {1.2337005501361, 0.308425137534, 0.0771062843835,
                                                         0.0192765710958, 0.0048191427739};

struct RecordFree {
  void operator()(CDBRecord* record) const { CDBRecord::Free(record); }
};
using RecordHolder = std::unique_ptr<CDBRecord, RecordFree>;

// The optional columns; a null field is a missing column.
struct Columns {
  const CDBField* types;
  const CDBField* level;
  const CDBField* use2D;
  const CDBField* use3D;
  const CDBField* minPieces;
  const CDBField* removeMin;
  const CDBField* breakpoints[kBreakpointCount];
};

bool readBool(const CDBField* field, const CDBRecord* record) { return field && field->GetBool(record); }

// The distance map that a row's five breakpoints make. Each breakpoint must
// exceed the last one used by a factor of 4 per column between them; the
// thresholds in between are filled in at the last one's factor.
std::map<int, double> distanceMap(const int (&breakpoints)[kBreakpointCount]) {
  std::map<int, double> map;
  int last = -1;
  long long lastValue = 0;
  for (int i = 0; i < kBreakpointCount; ++i) {
    const long long b = breakpoints[i];
    if (b <= 0) continue;
    const int shift = last >= 0 ? 2 * (i - last) : 0;
    const long long scale = 1LL << shift;
    if (b < lastValue * scale) continue;
    if (last >= 0)
      for (long long m = 4 * lastValue; m * scale < b; m *= 4)
        map[static_cast<int>(m)] = static_cast<double>(m) * kBreakpointFactors[last] - 0.01;
    map[static_cast<int>(b >> shift)] = static_cast<double>(b) * kBreakpointFactors[i] - 0.01;
    last = i;
    lastValue = b;
  }
  return map;
}

// "Default" is −1, "CAD" −2, a plain decimal number that type; anything else
// (signs, letters, numbers too large to file) is left out.
std::vector<long long> elementTypes(const QString& tokens) {
  std::vector<long long> types;
  for (const QString& raw : tokens.split(QLatin1Char(','))) {
    const QString token = raw.trimmed();
    if (token == QLatin1String("Default")) {
      types.push_back(-1);
    } else if (token == QLatin1String("CAD")) {
      types.push_back(-2);
    } else if (!token.isEmpty() && std::all_of(token.begin(), token.end(), [](QChar c) {
                 return c >= QLatin1Char('0') && c <= QLatin1Char('9');
               })) {
      bool ok = false;
      const long long type = token.toLongLong(&ok);
      if (ok && type <= tova::detail::kMaxElementType) types.push_back(type);
    }
  }
  return types;
}

}  // namespace

void TovaMeshParamManager::readTable(CDatabase* db) {
  if (!db) return;
  CDBTable* table = db->GetTable(QStringLiteral("MeshParams"));
  if (!table) return;
  Columns columns{};
  columns.types = table->GetField(QStringLiteral("ElementTypeIDs"));
  columns.level = table->GetField(QStringLiteral("MeshLevel"));
  if (!columns.types || !columns.level) return;
  columns.use2D = table->GetField(QStringLiteral("UseIn2DMesh"));
  columns.use3D = table->GetField(QStringLiteral("UseIn3DMesh"));
  columns.minPieces = table->GetField(QStringLiteral("MinPieceCount"));
  columns.removeMin = table->GetField(QStringLiteral("GetMagnitudeByRemoveMin"));
  for (int i = 0; i < kBreakpointCount; ++i)
    columns.breakpoints[i] = table->GetField(QString::fromLatin1(kBreakpointColumns[i]));

  CFileAddressList addresses;
  if (!table->GetAllRecords(addresses)) return;
  for (const FileAddress address : addresses) {
    const RecordHolder record(table->CreateRecordMap(address));
    if (!record) continue;
    const CDBRecord* row = record.get();
    // A row for a level that does not exist could only ever be found under
    // another type's key.
    const int level = columns.level->GetInteger(row);
    if (level < tova::detail::kMinMeshLevel || level > tova::detail::kMaxMeshLevel) continue;
    const bool use2D = readBool(columns.use2D, row);
    const bool use3D = readBool(columns.use3D, row);
    if (!use2D && !use3D) continue;
    const bool removeMin = use3D && readBool(columns.removeMin, row);
    // A piece count that is not positive is no count at all.
    const int minPieces = columns.minPieces ? columns.minPieces->GetInteger(row) : 0;
    const double angle = minPieces > 0 ? kPi / minPieces : (use2D ? kPi / 17 : kPi / 9);

    int breakpoints[kBreakpointCount];
    for (int i = 0; i < kBreakpointCount; ++i)
      breakpoints[i] = columns.breakpoints[i] ? columns.breakpoints[i]->GetInteger(row) : 0;
    const std::map<int, double> distances = distanceMap(breakpoints);
    if (distances.empty()) continue;

    const std::vector<long long> types = elementTypes(columns.types->CreateStringMap(row));
    if (removeMin) m_removeMinTypes.insert(types.begin(), types.end());

    std::set<Entry*> entries;
    std::vector<long long> newKeys;
    for (const long long type : types) {
      long long key = 0;
      if (!tova::detail::meshParamKey(type, level, key)) continue;
      const auto found = m_index.find(key);
      if (found != m_index.end())
        entries.insert(found->second);
      else
        newKeys.push_back(key);
    }
    if (!newKeys.empty()) {
      m_entries.push_back(std::make_unique<Entry>(Entry{kPi / 17, {}, kPi / 9, {}}));
      Entry* made = m_entries.back().get();
      for (const long long key : newKeys) m_index.emplace(key, made);
      entries.insert(made);
    }
    // A later row sets the angle again but keeps a distance map already filled.
    for (Entry* entry : entries) {
      if (use2D) {
        entry->angle2D = angle;
        if (entry->distances2D.empty()) entry->distances2D = distances;
      }
      if (use3D) {
        entry->angle3D = angle;
        if (entry->distances3D.empty()) entry->distances3D = distances;
      }
    }
  }
}
