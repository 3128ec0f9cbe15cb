/*
 * Tests how a GameEvent channel runs the callback lists subscribed to it and records its raises.
 * Each test gets a fresh world, one loaded channel and a Recorder that the list calls by its
 * reflected name, so a raise travels from the channel through the list to the Recorder. The tests
 * then compare what the Recorder heard with the channel's own listeners, subscribers, count and
 * detail lines. In the last test a GameEventListener joins and leaves the channels as its object
 * is switched on and off.
 */
#include <gtest/gtest.h>

#include "events/GameEvent.h"
#include "events/GameEventListener.h"
#include "game/GameWorld.h"
#include "platform/core/Reflection.h"

namespace chimera::testing {
namespace {

/// Counts its calls and remembers their arguments; it may unsubscribe a list while it is called.
class Recorder : public Component {
 public:
  int calls = 0;
  std::vector<Object*> arguments;
  GameEvent* leaveChannel = nullptr;
  CallbackEvent* leaveList = nullptr;

  void Hear(Object* argument) {
    ++calls;
    arguments.push_back(argument);
    // The call is counted and its argument stored before the list leaves. The subscriber named
    // here is the Recorder's own object, the same owner the tests subscribe with.
    if (leaveChannel && leaveList) leaveChannel->UnSubscribe(*leaveList, &gameObject());
  }
};

void RegisterRecorder() {
  // Each channel made here comes through this function, and the flag lets only the first call of
  // the process register the type.
  static bool done = false;
  if (done) return;
  done = true;
  Reflect<Recorder>("Recorder").Base<Component>().Method<&Recorder::Hear>("Hear");
}

class GameEventTest : public ::testing::Test {
 protected:
  GameWorld world;
  // Members are built in this order: the channel needs the world's engine, and making it registers
  // Recorder before one is added below. The engine keeps the asset, so this is only a reference.
  GameEvent& channel = Channel("data/events/WallBroken.json");
  GameObject& owner = world.Make("Listener");
  Recorder& recorder = owner.AddComponent<Recorder>();
  CallbackEvent list;

