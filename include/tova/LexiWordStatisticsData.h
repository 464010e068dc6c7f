#pragma once
// Character-pair counts in memory, grouped by the preceding character.

#include "tova/LexiInterfaces.h"
#include "tova/LexiStatisticsInfo.h"

#include <QChar>
#include <map>
#include <vector>
#include "tova/Export.h"

class TOVA_API LexiWordStatisticsData : public LexiWordStatisticsDataIntf
{
public:
    LexiWordStatisticsData() = default;
    // Copies own their infos and nodes; nothing is shared with the source.
    LexiWordStatisticsData(const LexiWordStatisticsData& other);
    LexiWordStatisticsData& operator=(const LexiWordStatisticsData& other);
    ~LexiWordStatisticsData() override;

    std::vector<QChar> getProbablyNextWord(QChar c, int n, int minCount) override;

    void addStatisticsData(QChar c, QChar next, int count);
    int getApearTime(QChar c, QChar next) const;
    // Ascending by character; the infos stay owned by this object.
    std::vector<LexiStatisticsInfo<QChar>*> getAllStatisticsData() const;

private:
    void deleteInfos();

    std::map<QChar, LexiStatisticsInfo<QChar>*> m_infos;
};
