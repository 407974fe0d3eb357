/*
 * Exercises TObjectList, the named list of TParseObj that the parser keeps. Objects go in as
 * unique_ptr through Add, which hands back a raw pointer. Remove takes an object out of Count,
 * Find and Contains but keeps the rest in order and leaves the removed object alive. Clear then
 * empties the list.
 */
#include "calc/ParseObj.h"

#include <gtest/gtest.h>
#include <string>

namespace zul {
namespace {

// Makes a variable object with the given name and hands ownership to the list. It returns the
// pointer from Add, which the tests compare with what Find and Items give back.
TParseObj* AddName(TObjectList& list, std::u16string name) {
    auto obj = std::make_unique<TParseObj>(0, VarObject);
    obj->NameStr = std::move(name);
    return list.Add(std::move(obj));
}

// Removes the middle of three entries. The two left must shift down to indexes 0 and 1, and "B"
// must be findable again once a new object of that name is added.
TEST(ObjectList, RemovalKeepsTheOrderOfTheOthers) {
    TObjectList list;
    TParseObj* a = AddName(list, u"A");
    TParseObj* b = AddName(list, u"B");
    TParseObj* c = AddName(list, u"C");
    list.Remove(b);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0), a);
    EXPECT_EQ(list.Items(1), c);
    EXPECT_EQ(list.Find(u"B"), nullptr);
    EXPECT_FALSE(list.Contains(b));
    EXPECT_EQ(list.Find(u"C"), c);
    TParseObj* b2 = AddName(list, u"B"); // a removed name may be entered again
    EXPECT_EQ(list.Find(u"B"), b2);
    EXPECT_EQ(list.Last(), b2);
    EXPECT_EQ(b->NameStr, u"B"); // removed objects stay alive until Clear
}

// Adds the names "0" to "19999" and removes every third one (k % 3 == 0) right after adding it, so
// lookups must stay correct while removals and additions interleave.
TEST(ObjectList, ManyNamesWithRemovalsInBetween) {
    TObjectList list;
    std::vector<TParseObj*> objs;
    for (int k = 0; k < 20000; ++k) {
        const std::string n = std::to_string(k);
        objs.push_back(AddName(list, std::u16string(n.begin(), n.end())));
        if (k % 3 == 0)
            list.Remove(objs.back());
    }
    for (int k = 0; k < 20000; ++k) {
        const std::string n = std::to_string(k);
        EXPECT_EQ(list.Find(std::u16string(n.begin(), n.end())), k % 3 == 0 ? nullptr : objs[k])
            << k;
    }
    // From 0 to 19999 the values with k % 3 == 0 are 0, 3, …, 19998, which is 6667 of them. That
    // leaves 13333 objects.
    EXPECT_EQ(list.Count(), 20000 - 6667);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Find(u"5"), nullptr);
}

} // namespace
} // namespace zul
