/*
 * Checks the in-memory store that counts how often one character follows another. Tests feed it
 * through addStatisticsData, then compare single counts, the list of likely followers and the node
 * order inside each per-character info. That order runs from the lowest count up, with ties going
 * to the higher next character, and the expected vectors depend on it. The last tests call the two
 * node comparators directly and check that copies share no nodes with their source.
 */
#include <gtest/gtest.h>

#include "tova/LexiWordStatisticsData.h"

#include <climits>
#include <map>
#include <memory>
#include <random>
#include <utility>

namespace {

typedef LexiStatisticsInfoNode<QChar> Node;

const QChar a('a'), b('b'), c('c'), x('x'), y('y');

// Keeps the order of the nodes, so a comparison with the result checks the ordering as well as the
// counts.
std::vector<std::pair<QChar, int>> nextAndCount(const std::vector<Node*>& nodes)
{
    std::vector<std::pair<QChar, int>> result;
    for (const Node* node : nodes)
        result.emplace_back(node->nextCharacter, node->count);
    return result;
}

// Scans the infos for the one with this key; a key that was not added gives an empty list, which
// also makes a test expecting pairs fail.
std::vector<std::pair<QChar, int>> allOf(const LexiWordStatisticsData& data, QChar key)
{
    for (LexiStatisticsInfo<QChar>* info : data.getAllStatisticsData()) {
        if (info->key() == key)
            return nextAndCount(info->getAll());
    }
    return {};
}

LexiWordStatisticsData sample()
{
    LexiWordStatisticsData data;
    data.addStatisticsData(a, b, 2);
    data.addStatisticsData(a, c, 5);
    data.addStatisticsData(a, b, 1);
    return data;
}

} // namespace

TEST(LexiStatisticsData, CountsAddUpAndOrderLeastFrequentFirst)
{
    LexiWordStatisticsData data = sample();
    EXPECT_EQ(data.getApearTime(a, b), 3);
    EXPECT_EQ(data.getApearTime(a, c), 5);
    EXPECT_EQ(data.getApearTime(a, x), 0);
    EXPECT_EQ(data.getApearTime(x, a), 0);
    EXPECT_EQ(allOf(data, a), (std::vector<std::pair<QChar, int>>{{b, 3}, {c, 5}}));
}

TEST(LexiStatisticsData, ProbablyNextWordTakesTheFirstNThenFiltersByCount)
{
    LexiWordStatisticsData data = sample();
    struct Case { QChar c; int n; int minCount; std::vector<QChar> expected; };
    // The cut to n comes before the count filter, and the least frequent follower leads: with b at
    // 3 and c at 5, n = 1 keeps b alone, while n = 10 with a minimum of 4 drops b and leaves c.
    const Case cases[] = {
        {a, 1, 0, {b}},
        {a, 10, 4, {c}},
        {a, 10, 0, {b, c}},
        {a, -1, 0, {b, c}}, // a negative n reads as a huge unsigned one
        {a, 0, 0, {}},
        {a, 10, 6, {}},
        {x, 10, 0, {}},
    };
    for (const Case& t : cases)
        EXPECT_EQ(data.getProbablyNextWord(t.c, t.n, t.minCount), t.expected) << t.n << " " << t.minCount;
}

TEST(LexiStatisticsData, EqualCountsPutTheHigherNextCharacterFirst)
{
    LexiWordStatisticsData data;
    data.addStatisticsData(a, x, 2);
    data.addStatisticsData(a, y, 2);
    EXPECT_EQ(data.getProbablyNextWord(a, 10, 0), (std::vector<QChar>{y, x}));
}

// Every update takes a node out of both sets and puts it back, so after any
// sequence of adds both orders must still hold every pair once.
TEST(LexiStatisticsData, BothOrdersStayConsistentUnderRandomAdds)
{
    std::mt19937 random(7);
    LexiStatisticsInfo<QChar> info(a);
    std::map<QChar, int> expected;
    for (int i = 0; i < 2000; ++i) {
        const QChar next(ushort('a' + random() % 20));
        const int count = int(random() % 4);
        info.addNextInfo(a, next, count);
        // A count of 0 also creates the map entry, so the size check below expects the info to
        // hold a pair that has only been added with 0.
        expected[next] += count;
    }
    const std::vector<Node*> nodes = info.getAll();
    ASSERT_EQ(nodes.size(), expected.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i]->count, expected[nodes[i]->nextCharacter]);
        EXPECT_EQ(info.getRefCnt(a, nodes[i]->nextCharacter), nodes[i]->count);
        if (i > 0) {
            const Node* prev = nodes[i - 1];
            EXPECT_TRUE(prev->count < nodes[i]->count
                        || (prev->count == nodes[i]->count && nodes[i]->nextCharacter < prev->nextCharacter));
        }
    }
}

