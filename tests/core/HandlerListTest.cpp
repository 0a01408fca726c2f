/*
 * Checks a list of subscribed methods that are called in turn by raise: their order, duplicates,
 * removal, and changes made while a delivery is under way. The receivers write their name and
 * method into one shared list of calls, and the tests compare that list after a raise. The rule
 * behind the later tests is that a raise works through the handlers present when it began, so
 * changes show only in raises begun afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/HandlerList.h"

namespace {

// Shared by the receivers so that the order between them can be seen. It outlives a test and is
// therefore cleared in SetUp.
std::vector<std::string> calls;

// A receiver with two handlers, and room for a test to act from inside a delivery.
struct Receiver {
    std::string name;
    std::function<void()> during;
    void first() {
        calls.push_back(name + ".first");
        // Runs after the receiver's own line is written, so whatever the action causes is listed
        // behind that line.
        if (during) during();
    }
    void second() { calls.push_back(name + ".second"); }
};

class Handlers : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    // Clears the calls first, so the answer covers this raise alone, including raises nested
    // inside it.
    std::vector<std::string> raised() {
        calls.clear();
        list.raise();
        return calls;
    }
    cw::HandlerList<> list;
    Receiver a{"a", {}}, b{"b", {}}, c{"c", {}};
};

using Calls = std::vector<std::string>;

TEST_F(Handlers, EmptyListRaisesNothing) {
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(raised().empty());
}

TEST_F(Handlers, DeliversInSubscriptionOrderIncludingDuplicates) {
    list.subscribe<&Receiver::first>(&a);
    list.subscribe<&Receiver::first>(&b);
    list.subscribe<&Receiver::first>(&a);
    EXPECT_EQ(raised(), (Calls{"a.first", "b.first", "a.first"}));
}

// Removal takes the last match and one match per call: a, b, a becomes a, b and then b.
TEST_F(Handlers, UnsubscribeRemovesTheMostRecentRegistration) {
    list.subscribe<&Receiver::first>(&a);
    list.subscribe<&Receiver::first>(&b);
    list.subscribe<&Receiver::first>(&a);
    list.unsubscribe<&Receiver::first>(&a);
    EXPECT_EQ(raised(), (Calls{"a.first", "b.first"}));
    list.unsubscribe<&Receiver::first>(&a);
    EXPECT_EQ(raised(), (Calls{"b.first"}));
}

TEST_F(Handlers, UnsubscribeMatchesReceiverAndMethodBoth) {
    list.subscribe<&Receiver::first>(&a);
    list.subscribe<&Receiver::second>(&a);
    list.unsubscribe<&Receiver::second>(&b);  // not in the list: nothing happens
    list.unsubscribe<&Receiver::first>(&c);
    EXPECT_EQ(raised(), (Calls{"a.first", "a.second"}));
    list.unsubscribe<&Receiver::first>(&a);
    EXPECT_EQ(raised(), (Calls{"a.second"}));
}

// The first raise still reaches b, although a has just removed it, and does not yet reach the new
// c.second.
TEST_F(Handlers, ChangesDuringDeliveryApplyToLaterRaises) {
    list.subscribe<&Receiver::first>(&a);
    list.subscribe<&Receiver::first>(&b);
    list.subscribe<&Receiver::first>(&c);
    a.during = [&] {
        list.unsubscribe<&Receiver::first>(&a);
        list.unsubscribe<&Receiver::first>(&b);
        list.subscribe<&Receiver::second>(&c);
    };
    EXPECT_EQ(raised(), (Calls{"a.first", "b.first", "c.first"}));
    // a is out of the list by now, so its action does not run a second time.
    EXPECT_EQ(raised(), (Calls{"c.first", "c.second"}));
}

// Even emptying the list does not cut short the delivery that is running. The next raise finds
// nothing.
TEST_F(Handlers, ClearingDuringDeliveryStillReachesEveryone) {
    list.subscribe<&Receiver::first>(&a);
    list.subscribe<&Receiver::first>(&b);
    a.during = [&] { list.clear(); };
    EXPECT_EQ(raised(), (Calls{"a.first", "b.first"}));
    EXPECT_TRUE(raised().empty());
}

// The inner raise runs inside a's handler, so both of its calls come before the outer one moves on
// to b.
TEST_F(Handlers, NestedRaiseIsDeliveredCompletelyFirst) {
    cw::HandlerList<> other;
    other.subscribe<&Receiver::second>(&b);
    other.subscribe<&Receiver::second>(&c);
    list.subscribe<&Receiver::first>(&a);
    list.subscribe<&Receiver::first>(&b);
    a.during = [&] { other.raise(); };
    EXPECT_EQ(raised(), (Calls{"a.first", "b.second", "c.second", "b.first"}));
}

TEST_F(Handlers, NestedRaiseOfTheSameListSeesItsChanges) {
    // The inner raise starts from the list as it is then; the outer goes on with its own copy.
    list.subscribe<&Receiver::first>(&a);
    list.subscribe<&Receiver::second>(&b);
    int depth = 0;
    a.during = [&] {
        // The inner raise calls a.first again. Without this stop it would raise once more without
        // end.
        if (depth++ > 0) return;
        list.unsubscribe<&Receiver::second>(&b);
        list.subscribe<&Receiver::second>(&c);
        list.raise();
    };
    // The outer raise calls a, the inner one then calls a and c from the changed list, and the
    // outer finishes with b, which it still holds.
    EXPECT_EQ(raised(), (Calls{"a.first", "a.first", "c.second", "b.second"}));
}

TEST(HandlerListPayload, PassesTheArgumentsToEveryHandler) {
    struct Volume {
        std::vector<int> got;
        void set(int step) { got.push_back(step); }
    } sound, music;
    cw::HandlerList<int> list;
    list.subscribe<&Volume::set>(&sound);
    list.subscribe<&Volume::set>(&music);
    list.raise(3);
    list.raise(-2);
    EXPECT_EQ(sound.got, (std::vector<int>{3, -2}));
    EXPECT_EQ(music.got, (std::vector<int>{3, -2}));

    struct Sounds {
        std::vector<std::string> got;
        void play(const std::string& name) { got.push_back(name); }
    } player;
    // The argument is passed by reference. The string made from the literal lives only until raise
    // returns, so play keeps a copy of it.
    cw::HandlerList<const std::string&> sounds;
    sounds.subscribe<&Sounds::play>(&player);
    sounds.raise("ModSound2");
    EXPECT_EQ(player.got, (std::vector<std::string>{"ModSound2"}));
}

}  // namespace
