/*
 * Stores, for each character, an owned heap record of the characters that follow it with their
 * counts. Adding creates the record when a character is first seen, while lookups only search and
 * leave the map unchanged. getAllStatisticsData hands out the stored pointers themselves, so they
 * are valid only as long as this object keeps its records.
 */
#include "tova/LexiWordStatisticsData.h"

LexiWordStatisticsData::LexiWordStatisticsData(const LexiWordStatisticsData& other)
    : LexiWordStatisticsDataIntf(other)
{
    // No destructor runs for a constructor that throws, so the records already in the map are
    // deleted here.
    try {
        for (const auto& entry : other.m_infos)
            m_infos.emplace(entry.first, new LexiStatisticsInfo<QChar>(*entry.second));
    } catch (...) {
        deleteInfos();
        throw;
    }
}

LexiWordStatisticsData& LexiWordStatisticsData::operator=(const LexiWordStatisticsData& other)
{
    if (this != &other) {
        // Copying first means a throw leaves m_infos untouched; after the swap, the local's
        // destructor frees the old records.
        LexiWordStatisticsData copy(other);
        m_infos.swap(copy.m_infos);
    }
    return *this;
}

LexiWordStatisticsData::~LexiWordStatisticsData()
{
    deleteInfos();
}

void LexiWordStatisticsData::deleteInfos()
{
    for (auto& entry : m_infos)
        delete entry.second;
    m_infos.clear();
}

std::vector<QChar> LexiWordStatisticsData::getProbablyNextWord(QChar c, int n, int minCount)
{
    std::vector<QChar> result;
    auto found = m_infos.find(c);
    if (found == m_infos.end())
        return result;
    // minCount filters what getMostRefNext(n) returned, so rejected entries are not replaced by
    // further ones.
    for (const LexiStatisticsInfoNode<QChar>* node : found->second->getMostRefNext(n)) {
        if (node->count >= minCount)
            result.push_back(node->nextCharacter);
    }
    return result;
}

void LexiWordStatisticsData::addStatisticsData(QChar c, QChar next, int count)
{
    auto found = m_infos.find(c);
    if (found == m_infos.end())
        found = m_infos.emplace(c, new LexiStatisticsInfo<QChar>(c)).first;
    found->second->addNextInfo(c, next, count);
}

int LexiWordStatisticsData::getApearTime(QChar c, QChar next) const
{
    auto found = m_infos.find(c);
    return found == m_infos.end() ? 0 : found->second->getRefCnt(c, next);
}

std::vector<LexiStatisticsInfo<QChar>*> LexiWordStatisticsData::getAllStatisticsData() const
{
    std::vector<LexiStatisticsInfo<QChar>*> infos;
    infos.reserve(m_infos.size());
    for (const auto& entry : m_infos)
        infos.push_back(entry.second);
    return infos;
}
