#pragma once
// Observer lists with links kept on both sides: an observer on a list knows
// the list, and destroying either side removes it from the other.

#include <vector>
#include "tova/Export.h"

class TovaObserverList;
class CDBObserver;

class TOVA_API TovaObserver {
public:
    TovaObserver() = default;
    // A copy joins the lists of its source, so that both sides stay linked and
    // no list outlives a pointer to it.
    TovaObserver(const TovaObserver& other);
    TovaObserver& operator=(const TovaObserver& other);
    virtual ~TovaObserver();

    virtual void onNotify(int code, void* first, void* second) = 0;

private:
    friend class TovaObserverList;
    void doNothing() {}
    void removeList(TovaObserverList* list);
    void leaveAllLists();

    std::vector<TovaObserverList*> m_lists;
};

class TOVA_API TovaObserverList {
public:
    TovaObserverList() = default;
    // A copy attaches the observers of its source, in the same order.
    TovaObserverList(const TovaObserverList& other);
    TovaObserverList& operator=(const TovaObserverList& other);
    virtual ~TovaObserverList();

    void attach(TovaObserver* observer);
    void detach(TovaObserver* observer);
    bool find(TovaObserver* observer) const;
    // Observers attached during the walk are notified in the same pass; one that
    // detaches itself makes its successor move into its place and be skipped.
    void notify(int code, void* first, void* second);
    void clearAllObserver();
    int observerCount() const;
    // Throws std::out_of_range outside 0 .. observerCount() - 1.
    TovaObserver* observerItems(int index) const;

private:
    friend class TovaObserver;
    void removeObserver(TovaObserver* observer);
    void attachAll(const std::vector<TovaObserver*>& observers);

    std::vector<TovaObserver*> m_observers;
};

// A plain list of database observers, duplicates allowed, no back links.
class TOVA_API CDBObserverList {
public:
    void attach(CDBObserver* observer);
    void detach(CDBObserver* observer);
    bool exist(CDBObserver* observer) const;
    int count() const;
    // Throws std::out_of_range outside 0 .. count() - 1.
    CDBObserver* items(int index) const;

private:
    std::vector<CDBObserver*> m_observers;
};
