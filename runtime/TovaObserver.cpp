/*
 * Links observers and observer lists in both directions, so that whichever is destroyed first
 * removes itself from the other. attach() and detach() on the list update both sides, while
 * removeList() and removeObserver() each update one side and serve as the halves of a full
 * removal. Neither side owns the other. CDBObserverList is a plain one-way list without these back
 * links.
 */
#include "tova/TovaObserver.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Removes at most one match; a missing item is no error and just gives false.
template <class T>
bool eraseFirst(std::vector<T*>& items, T* item)
{
    auto it = std::find(items.begin(), items.end(), item);
    if (it == items.end())
        return false;
    items.erase(it);
    return true;
}

template <class T>
T* itemAt(const std::vector<T*>& items, int index)
{
    if (index < 0 || std::size_t(index) >= items.size())
        throw std::out_of_range("invalid vector<T> subscript");
    return items[std::size_t(index)];
}

}  // namespace

// The copy joins the lists of `other`. attach() changes the list and this object's m_lists, not
// the vector being walked.
TovaObserver::TovaObserver(const TovaObserver& other)
{
    for (TovaObserverList* list : other.m_lists)
        list->attach(this);
}

TovaObserver& TovaObserver::operator=(const TovaObserver& other)
{
    // On self-assignment, leaveAllLists() would empty the very m_lists that is to be copied.
    if (this != &other) {
        leaveAllLists();
        for (TovaObserverList* list : other.m_lists)
            list->attach(this);
    }
    return *this;
}

TovaObserver::~TovaObserver()
{
    leaveAllLists();
}

void TovaObserver::leaveAllLists()
{
    // Each pass takes one entry off m_lists, so the loop ends. Both one-sided removals are needed
    // to undo one attach().
    while (!m_lists.empty()) {
        TovaObserverList* list = m_lists.back();
        removeList(list);
        list->removeObserver(this);
    }
}

void TovaObserver::removeList(TovaObserverList* list)
{
    eraseFirst(m_lists, list);
}

TovaObserverList::TovaObserverList(const TovaObserverList& other)
{
    attachAll(other.m_observers);
}

TovaObserverList& TovaObserverList::operator=(const TovaObserverList& other)
{
    if (this != &other) {
        const std::vector<TovaObserver*> observers = other.m_observers;
        clearAllObserver();
        attachAll(observers);
    }
    return *this;
}

void TovaObserverList::attachAll(const std::vector<TovaObserver*>& observers)
{
    for (TovaObserver* observer : observers)
        attach(observer);
}

TovaObserverList::~TovaObserverList()
{
    clearAllObserver();
}

void TovaObserverList::attach(TovaObserver* observer)
{
    // Refusing duplicates keeps one entry per pair on both sides, so a single removal on each side
    // is enough.
    if (!observer || find(observer))
        return;
    observer->m_lists.push_back(this);
    m_observers.push_back(observer);
}

void TovaObserverList::detach(TovaObserver* observer)
{
    if (!observer)
        return;
    observer->removeList(this);
    removeObserver(observer);
}

bool TovaObserverList::find(TovaObserver* observer) const
{
    return std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end();
}

void TovaObserverList::notify(int code, void* first, void* second)
{
    // Indexing with a fresh size() each time tolerates an observer that attaches another one from
    // onNotify(); the newcomer is notified in the same round.
    for (std::size_t i = 0; i < m_observers.size(); ++i)
        m_observers[i]->onNotify(code, first, second);
}

void TovaObserverList::clearAllObserver()
{
    // Uses removeList() rather than detach(), which would erase from m_observers while it is being
    // walked.
    for (TovaObserver* observer : m_observers)
        observer->removeList(this);
    m_observers.clear();
}

int TovaObserverList::observerCount() const
{
    return int(m_observers.size());
}

TovaObserver* TovaObserverList::observerItems(int index) const
{
    return itemAt(m_observers, index);
}

void TovaObserverList::removeObserver(TovaObserver* observer)
{
    eraseFirst(m_observers, observer);
}

// Takes duplicates: an observer attached twice needs two detach() calls.
void CDBObserverList::attach(CDBObserver* observer)
{
    m_observers.push_back(observer);
}

void CDBObserverList::detach(CDBObserver* observer)
{
    eraseFirst(m_observers, observer);
}

bool CDBObserverList::exist(CDBObserver* observer) const
{
    return std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end();
}

int CDBObserverList::count() const
{
    return int(m_observers.size());
}

CDBObserver* CDBObserverList::items(int index) const
{
    return itemAt(m_observers, index);
}
