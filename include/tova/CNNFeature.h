/*
 * Keeps a pair of integers with a value and a use counter, and orders such records through
 * pointers by pair or by value.
 */
#pragma once
#include "tova/Export.h"
// A feature pair with its transfer value and how often it was used.

namespace cnn {

class TOVA_API CNNFeature
{
public:
    CNNFeature() = default;
    CNNFeature(int feature1, int feature2, int transferValue)
        : m_feature1(feature1), m_feature2(feature2), m_transferValue(transferValue) {}
    CNNFeature(const CNNFeature&) = default;
    CNNFeature& operator=(const CNNFeature&) = default;
    virtual ~CNNFeature() = default;

    int getFeature1() const { return m_feature1; }
    int getFeature2() const { return m_feature2; }
    int getTransferValue() const { return m_transferValue; }
    int getUsedCount() const { return m_usedCount; }

    // Changes the key operator< reads, so take a feature out of any container ordered by
    // FeatureNumComp before calling this.
    void setFeature(int feature1, int feature2)
    {
        m_feature1 = feature1;
        m_feature2 = feature2;
    }
    void setTransferValue(int transferValue) { m_transferValue = transferValue; }
    void incUsed() { ++m_usedCount; }

    // (1, 9) sorts before (2, 0); equal pairs are equivalent whatever their transfer values.
    bool operator<(const CNNFeature& other) const
    {
        if (m_feature1 != other.m_feature1)
            return m_feature1 < other.m_feature1;
        return m_feature2 < other.m_feature2;
    }

private:
    int m_feature1 = 0;
    int m_feature2 = 0;
    int m_transferValue = 0;
    // Starts at 1, so n calls of incUsed give n + 1.
    int m_usedCount = 1;
};

// Pointer orders; a null pointer sorts before every feature.
struct TOVA_API FeatureNumComp
{
    bool operator()(const CNNFeature* a, const CNNFeature* b) const
    {
        // Two nulls give false, as a strict weak ordering requires.
        if (!a || !b)
            return !a && b;
        return *a < *b;
    }
};

// Different pairs with equal transfer values are equivalent here, so a std::set in this order
// keeps one of them.
struct TOVA_API FeatureTransComp
{
    bool operator()(const CNNFeature* a, const CNNFeature* b) const
    {
        if (!a || !b)
            return !a && b;
        return a->getTransferValue() < b->getTransferValue();
    }
};

} // namespace cnn
