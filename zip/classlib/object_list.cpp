#include "zip/classlib/object_list.h"

#include <algorithm>

#include "platform/exceptions.h"

namespace zip {

TObjectList::~TObjectList() {
    for (int i = 0; i < count_; ++i) Notify(items_[static_cast<size_t>(i)]);
    Clear();
}

void TObjectList::Error() const { throw EListError("List Index Error"); }

void TObjectList::Grow() {
    const int capacity = Capacity();
    SetCapacity(capacity + (capacity > 8 ? 16 : capacity > 4 ? 8 : 4));
}

void TObjectList::SetCapacity(int capacity) {
    if (capacity == Capacity()) return;
    if (capacity < count_ || capacity >= kCapacityLimit) Error();
    items_.resize(static_cast<size_t>(capacity), nullptr);
}

void TObjectList::SetCount(int count) {
    if (count < 0 || count >= kCapacityLimit) Error();
    if (count > Capacity()) SetCapacity(count);
    for (int i = count_; i < count; ++i) items_[static_cast<size_t>(i)] = nullptr;
    count_ = count;
}

TObject* TObjectList::Item(int index) const {
    if (index < 0 || index >= count_) Error();
    return items_[static_cast<size_t>(index)];
}

void TObjectList::Put(int index, TObject* object) {
    if (index < 0 || index >= count_) Error();
    items_[static_cast<size_t>(index)] = object;
}

void TObjectList::Notify(TObject* object) {
    if (OwnsObjects) delete object;
}

int TObjectList::Add(TObject* object) {
    if (count_ == Capacity()) Grow();
    items_[static_cast<size_t>(count_)] = object;
    return count_++;
}

void TObjectList::Clear() {
    items_.clear();
    items_.shrink_to_fit();
    count_ = 0;
}

int TObjectList::IndexOf(const TObject* object) const {
    const auto end = items_.begin() + count_;
    const auto it = std::find(items_.begin(), end, object);
    return it == end ? -1 : static_cast<int>(it - items_.begin());
}

void TObjectList::Insert(int index, TObject* object) { InsertAt(index, object); }

void TObjectList::InsertAt(int index, TObject* object) {
    if (index < 0 || index > count_) Error();
    if (count_ == Capacity()) Grow();
    std::copy_backward(items_.begin() + index, items_.begin() + count_, items_.begin() + count_ + 1);
    items_[static_cast<size_t>(index)] = object;
    ++count_;
}

TObject* TObjectList::First() const { return Item(0); }

TObject* TObjectList::Last() const { return Item(count_ - 1); }

TObject* TObjectList::Neighbour(const TObject* object, TNeighbour direction) const {
    if (!object) return direction == TNeighbour::Next ? First() : Last();
    const int index = IndexOf(object);
    if (index < 0)
        throw EListError(std::string("tObject ") + object->ClassName() + " not in item list");
    const int other = direction == TNeighbour::Next ? index + 1 : index - 1;
    return other >= 0 && other < count_ ? Item(other) : nullptr;
}

void TSortedObjectList::Put(int, TObject*) {
    throw EListError("Cannot <Put> an Object in a sorted list!");
}

int TSortedObjectList::Add(TObject* object) {
    int index = 0;
    if (Find(KeyOf(object), index)) {
        if (duplicates_ == dupIgnore) return -1;
        if (duplicates_ == dupError) throw EListError("Duplicate Object index");
    }
    InsertAt(index, object);
    return index;
}

void TSortedObjectList::Insert(int, TObject* object) { Add(object); }

int TSortedObjectList::IndexOf(const TObject* object) const {
    int index = 0;
    return Find(KeyOf(object), index) ? index : -1;
}

bool TSortedObjectList::Find(TKey key, int& index) const {
    int low = 0;
    int high = Count() - 1;
    bool found = false;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int c = Compare(KeyOf(Item(middle)), key);
        if (c < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
            if (c == 0) {
                found = true;
                if (duplicates_ != dupAccept) low = middle;
            }
        }
    }
    index = low;
    return found;
}

}  // namespace zip
