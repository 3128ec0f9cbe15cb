/*
 * Checks tone synthesis on plain sample buffers, and the mixer by pulling its output by hand. Each
 * mixer test starts from one short defined sound, plays it and then calls Mix through Pull, which
 * is what moves the playing voices forward. Peak reduces a buffer to its loudest sample, so the
 * tests judge loudness rather than exact waveforms.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "testing/TestRegistration.h"

namespace chimera::testing {
void RegisterTestTypes() {}

namespace {

float Peak(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

TEST(ToneTest, NotesFollowOneAnotherRiseAtOnceAndFadeToSilence) {
  for (Wave wave : {Wave::Sine, Wave::Square, Wave::Triangle, Wave::Noise}) {
    SCOPED_TRACE(static_cast<int>(wave));
    // At 1000 samples a second the 0.1 s note fills samples 0 to 99 and the 0.05 s note samples
    // 100 to 149, 150 in all.
    const std::vector<float> samples = Synthesize({{440, 880, 0.1f, 0.5f, wave}, {220, 220, 0.05f, 0.8f, wave}}, 1000);
    ASSERT_EQ(samples.size(), 150u);
    EXPECT_LE(Peak(samples), 0.8f + 1e-4f);
    // Loud within the first tenth of each note, silent at its end: no click either way.
    EXPECT_GT(Peak({samples.begin(), samples.begin() + 10}), 0.1f);
    EXPECT_NEAR(samples[99], 0.0f, 1e-6f);
    EXPECT_GT(Peak({samples.begin() + 100, samples.begin() + 110}), 0.1f);
    EXPECT_NEAR(samples.back(), 0.0f, 1e-6f);
    EXPECT_NEAR(std::abs(samples.front()), 0.0f, 0.05f);
  }
  // A negative length or a sample rate of zero gives an empty buffer.
  EXPECT_TRUE(Synthesize({{440, 440, -1, 1, Wave::Sine}}, 1000).empty());
  EXPECT_TRUE(Synthesize({{440, 440, 1, 1, Wave::Sine}}, 0).empty());
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.log().SetEcho(false);
    audio.Define("beep", {{440, 440, 0.01f, 0.9f, Wave::Square}});
  }
  std::vector<float> Pull(int frames) {
    // The buffer starts at zero, so silence reads as zero whether or not Mix writes to it.
    std::vector<float> out(static_cast<size_t>(frames), 0.0f);
    audio.Mix(out.data(), frames);
    return out;
  }
  Engine engine;
  Audio audio{engine};
};

TEST_F(AudioTest, APlayedSoundIsMixedOnceThenEnds) {
  EXPECT_TRUE(audio.Play("beep"));
  EXPECT_EQ(audio.playCount("beep"), 1);
  const int length = static_cast<int>(0.01f * Audio::kSampleRate);
  // The second pull is longer than the half that is left, so it runs past the end of the sound and
  // frees the voice.
  EXPECT_GT(Peak(Pull(length / 2)), 0.1f);
  EXPECT_GT(Peak(Pull(length)), 0.0f);  // the rest of it
  EXPECT_EQ(audio.voices(), 0u);
  EXPECT_EQ(Peak(Pull(100)), 0.0f);
}

TEST_F(AudioTest, SoundsPlayedTogetherAddUpAndAreClampedWithAFewAtMost) {
  for (size_t i = 0; i < Audio::kMaxVoices + 5; ++i) audio.Play("beep");
  EXPECT_EQ(audio.voices(), Audio::kMaxVoices);
  // At an amplitude of 0.9, two voices in step already sum past 1, so the peak must sit exactly at
  // the clamp.
  const std::vector<float> mixed = Pull(200);
  EXPECT_FLOAT_EQ(Peak(mixed), 1.0f);
}

TEST_F(AudioTest, MutingSilencesWhatPlaysAndWhatIsPlayedUntilUnmuted) {
  audio.Play("beep");
  audio.SetMuted(true);
  EXPECT_EQ(audio.voices(), 0u);
  EXPECT_TRUE(audio.Play("beep"));
  EXPECT_EQ(Peak(Pull(200)), 0.0f);
  // Play still returned true while muted, yet the count stays at the one play made before muting.
  EXPECT_EQ(audio.playCount("beep"), 1);
  audio.SetMuted(false);
  audio.Play("beep");
  EXPECT_GT(Peak(Pull(200)), 0.1f);
}

TEST_F(AudioTest, AnUnknownSoundIsAWarningAndNothingPlays) {
  EXPECT_FALSE(audio.Play("boom"));
  EXPECT_EQ(audio.voices(), 0u);
  // Redefining a playing sound stops it rather than leave it reading the old samples.
  audio.Play("beep");
  audio.Define("beep", {{220, 220, 0.02f, 0.5f, Wave::Sine}});
  EXPECT_EQ(audio.voices(), 0u);
}

}  // namespace
}  // namespace chimera::testing
