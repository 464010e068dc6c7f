#pragma once
// The statistics text file: one line "|c|+|n|=|count|" per pair.

#include "tova/LexiStatisticsInfo.h"

#include <QChar>
#include <QString>

class LexiWordStatisticsData;

class LexiWordStatisticsDataOperator
{
public:
    LexiWordStatisticsDataOperator() = default;
    LexiWordStatisticsDataOperator(const LexiWordStatisticsDataOperator&) = default;
    LexiWordStatisticsDataOperator& operator=(const LexiWordStatisticsDataOperator&) = default;

    // Replaces the file only once every line is written; a file that cannot
    // be written is left as it was. Pairs the text encoding cannot hold are
    // left out rather than written as other characters.
    virtual void saveToFile(const QString& path, LexiWordStatisticsData* data);
    // Adds the file's pairs to data; lines that are not pairs are skipped.
    // A missing file is created empty.
    virtual bool loadFromFile(const QString& path, LexiWordStatisticsData* data);
    virtual QString infoNode2Text(LexiStatisticsInfoNode<QChar>* node);
    // A new node owned by the caller, or null for a line that is not a pair.
    virtual LexiStatisticsInfoNode<QChar>* text2InfoNode(QString& line);
};
