// Lists of object references, plain and sorted by a key.
#pragma once
#include <vector>

namespace zip {

// Root of the objects the lists hold; the class name appears in messages.
class TObject {
public:
    virtual ~TObject() = default;
    virtual const char* ClassName() const { return "TObject"; }
};

enum class TNeighbour { Next, Previous };

class TObjectList : public TObject {
public:
    // The capacity never reaches this many slots.
    static constexpr int kCapacityLimit = 65535;

    TObjectList() = default;
    // Frees every item when the list owns its objects.
    ~TObjectList() override;
    TObjectList(const TObjectList&) = delete;
    TObjectList& operator=(const TObjectList&) = delete;
    const char* ClassName() const override { return "TObjectList"; }

    [[noreturn]] virtual void Error() const;
    virtual void Grow();
    // Replaces item i; the old object is not freed.
    virtual void Put(int index, TObject* object);
    // Frees the object when the list owns its objects.
    virtual void Notify(TObject* object);
    // The index the object went to, or -1 when it was not added.
    virtual int Add(TObject* object);
    // Empties the list without freeing the objects.
    virtual void Clear();
    virtual int IndexOf(const TObject* object) const;
    virtual void Insert(int index, TObject* object);
    virtual TObject* First() const;
    virtual TObject* Last() const;
    // The item after or before `object`; with no object, the first or last.
    // Null beyond either end.
    virtual TObject* Neighbour(const TObject* object, TNeighbour direction) const;

    TObject* Item(int index) const;
    int Count() const { return count_; }
    int Capacity() const { return static_cast<int>(items_.size()); }
    void SetCapacity(int capacity);
    void SetCount(int count);

    bool OwnsObjects = true;

protected:
    // Shifts items up and stores the object at `index`, without any order rule.
    void InsertAt(int index, TObject* object);

private:
    std::vector<TObject*> items_;  // every slot of the capacity
    int count_ = 0;
};

enum TDuplicates { dupIgnore = 0, dupAccept = 1, dupError = 2 };

// A list kept in the order of Compare over the items' keys.
class TSortedObjectList : public TObjectList {
public:
    using TKey = const TObject*;

    explicit TSortedObjectList(TDuplicates duplicates) : duplicates_(duplicates) {}
    const char* ClassName() const override { return "TSortedObjectList"; }

    // Always raises: positions belong to the order.
    void Put(int index, TObject* object) override;
    // dupIgnore returns -1 and leaves the object with the caller.
    int Add(TObject* object) override;
    int IndexOf(const TObject* object) const override;
    // The index is ignored; the object goes where its key belongs.
    void Insert(int index, TObject* object) override;

    virtual TKey KeyOf(const TObject* object) const { return object; }
    virtual int Compare(TKey listed, TKey key) const = 0;
    // Binary search. With dupAccept the index is the first position whose
    // item does not compare below the key; otherwise that of an equal item.
    virtual bool Find(TKey key, int& index) const;

    TDuplicates Duplicates() const { return duplicates_; }

private:
    TDuplicates duplicates_;
};

}  // namespace zip
