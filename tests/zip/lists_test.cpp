/*
 * Checks the object lists: TObjectList growth, index errors, insertion and neighbour walks,
 * ownership when the slot is std::unique_ptr, and TSortedObjectList ordering under each duplicate
 * mode. Counted items bump a shared counter when destroyed, so ownership is judged by how many
 * destructors ran, and ListMessage turns each EListError into text to compare.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/exceptions.h"
#include "zip/classlib/object_list.h"

using namespace zip;

namespace {

// The optional deaths counter rises once per destruction, telling freed items from ones handed
// back.
struct Counted : TObject {
    explicit Counted(int k, int* deaths = nullptr) : key(k), deaths(deaths) {}
    ~Counted() override {
        if (deaths) ++*deaths;
    }
    const char* ClassName() const override { return "Counted"; }
    int key;
    int* deaths;
};

// Orders by key alone, so distinct objects with equal keys count as duplicates; the slot parameter
// lets one comparison serve borrowed pointers and std::unique_ptr slots.
template <class Slot>
struct ByKey : TSortedObjectList<Slot> {
    using TSortedObjectList<Slot>::TSortedObjectList;
    int Compare(const Counted* a, const Counted* b) const override { return a->key - b->key; }
};
using CountedView = TObjectList<Counted*>;

// Other exception types pass through uncaught.
std::string ListMessage(const std::function<void()>& f) {
    try {
        f();
    } catch (const EListError& e) {
        return e.Message();
    }
    return "no error";
}

}  // namespace

TEST(ObjectList, GrowsInStepsAndRefusesThe65521stItem) {
    CountedView list;
    Counted item(0);
    // Each Add to a full list raises the capacity through these steps, starting from an empty list
    // of capacity 0.
    const int expected[] = {4, 8, 16, 32, 48};
    for (int cap : expected) {
        while (list.Count() < list.Capacity()) list.Add(&item);
        list.Add(&item);
        EXPECT_EQ(list.Capacity(), cap);
    }
    while (list.Count() < 65520) list.Add(&item);
    EXPECT_EQ(list.Capacity(), 65520);
    // 65520 is the ceiling: the next Add raises and leaves the count unchanged.
    EXPECT_EQ(ListMessage([&] { list.Add(&item); }), "List Index Error");
    EXPECT_EQ(list.Count(), 65520);
}

TEST(ObjectList, IndexErrorsAndInsertion) {
    CountedView list;
    Counted a(1), b(2), c(3);
    EXPECT_EQ(ListMessage([&] { list.First(); }), "List Index Error");
    list.Add(&a);
    list.Add(&c);
    list.Insert(1, &b);
    EXPECT_EQ(list.Item(1), &b);
    EXPECT_EQ(list.IndexOf(&c), 2);
    EXPECT_EQ(ListMessage([&] { list.Item(3); }), "List Index Error");
    // With three items, index 5 is past the end; a capacity below the count or a count past the
    // ceiling is refused too.
    EXPECT_EQ(ListMessage([&] { list.Insert(5, &a); }), "List Index Error");
    EXPECT_EQ(ListMessage([&] { list.SetCapacity(2); }), "List Index Error");
    EXPECT_EQ(ListMessage([&] { list.SetCount(65535); }), "List Index Error");
    // A null item starts the walk at either end; stepping past the end gives nullptr, while an
    // object not in the list raises with its ClassName.
    EXPECT_EQ(list.Neighbour(nullptr, TNeighbour::Next), &a);
    EXPECT_EQ(list.Neighbour(nullptr, TNeighbour::Previous), &c);
    EXPECT_EQ(list.Neighbour(&b, TNeighbour::Previous), &a);
    EXPECT_EQ(list.Neighbour(&c, TNeighbour::Next), nullptr);
    Counted stranger(9);
    EXPECT_EQ(ListMessage([&] { list.Neighbour(&stranger, TNeighbour::Next); }),
              "tObject Counted not in item list");
}

TEST(ObjectList, AnOwningListFreesItsItemsAndHandsBackWhatItDrops) {
    int deaths = 0;
    {
        TObjectList<std::unique_ptr<Counted>> list;
        list.Add(std::make_unique<Counted>(1, &deaths));
        list.Add(std::make_unique<Counted>(2, &deaths));
    }
    EXPECT_EQ(deaths, 2);
    TObjectList<std::unique_ptr<Counted>> list;
    list.Add(std::make_unique<Counted>(3, &deaths));
    list.Add(std::make_unique<Counted>(4, &deaths));
    // Put hands back the displaced item and Clear hands back every item, so deaths stays at 2:
    // items 3, 5 and 4 are all still alive.
    const std::unique_ptr<Counted> replaced = list.Put(0, std::make_unique<Counted>(5, &deaths));
    EXPECT_EQ(replaced->key, 3);
    std::vector<std::unique_ptr<Counted>> cleared = list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 0);
    ASSERT_EQ(cleared.size(), 2u);
    EXPECT_EQ(cleared[0]->key, 5);
    EXPECT_EQ(deaths, 2);
}

TEST(SortedObjectList, ARefusedObjectStaysWithTheCaller) {
    int deaths = 0;
    ByKey<std::unique_ptr<Counted>> list(dupIgnore);
    list.Add(std::make_unique<Counted>(2, &deaths));
    auto again = std::make_unique<Counted>(2, &deaths);
    // A refused duplicate stays with the caller: Add returns -1 and again still owns the object,
    // and the raising mode below keeps it too.
    EXPECT_EQ(list.Add(std::move(again)), -1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(deaths, 0);

    ByKey<std::unique_ptr<Counted>> strict(dupError);
    strict.Add(std::make_unique<Counted>(2, &deaths));
    EXPECT_EQ(ListMessage([&] { strict.Add(std::move(again)); }), "Duplicate Object index");
    EXPECT_NE(again, nullptr);
}

TEST(SortedObjectList, DuplicateModes) {
    Counted one(1), two(2), twoAgain(2), three(3);
    {
        ByKey<Counted*> list(dupError);
        list.Add(&three);
        list.Add(&one);
        list.Add(&two);
        EXPECT_EQ(ListMessage([&] { list.Add(&twoAgain); }), "Duplicate Object index");
        EXPECT_EQ(list.Count(), 3);
        EXPECT_EQ(list.Item(0), &one);
        EXPECT_EQ(list.Item(2), &three);
        // IndexOf searches by key, so a distinct object with key 2 finds the stored one.
        EXPECT_EQ(list.IndexOf(&twoAgain), 1);  // found by key
        EXPECT_EQ(ListMessage([&] { list.Put(0, &one); }), "Cannot <Put> an Object in a sorted list!");
    }
    {
        ByKey<Counted*> list(dupIgnore);
        list.Add(&two);
        EXPECT_EQ(list.Add(&twoAgain), -1);
        EXPECT_EQ(list.Count(), 1);
        EXPECT_EQ(list.Item(0), &two);
    }
    {
        ByKey<Counted*> list(dupAccept);
        list.Add(&one);
        list.Add(&two);
        list.Add(&three);
        list.Insert(0, &twoAgain);  // the index is ignored; equal keys go first
        EXPECT_EQ(list.Item(1), &twoAgain);
        EXPECT_EQ(list.Item(2), &two);
        int index = -1;
        // The list is now one, twoAgain, two, three; Find reports the first equal key, twoAgain's
        // 1, and on a miss the insertion point, 4 after three.
        EXPECT_TRUE(list.Find(&two, index));
        EXPECT_EQ(index, 1);
        Counted four(4);
        EXPECT_FALSE(list.Find(&four, index));
        EXPECT_EQ(index, 4);
    }
}
