/*
 * Checks the feature pairs, the table of integer rows, and the layer that runs a kernel over such
 * a table and splits off the rows the kernel accepts. A small kernel that copies its input and
 * accepts odd rows stands in for a real one, and a shared counter of living kernels shows who
 * deletes them. The layer tests pass a table to doit and compare both the returned table and the
 * selected one. Both results belong to the caller, so the tests delete them or hold them in smart
 * pointers.
 */
#include <gtest/gtest.h>

#include "tova/CNNFeature.h"
#include "tova/CNNInputData.h"
#include "tova/CNNLayer.h"
#include "tova/CNNVectorAdapter.h"

#include <algorithm>
#include <memory>
#include <set>

using namespace cnn;

namespace {

typedef std::vector<std::vector<int>> Rows;

Rows rowsOf(CNNInputData& data)
{
    Rows rows;
    for (int i = 0; i < data.rowCount(); ++i)
        rows.push_back(data.getRow(i));
    return rows;
}

// Returned by value, so the tests also depend on tables being copied or moved with their rows.
CNNInputDataImpl tableOf(const Rows& rows)
{
    CNNInputDataImpl table;
    for (const std::vector<int>& row : rows)
        table.addData(row);
    return table;
}

// Copies its input and accepts the rows whose first value is odd; counts
// the kernels alive so that tests see who deletes them.
class OddRowsKernel : public CNNKernelIntf
{
public:
    // The counter is only pointed to, so it must outlive the kernels; the tests declare it before
    // the layer.
    explicit OddRowsKernel(int* alive, bool failing = false) : m_alive(alive), m_failing(failing) { ++*m_alive; }
    // Copies count as living too, or the destructor would bring the counter too low. prepared is
    // not copied, so a clone starts again at 0.
    OddRowsKernel(const OddRowsKernel& other) : CNNKernelIntf(other), m_alive(other.m_alive), m_failing(other.m_failing)
    {
        ++*m_alive;
    }
    ~OddRowsKernel() override { --*m_alive; }

    void prepare(CNNInputData*) override { ++prepared; }
    CNNInputData* process(CNNInputData* in) override
    {
        if (m_failing)
            return nullptr;
        // A new table, so the caller's input stays as it was when rows are later split off.
        return new CNNInputDataImpl(tableOf(rowsOf(*in)));
    }
    void finish(CNNInputData*) override {}
    // Emptiness is tested before row[0] is read. Comparing with != 0 also accepts negative odd
    // values, whose remainder is -1.
    bool accept(const std::vector<int>& row) override { return !row.empty() && row[0] % 2 != 0; }
    CNNKernelIntf* clone() const override { return new OddRowsKernel(*this); }

    int prepared = 0;

private:
    int* m_alive;
    bool m_failing;
};

class UncopyableKernel : public OddRowsKernel
{
public:
    using OddRowsKernel::OddRowsKernel;
    // Imitates a kernel that cannot be copied, to see what a copied layer does with the null.
    CNNKernelIntf* clone() const override { return nullptr; }
};

} // namespace

TEST(CNNFeature, FieldsAndOrders)
{
    CNNFeature plain;
    EXPECT_EQ(plain.getFeature1(), 0);
    EXPECT_EQ(plain.getTransferValue(), 0);
    // The count starts at 1, not 0.
    EXPECT_EQ(plain.getUsedCount(), 1);

    CNNFeature first(2, 5, 7), second(2, 6, 0);
    // The first values are equal, so the second ones decide: 5 before 6.
    EXPECT_TRUE(first < second);
    EXPECT_FALSE(second < first);
    EXPECT_TRUE(FeatureNumComp()(&first, &second));
    // The transfer values decide here, 0 before 7, so the order is the reverse of the one above.
    EXPECT_TRUE(FeatureTransComp()(&second, &first));
    EXPECT_FALSE(FeatureTransComp()(&first, &second));
    // The first value outweighs the second: 1 before 2, although 9 is larger than 0.
    EXPECT_TRUE(CNNFeature(1, 9, 0) < CNNFeature(2, 0, 0));

    for (const CNNFeature* f : {&first, &second}) {
        // A null pointer sorts before a feature, and not the other way round.
        EXPECT_TRUE(FeatureNumComp()(nullptr, f));
        EXPECT_FALSE(FeatureNumComp()(f, nullptr));
        EXPECT_TRUE(FeatureTransComp()(nullptr, f));
    }
    // Nothing may sort before its equal, or a sorted container would misbehave.
    EXPECT_FALSE(FeatureNumComp()(nullptr, nullptr));

    first.incUsed();
    first.setFeature(3, 4);
    first.setTransferValue(-1);
    CNNFeature copy = first;
    EXPECT_EQ(copy.getFeature1(), 3);
    EXPECT_EQ(copy.getFeature2(), 4);
    EXPECT_EQ(copy.getTransferValue(), -1);
    // The starting 1 plus one incUsed; setting the features and the transfer value does not touch
    // the count.
    EXPECT_EQ(copy.getUsedCount(), 2);
}

