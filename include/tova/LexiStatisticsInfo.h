#pragma once
// How often one character was followed by each other character.

#include <climits>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

template <typename T>
struct LexiStatisticsInfoNode
{
    LexiStatisticsInfoNode(const T& character, const T& nextCharacter, int count)
        : character(character), nextCharacter(nextCharacter), count(count) {}

    T character;
    T nextCharacter;
    int count;
};

// Null pointers are ordered by address, so a set holding one stays well ordered.
template <typename T>
struct LexiStatisticsInfoNodeCompare
{
    bool operator()(const LexiStatisticsInfoNode<T>* a, const LexiStatisticsInfoNode<T>* b) const
    {
        if (!a || !b)
            return std::less<const LexiStatisticsInfoNode<T>*>()(a, b);
        if (a->character != b->character)
            return a->character < b->character;
        return a->nextCharacter < b->nextCharacter;
    }
};

// Least frequent first; equal counts put the higher next character first.
template <typename T>
struct LexiStatisticsInfoNodeCompareRefCnt
{
    bool operator()(const LexiStatisticsInfoNode<T>* a, const LexiStatisticsInfoNode<T>* b) const
    {
        if (!a || !b)
            return std::less<const LexiStatisticsInfoNode<T>*>()(a, b);
        if (a->character != b->character)
            return a->character < b->character;
        if (a->count != b->count)
            return a->count < b->count;
        return b->nextCharacter < a->nextCharacter;
    }
};

// The pairs that start with one character. Owns its nodes; every node sits in
// both sets exactly once.
template <typename T>
class LexiStatisticsInfo
{
public:
    typedef LexiStatisticsInfoNode<T> Node;
    typedef std::set<Node*, LexiStatisticsInfoNodeCompare<T>> ByPair;

    explicit LexiStatisticsInfo(T key) : m_key(key) {}
    LexiStatisticsInfo(const LexiStatisticsInfo& other) : m_key(other.m_key)
    {
        try {
            for (const Node* node : other.m_byCount)
                insertNew(Node(*node), m_byPair.end());
        } catch (...) {
            deleteNodes();
            throw;
        }
    }
    LexiStatisticsInfo& operator=(const LexiStatisticsInfo& other)
    {
        if (this != &other) {
            LexiStatisticsInfo copy(other);
            swap(copy);
        }
        return *this;
    }
    virtual ~LexiStatisticsInfo() { deleteNodes(); }

    const T& key() const { return m_key; }

    // Counts saturate at INT_MAX instead of wrapping; a negative count is
    // refused, since counts only ever grow.
    void addNextInfo(const T& c, const T& next, int count)
    {
        if (count < 0)
            return;
        Node probe(c, next, 0);
        auto found = m_byPair.lower_bound(&probe);
        if (found == m_byPair.end() || m_byPair.key_comp()(&probe, *found)) {
            insertNew(Node(c, next, count), found);
            return;
        }
        // Out of both sets while the count changes, then back in: the set
        // nodes are moved, not reallocated.
        Node* node = *found;
        auto pairEntry = m_byPair.extract(found);
        auto countEntry = m_byCount.extract(node);
        node->count = count > INT_MAX - node->count ? INT_MAX : node->count + count;
        m_byCount.insert(std::move(countEntry));
        m_byPair.insert(std::move(pairEntry));
    }

    int getRefCnt(const T& c, const T& next) const
    {
        Node probe(c, next, 0);
        auto found = m_byPair.find(&probe);
        return found == m_byPair.end() ? 0 : (*found)->count;
    }

    // The first n nodes by count; n is taken as unsigned, so a negative n
    // gives every node.
    std::vector<Node*> getMostRefNext(int n) const
    {
        const size_t limit = static_cast<unsigned int>(n);
        std::vector<Node*> nodes;
        nodes.reserve(limit < m_byCount.size() ? limit : m_byCount.size());
        for (Node* node : m_byCount) {
            if (nodes.size() >= limit)
                break;
            nodes.push_back(node);
        }
        return nodes;
    }

    std::vector<Node*> getAll() const { return std::vector<Node*>(m_byCount.begin(), m_byCount.end()); }

private:
    // Once in the by-count set the node is owned there, even if the second
    // insertion throws. A saved file lists a character's pairs in by-count
    // order, so a new node most often goes last there.
    void insertNew(const Node& value, typename ByPair::iterator pairHint)
    {
        std::unique_ptr<Node> node(new Node(value));
        m_byCount.insert(m_byCount.end(), node.get());
        Node* owned = node.release();
        m_byPair.insert(pairHint, owned);
    }
    void deleteNodes()
    {
        for (Node* node : m_byCount)
            delete node;
        m_byCount.clear();
        m_byPair.clear();
    }
    void swap(LexiStatisticsInfo& other)
    {
        std::swap(m_key, other.m_key);
        m_byCount.swap(other.m_byCount);
        m_byPair.swap(other.m_byPair);
    }

    T m_key;
    std::set<Node*, LexiStatisticsInfoNodeCompareRefCnt<T>> m_byCount;
    ByPair m_byPair;
};
