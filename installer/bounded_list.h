// A list with a fixed capacity: the installation record's arrays are hard
// limits, and an entry beyond the capacity is refused rather than stored.
#pragma once
#include <cstddef>
#include <vector>

namespace installer {

template <class T, std::size_t Capacity>
class BoundedList {
public:
    static constexpr std::size_t capacity = Capacity;

    BoundedList() = default;
    BoundedList(std::initializer_list<T> items) {
        for (const T& item : items) Add(item);
    }

    // false when the list is full; the item is then dropped.
    bool Add(T item) {
        if (items_.size() >= Capacity) return false;
        items_.push_back(std::move(item));
        return true;
    }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T& operator[](std::size_t i) { return items_[i]; }
    const T& operator[](std::size_t i) const { return items_[i]; }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<T> items_;
};

}  // namespace installer
