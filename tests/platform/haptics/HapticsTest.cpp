#include <limits>

#include <gtest/gtest.h>

#include "platform/haptics/Haptics.h"
#include "platform/settings/Settings.h"
#include "testing/TempDirectory.h"
#include "testing/TestRegistration.h"

namespace chimera::testing {
void RegisterTestTypes() {}

namespace {

TEST(HapticsTest, PulsesAreCountedWhileSwitchedOnAndTheSwitchIsKept) {
  TempDirectory data;
  {
    Engine engine;
    engine.EmplaceService<Settings>(data.path());
    Haptics& haptics = engine.EmplaceService<Haptics>();
    EXPECT_FALSE(haptics.available()) << "a desktop has nothing to vibrate";
    EXPECT_TRUE(haptics.enabled()) << "on until the player switches it off";
    haptics.Pulse(0.04f);
    haptics.Pulse(5.0f);
    // What asks for no time asks for nothing.
    for (float nothing : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) haptics.Pulse(nothing);
    EXPECT_EQ(haptics.pulses(), 2);
    haptics.SetEnabled(false);
    haptics.Pulse(0.04f);
    EXPECT_EQ(haptics.pulses(), 2);
  }
  // The switch is stored at once: the next run starts with it off.
  Engine engine;
  Settings& settings = engine.EmplaceService<Settings>(data.path());
  EXPECT_EQ(settings.GetInt("vibration", 1), 0);
  Haptics& haptics = engine.EmplaceService<Haptics>();
  EXPECT_FALSE(haptics.enabled());
  haptics.SetEnabled(true);
  haptics.Pulse(0.04f);
  EXPECT_EQ(haptics.pulses(), 1);
}

}  // namespace
}  // namespace chimera::testing
