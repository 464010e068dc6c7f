/*
 * Checks that observers and lists keep their links to each other in step when either side is
 * destroyed, copied or assigned. Recorders write their notifications as numbers into a shared log,
 * and their optional actions change the list while a notify pass is running. CDBObserverList is
 * tested as the plainer container, which accepts the same pointer more than once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "tova/TovaObserver.h"

namespace {

// Records its notifications; an optional action runs inside onNotify.
class Recorder : public TovaObserver {
public:
    explicit Recorder(std::vector<int>* log = nullptr, int id = 0) : m_log(log), m_id(id) {}
    void onNotify(int code, void*, void*) override
    {
        // Id and code share one number: id 3 with code 5 logs 305. Logging comes before the
        // action, so the entry exists even when the action detaches this recorder.
        if (m_log)
            m_log->push_back(m_id * 100 + code);
        if (action)
            action();
    }
    std::function<void()> action;

private:
    std::vector<int>* m_log;
    int m_id;
};

}  // namespace

TEST(TovaObserverList, AttachIsIdempotentAndDetachOfStrangerChangesNothing)
{
    TovaObserverList list;
    Recorder a, stranger;
    list.attach(&a);
    // The second attach must not add an entry, or the single detach below would leave one behind.
    list.attach(&a);
    EXPECT_EQ(list.observerCount(), 1);
    list.detach(&stranger);
    EXPECT_EQ(list.observerCount(), 1);
    EXPECT_TRUE(list.find(&a));
    list.detach(&a);
    EXPECT_FALSE(list.find(&a));
    EXPECT_EQ(list.observerCount(), 0);
}

TEST(TovaObserverList, DestroyingEitherSideUnlinksTheOther)
{
    TovaObserverList first, second;
    Recorder stays;
    {
        // Attached to two lists, so its destructor at the end of this block has to remove it from
        // both. Otherwise each list would keep a dangling pointer.
        Recorder leaves;
        first.attach(&leaves);
        second.attach(&leaves);
        first.attach(&stays);
    }
    EXPECT_EQ(first.observerCount(), 1);
    EXPECT_EQ(first.observerItems(0), &stays);
    EXPECT_EQ(second.observerCount(), 0);

    auto list = std::make_unique<TovaObserverList>();
    list->attach(&stays);
    list.reset();
    // `stays` must no longer name the destroyed list: detaching from the live
    // one and destroying it afterwards touches only live objects.
    first.detach(&stays);
    EXPECT_EQ(first.observerCount(), 0);
}

TEST(TovaObserverList, NotifyRereadsTheListOnEveryStep)
{
    std::vector<int> log;
    TovaObserverList list;
    Recorder a(&log, 1), b(&log, 2), c(&log, 3), late(&log, 4);
    list.attach(&a);
    list.attach(&b);
    list.attach(&c);
    a.action = [&] { list.detach(&a); };    // b moves into a's place and is skipped
    c.action = [&] { list.attach(&late); };  // joins the same pass
    // Step 0 logs 105 and removes a, which leaves b at index 0 and c at index 1. Step 1 logs 305
    // and appends late, so there is a step 2, which logs 405.
    list.notify(5, nullptr, nullptr);
    EXPECT_EQ(log, (std::vector<int>{105, 305, 405}));
}

TEST(TovaObserverList, OutOfRangeIndexThrows)
{
    TovaObserverList list;
    Recorder a;
    list.attach(&a);
    // With one observer attached, these are the nearest bad indexes on either side: one below zero
    // and one equal to the count.
    for (int index : {-1, 1}) {
        try {
            list.observerItems(index);
            FAIL() << index;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
        }
    }
    CDBObserverList plain;
    EXPECT_THROW(plain.items(0), std::out_of_range);
}

TEST(TovaObserverList, CopiesStayLinkedOnBothSides)
{
    std::vector<int> log;
    auto original = std::make_unique<TovaObserverList>();
    Recorder a(&log, 1);
    original->attach(&a);
    TovaObserverList copy(*original);
    EXPECT_TRUE(copy.find(&a));
    original.reset();
    EXPECT_TRUE(copy.find(&a));  // a left only the destroyed list

    // Copying an observer also attaches the copy to the list of its source, hence two entries.
    auto observerCopy = std::make_unique<Recorder>(a);
    EXPECT_EQ(copy.observerCount(), 2);
    observerCopy.reset();
    EXPECT_EQ(copy.observerCount(), 1);

    TovaObserverList assigned;
    Recorder b;
    assigned.attach(&b);
    // Assignment replaces the links: b leaves this list, and a now belongs to two lists.
    assigned = copy;
    EXPECT_FALSE(assigned.find(&b));
    EXPECT_TRUE(assigned.find(&a));
    assigned.notify(2, nullptr, nullptr);
    // A single entry, because only one of the two lists that hold a was notified.
    EXPECT_EQ(log, (std::vector<int>{102}));
}

TEST(CDBObserverList, KeepsDuplicatesAndDetachesOneAtATime)
{
    CDBObserverList list;
    // A made-up address with no object behind it. It works because the list just stores and
    // compares the pointer; reading through it would be invalid.
    auto* p = reinterpret_cast<CDBObserver*>(0x10);
    list.attach(p);
    list.attach(p);
    EXPECT_EQ(list.count(), 2);
    list.detach(p);
    EXPECT_EQ(list.count(), 1);
    EXPECT_TRUE(list.exist(p));
    EXPECT_EQ(list.items(0), p);
    list.detach(p);
    EXPECT_FALSE(list.exist(p));
}