TEST(LexiStatisticsData, CountsSaturateAndNeverShrink)
{
    LexiWordStatisticsData data;
    // INT_MAX - 1 plus 5 does not fit in an int, and signed overflow is undefined, so the sum has
    // to be clamped before it is stored.
    data.addStatisticsData(a, b, INT_MAX - 1);
    data.addStatisticsData(a, b, 5);
    EXPECT_EQ(data.getApearTime(a, b), INT_MAX);
    data.addStatisticsData(a, c, 3);
    data.addStatisticsData(a, c, -10);
    EXPECT_EQ(data.getApearTime(a, c), 3);
    data.addStatisticsData(x, y, -1);
    EXPECT_EQ(data.getProbablyNextWord(x, 10, 0), std::vector<QChar>{});
}

TEST(LexiStatisticsData, InfosComeInCharacterOrder)
{
    LexiWordStatisticsData data;
    // Keys go in out of order, so the sorted result cannot come from insertion order; 0x4e2d sorts
    // after the Latin letters by code value.
    for (QChar key : {QChar(0x4e2d), c, a, b})
        data.addStatisticsData(key, x, 1);
    std::vector<QChar> keys;
    for (LexiStatisticsInfo<QChar>* info : data.getAllStatisticsData())
        keys.push_back(info->key());
    EXPECT_EQ(keys, (std::vector<QChar>{a, b, c, QChar(0x4e2d)}));
}

TEST(LexiStatisticsData, ComparatorsOrderNullPointersByAddress)
{
    Node ab(a, b, 9), ac(a, c, 1), bb(b, b, 0);
    LexiStatisticsInfoNodeCompare<QChar> byPair;
    LexiStatisticsInfoNodeCompareRefCnt<QChar> byCount;
    EXPECT_TRUE(byPair(&ab, &ac));
    EXPECT_TRUE(byPair(&ac, &bb));
    EXPECT_TRUE(byCount(&ac, &ab));
    EXPECT_TRUE(byCount(&ab, &bb)); // character first, then count
    for (const Node* node : {&ab, &ac}) {
        EXPECT_TRUE(byPair(nullptr, node));
        EXPECT_FALSE(byPair(node, nullptr));
        EXPECT_TRUE(byCount(nullptr, node));
        EXPECT_FALSE(byCount(node, nullptr));
    }
    // A std::set needs a comparator that is false for equal elements, and two nulls count as
    // equal.
    EXPECT_FALSE(byPair(nullptr, nullptr));
}

TEST(LexiStatisticsData, CopiesOwnTheirStorage)
{
    auto original = std::make_unique<LexiWordStatisticsData>(sample());
    LexiWordStatisticsData copied(*original);
    LexiWordStatisticsData assigned;
    // This pair must be gone after the assignment: assigning replaces the old content and does not
    // merge into it.
    assigned.addStatisticsData(x, y, 1);
    assigned = *original;
    // With shared nodes the copies would show 103 instead of 3, and after the reset they would
    // point at freed memory.
    original->addStatisticsData(a, b, 100);
    original.reset();
    for (LexiWordStatisticsData* data : {&copied, &assigned}) {
        EXPECT_EQ(data->getApearTime(a, b), 3);
        EXPECT_EQ(data->getApearTime(x, y), 0);
        EXPECT_EQ(data->getProbablyNextWord(a, 10, 0), (std::vector<QChar>{b, c}));
    }
    copied.addStatisticsData(a, c, 1);
    EXPECT_EQ(assigned.getApearTime(a, c), 5);

    auto info = std::make_unique<LexiStatisticsInfo<QChar>>(a);
    info->addNextInfo(a, b, 4);
    LexiStatisticsInfo<QChar> infoCopy(*info);
    info.reset();
    // The copy must find its own node for the pair: 4 + 1 gives one entry of 5, not a second entry
    // beside the first.
    infoCopy.addNextInfo(a, b, 1);
    EXPECT_EQ(nextAndCount(infoCopy.getAll()), (std::vector<std::pair<QChar, int>>{{b, 5}}));
}
