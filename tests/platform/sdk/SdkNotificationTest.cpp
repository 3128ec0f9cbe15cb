/*
 * Sends level notifications to an Sdk service and follows each into the three places it is kept:
 * the engine log, the list from events() and a file of JSON lines. The callback of a notification
 * must come after both the list and the file have it. The tests also cover a file that cannot be
 * written, which costs one warning and stops nothing, and a session longer than the list can hold.
 * None of them calls Initialise, so notifications have to work before the service is ready.
 */
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/sdk/Sdk.h"
#include "testing/TempDirectory.h"

namespace chimera::testing {
namespace {

// The newline that ends the last line adds no empty entry, so "a\nb\n" gives two lines and the
// size equals the number of records.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(SdkNotificationTest, EachNotificationIsLoggedRecordedAndAppendedAsOneJsonLineBeforeDone) {
  TempDirectory directory;
  const std::filesystem::path file = directory.path() / "sdk.jsonl";
  // An existing line shows that the file is appended to and not started afresh.
  WriteBytes(file, "{\"event\":\"from an earlier run\"}\n");
  Engine engine;
  LogCapture log(engine.log());
  Sdk& sdk = engine.EmplaceService<Sdk>(SdkSettings{0.5f, file.string()});
  // Too large for 32 bits, so a level narrowed anywhere on its way to the list, the log or the
  // file would come out different.
  const int64_t farLevel = int64_t{1} << 40;

  std::vector<std::string> seenByDone;
  // The label is captured by value because the returned callback outlives the parameter. The rest
  // is captured by reference to see the state at the moment of the call.
  auto done = [&](const char* which) {
    // By the time done runs, the notification is recorded and on disk.
    return [&, which] {
      seenByDone.push_back(std::string(which) + " " + std::to_string(sdk.events().size()) + " " +
                           std::to_string(Lines(ReadBytes(file)).size()));
    };
  };
  // The times 0.25 and 0.25 + 0.5 = 0.75 are exact in binary, so they can be compared without a
  // tolerance.
  engine.Frame(0.25f);
  sdk.LevelStarted(3, done("started"));
  engine.Frame(0.5f);
  sdk.LevelCompleted(3, done("completed"), "Forest \"one\"");
  sdk.LevelFailed(farLevel);

  // The first callback sees one event and two lines, the earlier line included. The second ran
  // before LevelFailed added a third event.
  EXPECT_EQ(seenByDone, (std::vector<std::string>{"started 1 2", "completed 2 3"}));

  const auto& events = sdk.events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, SdkEventKind::LevelStarted);
  EXPECT_EQ(events[1].kind, SdkEventKind::LevelCompleted);
  EXPECT_EQ(events[2].kind, SdkEventKind::LevelFailed);
  EXPECT_EQ(events[0].level, 3);
  EXPECT_EQ(events[2].level, farLevel);
  EXPECT_EQ(events[1].name, std::optional<std::string>("Forest \"one\""));
  EXPECT_EQ(events[2].name, std::nullopt);
  EXPECT_EQ(events[0].time, 0.25f);
  EXPECT_EQ(events[2].time, 0.75f);

  EXPECT_TRUE(log.Contains("sdk: level started 3"));
  // The log shows the quotes in the name as they are, while the JSON line has to escape them and
  // is parsed below.
  EXPECT_TRUE(log.Contains("sdk: level completed 3 \"Forest \"one\"\""));
  EXPECT_TRUE(log.Contains("sdk: level failed " + std::to_string(farLevel)));
  EXPECT_EQ(log.Warnings(), 0);

  const auto lines = Lines(ReadBytes(file));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "{\"event\":\"from an earlier run\"}");
  // Compared as text, which fixes the order of the keys and shows that an absent name adds no key.
  EXPECT_EQ(lines[1], "{\"event\":\"level_started\",\"level\":3,\"time\":0.25}");
  const auto completed = nlohmann::json::parse(lines[2]);
  EXPECT_EQ(completed.at("event"), "level_completed");
  EXPECT_EQ(completed.at("name"), "Forest \"one\"");
  const auto failed = nlohmann::json::parse(lines[3]);
  EXPECT_EQ(failed.at("event"), "level_failed");
  EXPECT_EQ(failed.at("level").get<int64_t>(), farLevel);
  EXPECT_EQ(failed.at("time").get<double>(), 0.75);
  EXPECT_FALSE(failed.contains("name"));
}

TEST(SdkNotificationTest, AnUnwritableEventLogWarnsOnceAndNotificationsGoOn) {
  TempDirectory directory;
  const std::filesystem::path blocker = directory.path() / "blocker";
  WriteBytes(blocker, "in the way");
  // A directory, or a path through a file: neither can be written, even by root.
  for (const std::filesystem::path& path : {directory.path(), blocker / "sdk.jsonl"}) {
    SCOPED_TRACE(path.string());
    Engine engine;
    LogCapture log(engine.log());
    Sdk& sdk = engine.EmplaceService<Sdk>(SdkSettings{0.5f, path.string()});
    int doneCalls = 0;
    sdk.LevelStarted(1, [&] { ++doneCalls; });
    sdk.LevelCompleted(1, [&] { ++doneCalls; });
    sdk.LevelFailed(2, [&] { ++doneCalls; });
    EXPECT_EQ(doneCalls, 3);
    EXPECT_EQ(sdk.events().size(), 3u);
    // One warning for three failed writes.
    ASSERT_EQ(log.Warnings(), 1);
    EXPECT_TRUE(log.Contains(path.string()));
  }
  EXPECT_EQ(ReadBytes(blocker), "in the way");
}

// The record of notifications keeps the newest ones through a long session; the event file
// still gets every one.
TEST(SdkNotificationTest, TheRecordKeepsTheNewestNotificationsOnly) {
  TempDirectory directory;
  const std::filesystem::path file = directory.path() / "sdk.jsonl";
  Engine engine;
  LogCapture log(engine.log());
  Sdk& sdk = engine.EmplaceService<Sdk>(SdkSettings{0.5f, file.string()});
  // Ten more than the list holds, so levels 1 to 10 drop off the front and 11 becomes the oldest.
  const int64_t notifications = static_cast<int64_t>(Sdk::kEventsKept) + 10;
  for (int64_t level = 1; level <= notifications; ++level) sdk.LevelStarted(level);
  ASSERT_EQ(sdk.events().size(), Sdk::kEventsKept);
  EXPECT_EQ(sdk.events().front().level, 11);
  EXPECT_EQ(sdk.events().back().level, notifications);
  EXPECT_EQ(Lines(ReadBytes(file)).size(), static_cast<size_t>(notifications));
}

}  // namespace
}  // namespace chimera::testing