TEST(CNNInputData, RowsByIndexWithBadIndicesHarmless)
{
    CNNInputDataImpl table = tableOf({{0}, {1, 1}, {2}});
    EXPECT_FALSE(table.empty());
    // One below, one just past the end and one far off.
    for (int bad : {-1, 3, 1000})
        EXPECT_TRUE(table.getRow(bad).empty()) << bad;

    std::vector<int> replacement{9, 9};
    table.updateRow(1, replacement);
    // With three rows, 3 and -1 are out of range and must change nothing.
    table.updateRow(3, replacement);
    table.updateRow(-1, replacement);
    replacement[0] = 0; // the table holds a copy
    EXPECT_EQ(rowsOf(table), (Rows{{0}, {9, 9}, {2}}));

    table.deleteRow(-1);
    table.deleteRow(3);
    // The only valid index of the three; the later rows move down by one.
    table.deleteRow(0);
    EXPECT_EQ(rowsOf(table), (Rows{{9, 9}, {2}}));
    table.deleteRow(0);
    table.deleteRow(0);
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.rowCount(), 0);
}

TEST(CNNInputData, CopiesOwnTheirRows)
{
    auto original = std::make_unique<CNNInputDataImpl>(tableOf({{1, 2}, {3}}));
    CNNInputDataImpl copied(*original);
    CNNInputDataImpl assigned;
    assigned = *original;
    // The original is changed and then destroyed before the copies are read, so rows shared with
    // it would show up here.
    original->deleteRow(0);
    original.reset();
    EXPECT_EQ(rowsOf(copied), (Rows{{1, 2}, {3}}));
    EXPECT_EQ(rowsOf(assigned), (Rows{{1, 2}, {3}}));

    vectorAdapter<int> adapter;
    adapter.getVector() = {1, 2};
    vectorAdapter<int> adapterCopy(adapter);
    adapter.getVector().clear();
    EXPECT_EQ(adapterCopy.getVector(), (std::vector<int>{1, 2}));
}

TEST(CNNLayer, WithoutKernelGivesNullAndAnEmptySelection)
{
    CNNLayer layer;
    CNNInputDataImpl in = tableOf({{1}});
    EXPECT_EQ(layer.getKernel(), nullptr);
    EXPECT_EQ(layer.doit(&in), nullptr);
    CNNInputData* selected = nullptr;
    EXPECT_EQ(layer.doit(&in, selected), nullptr);
    // Even without a kernel the caller gets a new, empty selection that it must delete.
    ASSERT_NE(selected, nullptr);
    EXPECT_TRUE(selected->empty());
    delete selected;
}

TEST(CNNLayer, SplitsOffAcceptedRowsLastFirst)
{
    int alive = 0;
    {
        CNNLayer layer;
        // The layer owns the kernel, so this pointer may be used only while the layer lives.
        auto* kernel = new OddRowsKernel(&alive);
        layer.setKernel(kernel);
        CNNInputDataImpl in = tableOf({{0, 10}, {1, 11}, {2, 12}, {3, 13}});
        CNNInputData* selected = nullptr;
        std::unique_ptr<CNNInputData> out(layer.doit(&in, selected));
        // Taken over before the first ASSERT, which returns from the test when it fails and would
        // leave the table behind.
        std::unique_ptr<CNNInputData> ownedSelected(selected);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(kernel->prepared, 1);
        EXPECT_EQ(rowsOf(*out), (Rows{{0, 10}, {2, 12}}));
        // The accepted rows are taken from the end, so 3 comes before 1, while the rest keeps its
        // order.
        EXPECT_EQ(rowsOf(*selected), (Rows{{3, 13}, {1, 11}}));
        EXPECT_EQ(rowsOf(in).size(), 4u);
    }
    EXPECT_EQ(alive, 0); // the layer deleted its kernel
}

