/*
 * Checks sending a message by name to a game object: which components answer, how the argument
 * must match, and what is logged when nothing fits. Components list their methods under names in
 * declare, and sendMessage calls the matching ones on that one object, in the order they were
 * added. The receivers write down what they heard, so the tests compare those notes and the log.
 * The last part covers handlers that add or remove components of the object while the message is
 * still being delivered.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

// Answers one message of each argument kind, writing down what it got.
class Listener : public cw::Component {
public:
    std::vector<std::string> heard;
    static void declare(cw::TypeBuilder<Listener>& t) {
        // The event entry is reached by sendMessage just like the plain messages, as the test with
        // "Grab" shows.
        t.message("Plain", &Listener::plain)
            .message("Count", &Listener::count)
            .message("Scale", &Listener::scale)
            .message("Say", &Listener::say)
            .event("Grab", &Listener::grab);
    }
    void plain() { heard.push_back("plain"); }
    void count(int n) { heard.push_back("count " + std::to_string(n)); }
    void scale(float f) { heard.push_back("scale " + std::to_string(f)); }
    void say(const std::string& s) { heard.push_back("say " + s); }
    void grab() { heard.push_back("grab"); }
};

// Knows only one of the messages, under the same name.
class OtherListener : public cw::Component {
public:
    int plains = 0;
    static void declare(cw::TypeBuilder<OtherListener>& t) {
        t.message("Plain", &OtherListener::plain);
    }
    void plain() { ++plains; }
};

// Takes no messages, so it serves as a component that delivery has to pass over.
class Deaf : public cw::Component {
public:
    static void declare(cw::TypeBuilder<Deaf>&) {}
};

class Messages : public ::testing::Test {
protected:
    void SetUp() override {
        // The three types are registered together, so asking for one of them is enough.
        if (!cw::Registry::has<Listener>()) {
            cw::Registry::add<Listener>("Listener");
            cw::Registry::add<OtherListener>("OtherListener");
            cw::Registry::add<Deaf>("Deaf");
        }
        // Empties the log, because some tests compare all of its lines.
        cw::Log::take();
    }
    cw::World world;
    cw::GameObject& target = world.create("Target");
};

TEST_F(Messages, EachArgumentKindReachesItsMethod) {
    auto& l = target.addComponent<Listener>();
    target.sendMessage("Plain");
    target.sendMessage("Count", 3);
    target.sendMessage("Scale", 0.5f);
    target.sendMessage("Say", std::string("hi"));
    target.sendMessage("Grab");
    // std::to_string writes a float with six decimals, so 0.5 is heard as 0.500000.
    EXPECT_EQ(l.heard,
              (std::vector<std::string>{"plain", "count 3", "scale 0.500000", "say hi", "grab"}));
    EXPECT_TRUE(cw::Log::take().empty());
}

// The message goes to both kinds of listener and to two of the same kind, but it does not go down
// to the child.
TEST_F(Messages, EveryComponentOfTheTargetAnswersAndNoOtherObject) {
    target.addComponent<Deaf>();
    auto& first = target.addComponent<Listener>();
    auto& second = target.addComponent<OtherListener>();
    auto& third = target.addComponent<Listener>();
    cw::GameObject& child = world.create("Child", &target);
    auto& onChild = child.addComponent<Listener>();

    target.sendMessage("Plain");
    EXPECT_EQ(first.heard.size(), 1u);
    EXPECT_EQ(second.plains, 1);
    EXPECT_EQ(third.heard.size(), 1u);
    EXPECT_TRUE(onChild.heard.empty());
}

// Mixes 7 deaf components, at i = 0, 3 and so on up to 18, with 21 listeners, so the receivers do
// not sit side by side.
TEST_F(Messages, ManyReceiversEachHearOnce) {
    std::vector<Listener*> all;
    for (int i = 0; i < 21; ++i) {
        if (i % 3 == 0) target.addComponent<Deaf>();
        // Keeping the pointers relies on a component staying at its address while more are added.
        all.push_back(&target.addComponent<Listener>());
    }
    target.sendMessage("Count", 4);
    for (auto* l : all) EXPECT_EQ(l->heard, (std::vector<std::string>{"count 4"}));
}

// Answers "Plain" by removing the component it was told about.
class Remover : public cw::Component {
public:
    // Must be set before "Plain" is sent, since remove dereferences it.
    cw::Component* victim = nullptr;
    static void declare(cw::TypeBuilder<Remover>& t) { t.message("Plain", &Remover::remove); }
    void remove() { gameObject().removeComponent(*victim); }
};

TEST_F(Messages, AComponentRemovedByAnEarlierReceiverHearsNothing) {
    if (!cw::Registry::has<Remover>()) cw::Registry::add<Remover>("Remover");
    // Added first so that it answers first, while the listener it removes is still waiting for its
    // turn.
    auto& remover = target.addComponent<Remover>();
    auto& removed = target.addComponent<Listener>();
    auto& kept = target.addComponent<Listener>();
    remover.victim = &removed;
    target.sendMessage("Plain");
    // The removed component can still be read here, because it is freed only at the end of a frame
    // and none has run.
    EXPECT_TRUE(removed.heard.empty());
    EXPECT_EQ(kept.heard.size(), 1u);
}

// Nothing happens, but a name no component takes is logged, once, in case it is misspelt.
TEST_F(Messages, NoReceiverMeansNoEffectAndIsLoggedOnce) {
    auto& l = target.addComponent<Listener>();
    cw::Log::take();
    // The target has a listener, but none of its messages has this name. Sending it twice must
    // give one line.
    target.sendMessage("Nobody");
    target.sendMessage("Nobody");
    // This name is known to listeners, but this object has none, so it gets a line of its own.
    world.create("Empty").sendMessage("Plain");
    EXPECT_TRUE(l.heard.empty());
    EXPECT_EQ(cw::Log::take(),
              (std::vector<std::string>{
                  "message \"Nobody\" to " + target.name() + ": no component of it takes it",
                  "message \"Plain\" to Empty: no component of it takes it"}));
}

// Switching off a component does not stop messages to it, whereas an object that is inactive
// receives none.
TEST_F(Messages, SwitchedOffComponentsStillAnswer) {
    auto& l = target.addComponent<Listener>();
    l.setEnabled(false);
    target.sendMessage("Count", 1);
    EXPECT_EQ(l.heard, (std::vector<std::string>{"count 1"}));
}

TEST_F(Messages, RemovedComponentsDoNotAnswer) {
    auto& l = target.addComponent<Listener>();
    target.removeComponent(l);
    target.sendMessage("Plain");
    EXPECT_TRUE(l.heard.empty());  // still allocated until the end of the frame
}

TEST_F(Messages, WrongArgumentLogsAndCallsNothing) {
    auto& l = target.addComponent<Listener>();
    auto& other = target.addComponent<OtherListener>();
    // One wrong pair for each message, and two for "Count": an argument where none is taken, none
    // where one is needed, or another type. Numbers are not converted either, so 1.5f does not fit
    // an int, nor 2 a float.
    const std::vector<std::pair<std::string, cw::MessageArg>> wrong{
        {"Plain", 1}, {"Count", cw::MessageArg()}, {"Count", 1.5f}, {"Scale", 2},
        {"Say", 7},   {"Grab", std::string("x")}};
    for (const auto& [name, arg] : wrong) {
        target.sendMessage(name, arg);
        // Taking the log in every round ties the lines to the pair just sent.
        const auto lines = cw::Log::take();
        // Stops the test on an empty log, since front() below needs a line.
        ASSERT_FALSE(lines.empty()) << name;
        EXPECT_NE(lines.front().find(name), std::string::npos) << lines.front();
        EXPECT_NE(lines.front().find("Target"), std::string::npos) << lines.front();
    }
    EXPECT_TRUE(l.heard.empty());
    EXPECT_EQ(other.plains, 0);
}

// Answers "Plain" by adding many components to its own object.
class Grower : public cw::Component {
public:
    static void declare(cw::TypeBuilder<Grower>& t) { t.message("Plain", &Grower::grow); }
    void grow() {
        // 64 additions make the object's component list grow while the message is still going
        // through it. They are deaf, so they add no answers.
        for (int i = 0; i < 64; ++i) gameObject().addComponent<Deaf>();
    }
};

TEST_F(Messages, AHandlerMayAddComponentsToItsOwnObject) {
    if (!cw::Registry::has<Grower>()) cw::Registry::add<Grower>("Grower");
    target.addComponent<Grower>();
    auto& l = target.addComponent<Listener>();
    target.sendMessage("Plain");
    // The listener was added after the Grower, so it is reached only if delivery goes on correctly
    // once the list has grown.
    EXPECT_EQ(l.heard.size(), 1u);
    // The 64 new ones, the Grower and the listener.
    EXPECT_EQ(target.components().size(), 66u);
}

}  // namespace
