/*
 * Tests how behaviours get their event and message handlers bound, called and unbound, and how
 * they send messages out. The listener types declare handlers by overriding a hook; the binding
 * happens when the behaviour starts, so a test makes its objects, runs a frame and then pushes.
 * EventManager walks the handlers bound to a name, and destroying the object takes its bindings
 * away. The later tests disturb that walk: objects destroyed, handlers added or removed, and
 * arguments of the wrong type.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "game/framework/BaseBehaviour.hpp"
#include "game/framework/EventManager.hpp"
#include "game/framework/GamePauseEvent.hpp"
#include "game/framework/ShowHiddenBlockEvent.hpp"
#include "game/framework/UpdateCoinEvent.hpp"
#include "game/online/CSGetLeaderBoard.hpp"
#include "game/online/ConnectionManager.hpp"
#include "support/LogCapture.hpp"
#include "support/GameFixture.hpp"

namespace {
struct Listener : BaseBehaviour {
    int pauses = 0, resumes = 0, coins = 0;
    // A weak reference, tested before use, because a later pause arrives when the victim is
    // already gone.
    engine::Weak<engine::GameObject> victim;  // destroyed by this listener's pause handler
    void EventGamePause(GamePauseEvent& e) {
        (e.pause ? pauses : resumes)++;
        if (victim.Get()) runtime().Destroy(victim.Get());
    }
    // Declared by some subclasses but not by Listener, so a plain Listener never counts a coin.
    void EventUpdateCoin(UpdateCoinEvent&) { ++coins; }
    engine::Runtime& runtime() { return gameObject()->runtime(); }

protected:
    void DeclareEventHandlers(HandlerDeclarations& d) override {
        // An override calls its base first; without that the inherited handlers would not be
        // declared.
        BaseBehaviour::DeclareEventHandlers(d);
        d.On(EventConst::GAME_PAUSE, this, &Listener::EventGamePause);
    }
};

// Inherits the pause handler and adds one of its own.
struct CoinListener : Listener {
protected:
    void DeclareEventHandlers(HandlerDeclarations& d) override {
        Listener::DeclareEventHandlers(d);
        d.On(EventConst::UPDATE_COIN, this, &Listener::EventUpdateCoin);
    }
};

// Declares two handlers under one name: the second binding must fail.
struct Twice : Listener {
    bool startFinished = false;
    void Start() override {
        Listener::Start();
        // Reached only if the base Start returns normally, which makes the flag show whether the
        // binding error came through.
        startFinished = true;
    }

protected:
    void DeclareEventHandlers(HandlerDeclarations& d) override {
        Listener::DeclareEventHandlers(d);
        // The duplicate stands before the coin handler on purpose of order: the coin staying
        // unbound shows that declaring stops at the error.
        d.On(EventConst::GAME_PAUSE, this, &Listener::EventGamePause);
        d.On(EventConst::UPDATE_COIN, this, &Listener::EventUpdateCoin);
    }
};

struct Silent : BaseBehaviour {};

// Handles a server message's name as well as an event.
struct MessageListener : Listener {
    int messages = 0;
    void MessageTest(UpdateCoinEvent&) { ++messages; }

protected:
    void DeclareMessageHandlers(HandlerDeclarations& d) override {
        Listener::DeclareMessageHandlers(d);
        d.On("SC_TEST", this, &MessageListener::MessageTest);
    }
};

class UndeclaredEvent : public BaseEvent {};

class EventManagerTest : public GameFixture {
protected:
    template <typename T>
    T* Make(const char* name) {
        // The component is attached but not started, so nothing is bound until the caller runs a
        // frame.
        T* t = engine::GameObject::Create(name)->AddComponent<T>();
        return t;
    }
    void Pause(bool pause) {
        GamePauseEvent e(pause);
        EventManager::PushEvent(e);
    }
};
}  // namespace

TEST_F(EventManagerTest, StartBindsDeclaredAndInheritedHandlersDestroyUnbinds) {
    auto* a = Make<Listener>("A");
    auto* b = Make<CoinListener>("B");
    auto* silent = Make<Silent>("S");
    Pause(true);
    EXPECT_EQ(a->pauses, 0) << "bound only when the behaviour starts";
    Frames(1);
    Pause(true);
    UpdateCoinEvent coin;
    EventManager::PushEvent(coin);
    EXPECT_EQ(a->pauses, 1);
    EXPECT_EQ(b->pauses, 1) << "the inherited handler is bound";
    EXPECT_EQ(b->coins, 1);
    EXPECT_EQ(a->coins, 0);
    EXPECT_TRUE(silent->eventHandlersInThis.empty());
    EXPECT_TRUE(silent->eventDicInThis.empty());
    // The inherited pause handler and its own coin handler.
    EXPECT_EQ(b->eventHandlersInThis.size(), 2u);

    runtime->Destroy(a->gameObject());
    // One frame lets the destruction take effect; the pointer a must not be used after it.
    Frames(1);
    Pause(false);
    EXPECT_EQ(b->resumes, 1) << "the others still hear it";
    EXPECT_EQ(EventManager::HandlerCount(EventConst::GAME_PAUSE), 1);
}

TEST_F(EventManagerTest, MessageAndEventBindingsAreKeptApartAndBothUnboundOnDestroy) {
    auto* m = Make<MessageListener>("M");
    Frames(1);
    EXPECT_EQ(m->eventDicInThis.size(), 1u);
    EXPECT_EQ(m->eventDicInThis.count("SC_TEST"), 1u) << "the message binding";
    EXPECT_EQ(m->eventHandlersInThis.size(), 1u);
    EXPECT_EQ(m->eventHandlersInThis.count(EventConst::GAME_PAUSE), 1u) << "the event binding";
    UpdateCoinEvent message;
    // A push by name carries a list of object pointers, which must match what the handler takes;
    // MessageTest takes an UpdateCoinEvent.
    EventManager::PushEvent("SC_TEST", {&message});
    Pause(true);
    EXPECT_EQ(m->messages, 1);
    EXPECT_EQ(m->pauses, 1);

    runtime->Destroy(m->gameObject());
    Frames(1);
    EXPECT_EQ(EventManager::HandlerCount("SC_TEST"), 0) << "the message handler is unbound";
    EXPECT_EQ(EventManager::HandlerCount(EventConst::GAME_PAUSE), 0) << "the event handler is unbound";
}

namespace {
// The run's sender is a plain function pointer and can carry no state, so the recorder finds its
// list through this global. It must be set before RecordSent is called.
std::vector<const MessageOut*>* gSent = nullptr;
// Stores the address, not a copy: the tests compare identity, and the message must outlive the
// list's use.
void RecordSent(const MessageOut& message) { gSent->push_back(&message); }
}  // namespace

// A behaviour sends through whatever link the run has: none before the server link starts (logged
// and dropped), the connection manager's once it has, or a test's recorder.
TEST_F(EventManagerTest, ABehavioursMessageGoesToTheRunsServerLink) {
    auto* m = Make<MessageListener>("M");
    CSGetLeaderBoard board;
    LogCapture log;
    // No frame has run, so sending does not depend on the behaviour having started.
    m->SendMessage(board);
    EXPECT_TRUE(log.Contains("the server link has not started"));

    ConnectionManager::InitConnection();
    EXPECT_EQ(NetworkBehaviour::Run().messageSender, &ConnectionManager::SendMessage);
    std::vector<const MessageOut*> sent;
    gSent = &sent;
    NetworkBehaviour::Run().messageSender = &RecordSent;
    m->SendMessage(board);
    EXPECT_EQ(sent, (std::vector<const MessageOut*>{&board}));
    // The list is local to this test, so the global must not go on pointing at it.
    gSent = nullptr;
}

TEST_F(EventManagerTest, DuplicateBindingRaisesKeepsTheFirstAndLeavesStart) {
    auto* t = Make<Twice>("T");
    // The binding error stays inside the frame: this call returns normally although Start was cut
    // short.
    Frames(1);
    EXPECT_FALSE(t->startFinished) << "the error leaves the start step";
    Pause(true);
    EXPECT_EQ(t->pauses, 1) << "the first binding stays, once";
    UpdateCoinEvent coin;
    EventManager::PushEvent(coin);
    EXPECT_EQ(t->coins, 0) << "later declarations are not bound";
    // A binding is identified by name and owner together. Several owners may share a name, but the
    // same owner twice on one name raises, whatever the callback.
    EXPECT_THROW(EventManager::AddEvent(EventConst::GAME_PAUSE, {t, nullptr}, [](const EventArgs&) {}),
                 DuplicateHandlerError);
}

TEST_F(EventManagerTest, ListenerDestroyedDuringAPushIsNotCalledAfterwards) {
    auto* killer = Make<Listener>("Killer");
    auto* victim = Make<Listener>("Victim");
    auto* other = Make<Listener>("Other");
    // The test needs the killer to be called before the victim, and creates them in that order.
    Frames(1);
    killer->victim = victim->gameObject();
    Pause(true);
    EXPECT_EQ(killer->pauses, 1);
    // Read before the next frame runs, while the destroyed component can still be looked at.
    EXPECT_EQ(victim->pauses, 0);
    EXPECT_EQ(other->pauses, 1);
    Frames(1);
    Pause(true);
    EXPECT_EQ(other->pauses, 2);
}

TEST_F(EventManagerTest, HandlerAddedOrRemovedDuringAWalkAndFailures) {
    int calls = 0, late = 0;
    // Owners are told apart by address alone, so plain local variables will do.
    int owner1 = 0, owner2 = 0;
    EventManager::AddEvent("X", {&owner1, nullptr}, [&](const EventArgs&) {
        ++calls;
        EventManager::RemoveEvent("X", &owner2);
        EventManager::AddEvent("X", {&late, nullptr}, [&](const EventArgs&) { ++late; });
    });
    EventManager::AddEvent("X", {&owner2, nullptr}, [&](const EventArgs&) { ++calls; });
    // The first handler unbinds the second before its turn, so calls is 1 and not 2. Pushed just
    // once: another push would bind &late again, which counts as a duplicate.
    EventManager::PushEvent("X", {});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(late, 0) << "bound during the walk: waits for the next push";

    // A name without handlers is no error, neither to push nor to remove from.
    EventManager::PushEvent("NOBODY", {});
    EventManager::RemoveEvent("NOBODY", &owner1);
    UndeclaredEvent undeclared;
    EXPECT_EQ(undeclared.messageName, "");
    EventManager::PushEvent(undeclared);

    // A handler that cannot take the pushed object raises an argument error.
    auto* l = Make<Listener>("L");
    Frames(1);
    ShowHiddenBlockEvent wrong;
    // The type is checked before the handler is entered, so the pause count stays 0.
    EXPECT_THROW(EventManager::PushEvent(EventConst::GAME_PAUSE, {&wrong}), std::invalid_argument);
    EXPECT_EQ(l->pauses, 0);
}