TEST(CNNLayer, AFailingKernelOrNullInputSelectsNothing)
{
    int alive = 0;
    CNNLayer layer;
    layer.setKernel(new OddRowsKernel(&alive, true));
    CNNInputDataImpl in = tableOf({{1}});
    // The casts give both list entries the same type, which the loop needs.
    for (CNNInputData* input : {static_cast<CNNInputData*>(&in), static_cast<CNNInputData*>(nullptr)}) {
        CNNInputData* selected = nullptr;
        EXPECT_EQ(layer.doit(input, selected), nullptr);
        ASSERT_NE(selected, nullptr);
        EXPECT_TRUE(selected->empty());
        delete selected;
    }
}

TEST(CNNLayer, ReplacingTheKernelHandsTheOldOneBack)
{
    int alive = 0;
    // The test owns this kernel throughout; the layer only borrows it until it is replaced.
    std::unique_ptr<OddRowsKernel> first(new OddRowsKernel(&alive));
    {
        CNNLayer layer;
        layer.setKernel(first.get());
        layer.setKernel(new OddRowsKernel(&alive));
        // Both still live, so setKernel did not delete the kernel it replaced.
        EXPECT_EQ(alive, 2);
    }
    // The layer deleted only the kernel it held last. Had it deleted the first one too, the smart
    // pointer would free it again.
    EXPECT_EQ(alive, 1);
}

TEST(CNNLayer, CopiesHoldKernelsOfTheirOwn)
{
    int alive = 0;
    auto original = std::make_unique<CNNLayer>();
    original->setKernel(new OddRowsKernel(&alive));
    CNNLayer copied(*original);
    CNNLayer assigned;
    assigned.setKernel(new OddRowsKernel(&alive));
    assigned = *original;
    // One kernel each for original, copied and assigned. A count of 4 would mean that assignment
    // left the old kernel of assigned behind.
    EXPECT_EQ(alive, 3);
    EXPECT_NE(copied.getKernel(), original->getKernel());
    original.reset();
    // Only the original's kernel went; the copies are then run without it.
    EXPECT_EQ(alive, 2);

    CNNInputDataImpl in = tableOf({{1}, {2}});
    for (CNNLayer* layer : {&copied, &assigned}) {
        CNNInputData* selected = nullptr;
        std::unique_ptr<CNNInputData> out(layer->doit(&in, selected));
        std::unique_ptr<CNNInputData> ownedSelected(selected);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(rowsOf(*out), (Rows{{2}}));
    }

    CNNLayer withUncopyable;
    withUncopyable.setKernel(new UncopyableKernel(&alive));
    CNNLayer copyOfUncopyable(withUncopyable);
    // A clone of null leaves the copied layer without a kernel, not sharing the other layer's.
    EXPECT_EQ(copyOfUncopyable.getKernel(), nullptr);
}

namespace {

// Overrides only the doit with one argument and never asks its kernel to process. The using
// declaration keeps the two-argument doit visible, which the override would otherwise hide.
class ReversingLayer : public CNNLayer
{
public:
    CNNInputData* doit(CNNInputData* in) override
    {
        auto* out = new CNNInputDataImpl;
        for (int i = in->rowCount() - 1; i >= 0; --i)
            out->addData(in->getRow(i));
        return out;
    }
    using CNNLayer::doit;
};

} // namespace

TEST(CNNLayer, SelectionRunsOverADerivedLayersResult)
{
    int alive = 0;
    ReversingLayer layer;
    layer.setKernel(new OddRowsKernel(&alive));
    CNNInputDataImpl in = tableOf({{1}, {2}, {3}, {4}});
    CNNInputData* selected = nullptr;
    std::unique_ptr<CNNInputData> out(layer.doit(&in, selected));
    std::unique_ptr<CNNInputData> ownedSelected(selected);
    // The selection works on the reversed rows 4, 3, 2, 1, which shows that the two-argument doit
    // calls the overridden one. Taken from the end, 1 is selected before 3.
    EXPECT_EQ(rowsOf(*out), (Rows{{4}, {2}}));
    EXPECT_EQ(rowsOf(*selected), (Rows{{1}, {3}}));
}
