#include "platform/core/ActiveList.h"

#include <gtest/gtest.h>

#include <vector>

namespace owie {
namespace {

std::vector<int> Visit(ActiveList<int>& list) {
    std::vector<int> seen;
    list.ForEach([&](int& v) { seen.push_back(v); });
    return seen;
}

TEST(ActiveListTest, MembersStayInJoiningOrderThroughRemovalsAndSweeps) {
    std::vector<int> values(100);
    ActiveList<int> list;
    for (size_t i = 0; i < values.size(); ++i) {
        values[i] = static_cast<int>(i);
        list.Add(&values[i]);
    }
    list.Add(&values[3]);  // already a member: no second visit
    // Remove every even one, enough to sweep the blanks out more than once.
    std::vector<int> expected;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i % 2 == 0) {
            list.Remove(&values[i]);
        } else {
            expected.push_back(static_cast<int>(i));
        }
    }
    list.Remove(&values[0]);  // not a member any more: nothing happens
    EXPECT_EQ(list.Size(), 50u);
    EXPECT_EQ(Visit(list), expected);
    // Removing and adding again after sweeps still finds the right slots.
    list.Remove(&values[99]);
    list.Add(&values[0]);
    expected.pop_back();
    expected.push_back(0);
    EXPECT_EQ(Visit(list), expected);
    EXPECT_FALSE(list.Contains(&values[99]));
    EXPECT_TRUE(list.Contains(&values[0]));
}

TEST(ActiveListTest, LeaversDuringAPassAreNotVisitedAndJoinersWaitForTheNext) {
    int a = 1, b = 2, c = 3, d = 4;
    ActiveList<int> list;
    for (int* v : {&a, &b, &c}) list.Add(v);
    std::vector<int> seen;
    list.ForEach([&](int& v) {
        seen.push_back(v);
        if (v == 1) {
            list.Remove(&b);
            list.Remove(&a);
            list.Add(&d);
        }
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
    EXPECT_EQ(Visit(list), (std::vector<int>{3, 4}));
}

}  // namespace
}  // namespace owie
