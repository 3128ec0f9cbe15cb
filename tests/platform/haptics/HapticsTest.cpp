/*
 * Runs the haptics service inside an engine and judges it by its count of accepted pulses. One
 * test lets the engine create it and finds no vibration; the other builds it with true, over
 * switches kept in a map. That map is filled first, because the service shows the stored state as
 * soon as it is built.
 */
#include <limits>
#include <map>
#include <optional>

#include <gtest/gtest.h>

#include "platform/haptics/Haptics.h"
#include "testing/TestRegistration.h"

namespace chimera::testing {
void RegisterTestTypes() {}

namespace {

TEST(HapticsTest, WhereNothingVibratesPulsesAreCountedAndNoSwitchIsOffered) {
  Engine engine;
  Haptics& haptics = engine.EmplaceService<Haptics>();
  EXPECT_FALSE(haptics.available()) << "a desktop has nothing to vibrate";
  EXPECT_FALSE(engine.switches().Has(Haptics::kVibrationSwitch)) << "a menu shows no switch for it";
  haptics.Pulse(0.04f);
  haptics.Pulse(5.0f);
  // What asks for no time asks for nothing.
  for (float nothing : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) haptics.Pulse(nothing);
  // NaN compares false with everything, so a check for "at or below zero" alone would count it.
  EXPECT_EQ(haptics.pulses(), 2);
  haptics.SetEnabled(false);
  haptics.Pulse(0.04f);
  EXPECT_EQ(haptics.pulses(), 2);
}

TEST(HapticsTest, OnAPhoneThePlayersSwitchTurnsPulsesOffAndItsStoredStateApplies) {
  Engine engine;
  std::map<std::string, bool> store{{Haptics::kVibrationSwitch, false}};
  engine.switches().KeepIn(
      [&store](const std::string& name) -> std::optional<bool> {
        auto found = store.find(name);
        // A name never stored gives nullopt, which keeps it distinct from one stored as off.
        return found == store.end() ? std::nullopt : std::optional<bool>(found->second);
      },
      [&store](const std::string& name, bool on) { store[name] = on; });
  {
    // The inner scope ends the service before the engine, so the last check can see its switch
    // gone.
    Haptics haptics(engine, true);
    EXPECT_TRUE(engine.switches().Has(Haptics::kVibrationSwitch));
    EXPECT_FALSE(haptics.enabled()) << "switched off in an earlier run";
    haptics.Pulse(0.04f);
    EXPECT_EQ(haptics.pulses(), 0);
    engine.switches().Set(Haptics::kVibrationSwitch, true);
    EXPECT_TRUE(store[Haptics::kVibrationSwitch]);
    haptics.Pulse(0.04f);
    EXPECT_EQ(haptics.pulses(), 1);
  }
  EXPECT_FALSE(engine.switches().Has(Haptics::kVibrationSwitch)) << "the switch goes with its service";
}

}  // namespace
}  // namespace chimera::testing
