/*
 * Checks three rules of TCallbackList: ids run on from list to list and name an entry only in the
 * list that issued them, a call keeps to the entries present when it began, and an empty entry
 * throws out of the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vanto/core/CallbackList.h"

namespace vanto {
namespace {

TEST(CallbackList, EntriesAreNumberedAcrossListsAndFoundByTheirId) {
    TCallbackList<std::string&> first;
    TCallbackList<int> second;
    const std::int32_t a = first.add([](std::string& log) { log += "a"; });
    const std::int32_t b = second.add([](int) {});
    const std::int32_t c = first.add([](std::string& log) { log += "c"; });
    EXPECT_GT(a, 0);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(c, b + 1);

    std::string log;
    first.callAll(log);
    EXPECT_EQ(log, "ac");
    EXPECT_TRUE(first.remove(a));
    EXPECT_FALSE(first.remove(a));
    EXPECT_FALSE(first.remove(b));  // an entry of the other list
    first.callAll(log);
    EXPECT_EQ(log, "acc");
}

TEST(CallbackList, ACallRunsOverTheEntriesPresentWhenItBegan) {
    TCallbackList<> list;
    std::vector<std::string> calls;
    std::int32_t self = 0;
    // The lambda takes self by reference because add returns the id after the lambda is built; a
    // copy would still hold 0 and remove nothing.
    self = list.add([&] {
        calls.push_back("self");
        list.remove(self);
        list.add([&] { calls.push_back("added"); });
    });
    list.callAll();
    EXPECT_EQ(calls, std::vector<std::string>{"self"});
    list.callAll();
    // The first call removed the original entry, so the second call appends "added" alone.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "added"}));
}

TEST(CallbackList, AnEmptyEntryRaisesAndStopsTheCall) {
    TCallbackList<> list;
    int calls = 0;
    list.add(nullptr);
    list.add([&] { ++calls; });
    EXPECT_THROW(list.callAll(), std::bad_function_call);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace vanto
