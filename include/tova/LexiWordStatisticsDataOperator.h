#pragma once
// The statistics text file: one line "|c|+|n|=|count|" per pair.

#include "tova/LexiStatisticsInfo.h"

#include <QChar>
#include <QString>
#include "tova/Export.h"

class LexiWordStatisticsData;

class TOVA_API LexiWordStatisticsDataOperator
{
public:
    LexiWordStatisticsDataOperator() = default;
    LexiWordStatisticsDataOperator(const LexiWordStatisticsDataOperator&) = default;
    LexiWordStatisticsDataOperator& operator=(const LexiWordStatisticsDataOperator&) = default;

    // Replaces the file only once every line is written; a file that cannot
    // be written is left as it was. Pairs that would read back as other pairs
    // (characters the text encoding cannot hold, line breaks) are left out.
    virtual void saveToFile(const QString& path, LexiWordStatisticsData* data);
    // Adds the pair of every trimmed line to data; lines text2InfoNode refuses
    // are skipped. A missing file is created empty.
    virtual bool loadFromFile(const QString& path, LexiWordStatisticsData* data);
    virtual QString infoNode2Text(LexiStatisticsInfoNode<QChar>* node);
    // A new node owned by the caller, or null when "=|<digits>|" occurs nowhere
    // in the line. The characters are those at positions 1 and 5 (null past
    // the end); a count too large for an int reads as 0.
    virtual LexiStatisticsInfoNode<QChar>* text2InfoNode(QString& line);
};
