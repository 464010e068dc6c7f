/*
 * Abstract classes through which word data supplied by the application is read and changed:
 * next-character statistics, word entries, dictionary lookup, dictionary editing and the making of
 * entries. Lookup and editing share no base class, so code handed only the lookup side cannot add
 * or remove words through it. Entries travel as LexiWordInfoIntf pointers.
 */
#pragma once
// Interfaces of the input-statistics family that the application implements.

#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>
#include "tova/Export.h"

class TOVA_API LexiWordStatisticsDataIntf
{
public:
    LexiWordStatisticsDataIntf() = default;
    LexiWordStatisticsDataIntf(const LexiWordStatisticsDataIntf&) = default;
    LexiWordStatisticsDataIntf& operator=(const LexiWordStatisticsDataIntf&) = default;
    // Virtual, so that deleting an implementation through this base pointer runs the derived
    // destructor.
    virtual ~LexiWordStatisticsDataIntf() = default;

    // Up to n characters that followed c at least minCount times.
    virtual std::vector<QChar> getProbablyNextWord(QChar c, int n, int minCount) = 0;
};

class TOVA_API LexiWordInfoIntf
{
public:
    LexiWordInfoIntf() = default;
    LexiWordInfoIntf(const LexiWordInfoIntf&) = default;
    // The base holds no data, so assigning through two base references leaves the word and
    // frequency of both objects as they were.
    LexiWordInfoIntf& operator=(const LexiWordInfoIntf&) = default;
    virtual ~LexiWordInfoIntf() = default;

    virtual QString getWord() const = 0;
    virtual int getFrequency() const = 0;
    virtual void setFrequency(int frequency) = 0;
    virtual void incFrequency() = 0;
};

class TOVA_API LexiWordDictIntf
{
public:
    LexiWordDictIntf() = default;
    LexiWordDictIntf(const LexiWordDictIntf&) = default;
    LexiWordDictIntf& operator=(const LexiWordDictIntf&) = default;
    virtual ~LexiWordDictIntf() = default;

    virtual bool containsWord(const QString& word) const = 0;
    // Const covers the dictionary only: the entry comes back non-const, so its frequency can be
    // changed through a const dictionary.
    virtual LexiWordInfoIntf* findWord(const QString& word) const = 0;
    virtual QStringList wordsStartingWith(const QString& prefix, int maxCount) const = 0;
};

class TOVA_API LexiWordDictWriteIntf
{
public:
    LexiWordDictWriteIntf() = default;
    LexiWordDictWriteIntf(const LexiWordDictWriteIntf&) = default;
    LexiWordDictWriteIntf& operator=(const LexiWordDictWriteIntf&) = default;
    virtual ~LexiWordDictWriteIntf() = default;

    virtual bool addWord(const QString& word, int frequency) = 0;
    virtual bool removeWord(const QString& word) = 0;
    virtual void clear() = 0;
    virtual bool save(const QString& path) = 0;
};

class TOVA_API LexiWordInfoFactoryIntf
{
public:
    LexiWordInfoFactoryIntf() = default;
    LexiWordInfoFactoryIntf(const LexiWordInfoFactoryIntf&) = default;
    LexiWordInfoFactoryIntf& operator=(const LexiWordInfoFactoryIntf&) = default;
    virtual ~LexiWordInfoFactoryIntf() = default;

    // The caller owns the result and gives it back through destroyWordInfo.
    virtual LexiWordInfoIntf* createWordInfo(const QString& word, int frequency) = 0;
    // The public destructor lets a plain delete compile too, but that would bypass the factory's
    // own way of releasing what it allocated.
    virtual void destroyWordInfo(LexiWordInfoIntf* info) = 0;
};
