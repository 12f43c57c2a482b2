// Lists of objects, plain and sorted by a key, with the class library's
// figures: the capacity grows by 4, 8 or 16 slots and stays below 65,535,
// and misuse raises EListError with the library's texts.
//
// Who owns the items is in the slot type. A list of std::unique_ptr<T> owns
// them: Add takes an object only when it goes into the list, and the list
// frees what it holds when it is destroyed. A list of T* is a view of
// objects another list owns.
//
// The product calls Add, Find, Item and Count (and Compare through them).
// It never calls Put, Insert, Clear, IndexOf, First, Last, Neighbour,
// SetCapacity, SetCount or Grow on its own: they complete the library's
// interface and are held to it by the tests only.
#pragma once
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace zip {

// Root of the objects the lists hold; the class name appears in messages.
class TObject {
public:
    virtual ~TObject() = default;
    virtual const char* ClassName() const { return "TObject"; }
};

enum class TNeighbour { Next, Previous };

// The lists' failures, with the library's texts.
[[noreturn]] void RaiseListIndexError();
[[noreturn]] void RaiseNotInList(const TObject& object);
[[noreturn]] void RaiseSortedPut();
[[noreturn]] void RaiseDuplicate();
// The capacity after one growth step.
int GrownCapacity(int capacity);

template <class Slot>
class TObjectList : public TObject {
public:
    using T = typename std::pointer_traits<Slot>::element_type;
    // The capacity never reaches this many slots, unless a list is made
    // with a limit of its own.
    static constexpr int kCapacityLimit = 65535;

    explicit TObjectList(int capacityLimit = kCapacityLimit) : capacityLimit_(capacityLimit) {}
    TObjectList(const TObjectList&) = delete;
    TObjectList& operator=(const TObjectList&) = delete;
    const char* ClassName() const override { return "TObjectList"; }

    [[noreturn]] void Error() const { RaiseListIndexError(); }
    void Grow() { SetCapacity(GrownCapacity(capacity_)); }

    // The index the object went to, or -1 when it was not added. The object
    // is moved from only when it was added: otherwise it stays with the caller.
    virtual int Add(Slot&& object) {
        InsertAt(Count(), std::move(object));
        return Count() - 1;
    }
    virtual void Insert(int index, Slot&& object) { InsertAt(index, std::move(object)); }
    // Replaces item i and hands the old one back: the list does not free it.
    virtual Slot Put(int index, Slot&& object) {
        CheckIndex(index);
        return std::exchange(items_[static_cast<size_t>(index)], std::move(object));
    }
    // Empties the list, capacity included, and hands the items back unfreed.
    std::vector<Slot> Clear() {
        capacity_ = 0;
        return std::exchange(items_, {});
    }

    // The first slot holding this very object, or -1.
    virtual int IndexOf(const T* object) const {
        for (int i = 0; i < Count(); ++i)
            if (Item(i) == object) return i;
        return -1;
    }
    T* Item(int index) const {
        CheckIndex(index);
        return Address(items_[static_cast<size_t>(index)]);
    }
    T* First() const { return Item(0); }
    T* Last() const { return Item(Count() - 1); }
    // The item after or before `object`; with no object, the first or last.
    // Null beyond either end.
    T* Neighbour(const T* object, TNeighbour direction) const {
        if (!object) return direction == TNeighbour::Next ? First() : Last();
        const int index = IndexOf(object);
        if (index < 0) RaiseNotInList(*object);
        const int other = direction == TNeighbour::Next ? index + 1 : index - 1;
        return other >= 0 && other < Count() ? Item(other) : nullptr;
    }

    int Count() const { return static_cast<int>(items_.size()); }
    int Capacity() const { return capacity_; }
    void SetCapacity(int capacity) {
        if (capacity == capacity_) return;
        if (capacity < Count() || capacity >= capacityLimit_) Error();
        // The library's steps stay a figure: reserving each of them would
        // copy a long list once per 16 items.
        capacity_ = capacity;
    }
    // New slots are empty; the items of dropped slots are freed when owned.
    void SetCount(int count) {
        if (count < 0 || count >= capacityLimit_) Error();
        if (count > capacity_) SetCapacity(count);
        items_.resize(static_cast<size_t>(count));
    }

protected:
    static T* Address(const Slot& slot) {
        if constexpr (std::is_pointer_v<Slot>)
            return slot;
        else
            return slot.get();
    }
    // Stores the object at `index`, moving the items from there up, without
    // any order rule.
    void InsertAt(int index, Slot&& object) {
        if (index < 0 || index > Count()) Error();
        if (Count() == capacity_) Grow();
        items_.insert(items_.begin() + index, std::move(object));
    }

private:
    void CheckIndex(int index) const {
        if (index < 0 || index >= Count()) Error();
    }

    std::vector<Slot> items_;  // the items in use; capacity_ is the library's own figure
    int capacity_ = 0;
    int capacityLimit_;
};

enum TDuplicates { dupIgnore = 0, dupAccept = 1, dupError = 2 };

// A list kept in the order of Compare over the items' keys.
template <class Slot>
class TSortedObjectList : public TObjectList<Slot> {
    using Base = TObjectList<Slot>;

public:
    using typename Base::T;
    using TKey = const T*;

    explicit TSortedObjectList(TDuplicates duplicates, int capacityLimit = Base::kCapacityLimit)
        : Base(capacityLimit), duplicates_(duplicates) {}
    const char* ClassName() const override { return "TSortedObjectList"; }

    // The object goes where its key belongs. dupIgnore returns -1 and leaves
    // the object with the caller; dupError raises and leaves it there too.
    int Add(Slot&& object) override {
        int index = 0;
        if (Find(KeyOf(Base::Address(object)), index)) {
            if (duplicates_ == dupIgnore) return -1;
            if (duplicates_ == dupError) RaiseDuplicate();
        }
        this->InsertAt(index, std::move(object));
        return index;
    }
    // The index is ignored, as positions belong to the order.
    void Insert(int, Slot&& object) override { Add(std::move(object)); }
    // Always raises.
    Slot Put(int, Slot&&) override { RaiseSortedPut(); }
    // Found by key, not by identity.
    int IndexOf(const T* object) const override {
        int index = 0;
        return Find(KeyOf(object), index) ? index : -1;
    }

    virtual TKey KeyOf(const T* object) const { return object; }
    virtual int Compare(TKey listed, TKey key) const = 0;
    // Binary search. With dupAccept the index is the first position whose
    // item does not compare below the key; otherwise that of an equal item.
    virtual bool Find(TKey key, int& index) const {
        int low = 0;
        int high = this->Count() - 1;
        bool found = false;
        while (low <= high) {
            const int middle = (low + high) / 2;
            const int c = Compare(KeyOf(this->Item(middle)), key);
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

    TDuplicates Duplicates() const { return duplicates_; }

private:
    TDuplicates duplicates_;
};

}  // namespace zip
