#pragma once
// The storage of a list that owns its items in order: the class-tagged lists keep their items
// here and set the items' back-pointers themselves.

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

template <typename T>
class TOwnedList {
public:
    int Count() const { return int(FItems.size()); }
    /** Raises "List index out of bounds (%d)" outside 0..Count-1. */
    T* Items(int index) const
    {
        if (index < 0 || index >= Count())
            RaiseListIndexError(index);
        return FItems[size_t(index)].get();
    }
    T* Append(std::unique_ptr<T> item)
    {
        FItems.push_back(std::move(item));
        return FItems.back().get();
    }
    /** Removes the item at index (bounds-checked) and hands it over. */
    std::unique_ptr<T> Take(int index)
    {
        Items(index);
        std::unique_ptr<T> item = std::move(FItems[size_t(index)]);
        FItems.erase(FItems.begin() + index);
        return item;
    }
    /** Removes the item and hands it over; null when it is not in the list. */
    std::unique_ptr<T> Take(const T* item)
    {
        const int index = IndexOf(item);
        return index < 0 ? nullptr : Take(index);
    }
    /** Empties the list and hands over every item. */
    std::vector<std::unique_ptr<T>> TakeAll() { return std::exchange(FItems, {}); }
    /** Replaces the items (the previous ones are handed back). */
    std::vector<std::unique_ptr<T>> Replace(std::vector<std::unique_ptr<T>> items)
    {
        return std::exchange(FItems, std::move(items));
    }
    int IndexOf(const T* item) const
    {
        const auto it = std::find_if(FItems.begin(), FItems.end(), [item](const auto& p) { return p.get() == item; });
        return it == FItems.end() ? -1 : int(it - FItems.begin());
    }
    void Exchange(int i, int j)
    {
        Items(i);
        Items(j);
        std::swap(FItems[size_t(i)], FItems[size_t(j)]);
    }
    void Swap(TOwnedList& other) { FItems.swap(other.FItems); }

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    std::vector<std::unique_ptr<T>> FItems;
};