  GameEvent& Channel(const std::string& path) {
    RegisterRecorder();
    auto asset = std::make_unique<GameEvent>();
    asset->name = "WallBroken";
    asset->path = path;
    asset->OnLoaded(world.engine);
    return static_cast<GameEvent&>(world.engine.AdoptAsset(path, std::move(asset)));
  }
  void SetUp() override { list.AddEntry(recorder, "Hear", EventArgument::Dynamic()); }
};

TEST_F(GameEventTest, ADisabledChannelCallsAndRecordsNothing) {
  channel.Subscribe(list, &owner);
  channel.isGameEventEnabled = false;
  channel.InvokeEvent();
  channel.InvokeEvent(&owner);
  EXPECT_EQ(recorder.calls, 0);
  EXPECT_EQ(channel.calledCount, 0);
  EXPECT_TRUE(channel.gameEventCalledDetails.empty());
  channel.ClearAll();  // enables again, and forgets the subscription
  channel.InvokeEvent();
  EXPECT_EQ(recorder.calls, 0);
  EXPECT_EQ(channel.calledCount, 1);
  // The subscriber entry outlives ClearAll although the list no longer runs, so this size does not
  // tell how many lists would be called.
  EXPECT_EQ(channel.subscribers.size(), 1u);
}

TEST_F(GameEventTest, AListThatLeavesDuringARaiseIsCalledThenButNotAfter) {
  channel.Subscribe(list, &owner);
  recorder.leaveChannel = &channel;
  recorder.leaveList = &list;
  channel.InvokeEvent();
  EXPECT_EQ(recorder.calls, 1);
  EXPECT_TRUE(channel.listeners.empty());
  EXPECT_TRUE(channel.subscribers.empty());
  // A raise that nobody hears is still counted, which is why calledCount reaches 2 while calls
  // stays at 1.
  channel.InvokeEvent();
  EXPECT_EQ(recorder.calls, 1);
  EXPECT_EQ(channel.calledCount, 2);
}

TEST_F(GameEventTest, ATwiceSubscribedListRunsTwiceAndOneUnsubscribeRemovesOne) {
  channel.Subscribe(list, &owner);
  channel.Subscribe(list, &owner);
  channel.InvokeEvent(&recorder);
  EXPECT_EQ(recorder.calls, 2);
  EXPECT_EQ(recorder.arguments, (std::vector<Object*>{&recorder, &recorder}));
  // One of the two equal entries goes, so the next raise adds one call to the two already made.
  channel.UnSubscribe(list, &owner);
  EXPECT_EQ(channel.subscribers.size(), 1u);
  channel.InvokeEvent();
  EXPECT_EQ(recorder.calls, 3);
  // Unsubscribing what was never subscribed changes nothing.
  channel.UnSubscribe(CallbackEvent(), nullptr);
  EXPECT_EQ(channel.listeners.size(), 1u);
}

TEST_F(GameEventTest, EachRaiseLeavesATimedLineNamingTheSceneObjectItCameFrom) {
  channel.Subscribe(list, &owner);
  // These frames move the clock on. No step follows until the lines are compared, so all five
  // carry the same time.
  world.Step(30);
  channel.InvokeEvent(&owner);
  // The cast gives the null a GameObject type. Neither it nor the text below yields a name, and
  // both reach the Recorder as null.
  channel.InvokeEvent(static_cast<GameObject*>(nullptr));
  channel.InvokeEvent(std::string("text"));
  channel.RaiseFrom(&owner);     // as data calls it
  channel.RaiseFrom(&recorder);  // a component is not a scene object
  const float t = world.engine.time().realtimeSinceStartup;
  char seconds[32];
  // The time must be formatted just as the channel writes it, with up to seven significant digits,
  // or the comparison of whole lines fails.
  std::snprintf(seconds, sizeof seconds, "%.7g", static_cast<double>(t));
  const std::string time = std::string("Time : ") + seconds + "s";
  EXPECT_EQ(channel.gameEventCalledDetails, (std::vector<std::string>{time + "  Called From Listener", time, time,
                                                                      time + "  Called From Listener", time}));
  EXPECT_EQ(recorder.arguments, (std::vector<Object*>{&owner, nullptr, nullptr, &owner, &recorder}));
  EXPECT_EQ(channel.calledCount, 5);
  // Loading the asset again forgets the listeners and the count but keeps the details.
  channel.OnLoaded(world.engine);
  EXPECT_TRUE(channel.listeners.empty());
  EXPECT_EQ(channel.calledCount, 0);
  EXPECT_EQ(channel.gameEventCalledDetails.size(), 5u);
}

// A channel raised through hours of play keeps the lines of its newest raises, not all of them.
TEST_F(GameEventTest, TheDetailsKeepTheNewestRaisesOnly) {
  // This named line is the oldest. The loop adds as many unnamed lines as are kept, so the total
  // is one too many and this is the line that goes.
  channel.InvokeEvent(&owner);
  for (size_t raise = 0; raise < GameEvent::kCalledDetailsKept; ++raise) channel.InvokeEvent();
  ASSERT_EQ(channel.gameEventCalledDetails.size(), GameEvent::kCalledDetailsKept);
  for (const std::string& line : channel.gameEventCalledDetails) EXPECT_EQ(line.find("Called From"), std::string::npos);
  channel.InvokeEvent(&owner);
  ASSERT_EQ(channel.gameEventCalledDetails.size(), GameEvent::kCalledDetailsKept);
  EXPECT_NE(channel.gameEventCalledDetails.back().find("Called From Listener"), std::string::npos);
  // The count is not capped with the lines: it holds the loop's raises and the two named ones.
  EXPECT_EQ(channel.calledCount, static_cast<int>(GameEvent::kCalledDetailsKept) + 2);
}

TEST_F(GameEventTest, ListenersSubscribeWhileEnabled) {
  GameEvent& other = Channel("data/events/Win.json");
  GameObject& effects = world.Make("Effects");
  auto& listener = effects.AddComponent<GameEventListener>();
  // Switched off before its table is filled, so it has nothing subscribed at the first raise.
  listener.SetEnabled(false);
  // The third entry has no channel, and enabling the listener has to pass over it.
  listener.callBacks = {GameEventData{&channel, list}, GameEventData{&other, list}, GameEventData{{}, list}};
  channel.InvokeEvent();
  EXPECT_EQ(recorder.calls, 0);
  listener.SetEnabled(true);
  channel.InvokeEvent();
  other.InvokeEvent();
  // The same list hangs on both channels, so two raises make two calls.
  EXPECT_EQ(recorder.calls, 2);
  EXPECT_EQ(channel.subscribers.front().Get(), &effects);
  effects.SetActive(false);
  channel.InvokeEvent();
  other.InvokeEvent();
  EXPECT_EQ(recorder.calls, 2);
  EXPECT_TRUE(channel.subscribers.empty());
  // A listener that goes with its scene takes its subscriptions along.
  effects.SetActive(true);
  EXPECT_EQ(channel.listeners.size(), 1u);
  world.engine.Destroy(effects);
  world.Step();
  EXPECT_TRUE(channel.listeners.empty());
  EXPECT_TRUE(other.listeners.empty());
}

}  // namespace
}  // namespace chimera::testing
