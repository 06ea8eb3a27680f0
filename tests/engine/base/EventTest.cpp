/*
 * Pins down how an event calls its listeners: in the order added, with tokens for removal, and
 * with changes made by listeners during a call. Each listener appends to a shared list of strings,
 * so comparing that list checks both who ran and in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Event.h"

using engine::Event;
using engine::EventToken;

TEST(Event, RunsListenersInOrderAddedAndRemovesByToken) {
    Event<int, const std::string&> event;
    std::vector<std::string> seen;
    EventToken a = event.add([&](int n, const std::string& s) { seen.push_back("a" + std::to_string(n) + s); });
    event.add([&](int n, const std::string& s) { seen.push_back("b" + std::to_string(n) + s); });
    event.invoke(1, "x");
    EXPECT_TRUE(event.remove(a));
    // A token works once; using it again, or passing an unknown one, returns false and leaves the
    // other listener in place.
    EXPECT_FALSE(event.remove(a));
    EXPECT_FALSE(event.remove(999));
    event(2, "y");
    EXPECT_EQ(seen, (std::vector<std::string>{"a1x", "b1x", "b2y"}));
    event.clear();
    event.invoke(3, "z");
    EXPECT_EQ(seen.size(), 3u);
}

TEST(Event, ListenersMayChangeTheEventWhileItRuns) {
    Event<> event;
    std::vector<std::string> seen;
    // The lambdas capture these by reference, because a token exists only after add returns. Both
    // are set before invoke.
    EventToken self = 0, victim = 0;
    bool added = false;
    event.add([&] {
        seen.push_back("adder");
        if (!added) event.add([&] { seen.push_back("late"); });
        added = true;
    });
    self = event.add([&] {
        seen.push_back("once");
        event.remove(self);
    });
    event.add([&] {
        seen.push_back("killer");
        event.remove(victim);
    });
    victim = event.add([&] { seen.push_back("victim"); });

    event.invoke();
    // "late" was added during the call: it waits for the next one; "victim" was removed
    // before its turn came.
    EXPECT_EQ(seen, (std::vector<std::string>{"adder", "once", "killer"}));
    seen.clear();
    // The killer removes the victim's token a second time here, which has no effect.
    event.invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"adder", "killer", "late"}));
}
