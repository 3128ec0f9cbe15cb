/*
 * Feeds the chimera executable bad options, recordings, fonts, assets and data folders, and checks
 * how each run ends. Each row of a table holds a function that builds the arguments, along with
 * whatever files the case needs, and the exit status and message expected from the run. The loop
 * gives a row its own temporary folder, runs the executable as a child process, then looks at the
 * signal, the status, the message count and, where the row has one, a check on the folder. In the
 * table status 2 goes with bad options and recordings, 3 with assets that cannot be loaded, and 0
 * with faults the game runs on through.
 */
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "Chimera.h"
#include "testing/TempDirectory.h"

namespace chimera::testing {
namespace {

// Bad input the real executable meets: each case ends with its one message and its exit
// status, never a signal, and leaves nothing behind that it should not have made.
struct BadInput {
  // Passed to SCOPED_TRACE, so a failed expectation tells which row it came from.
  const char* name;
  /// The arguments, given the case's own folder (which holds a data folder "data").
  std::function<std::vector<std::string>(const std::filesystem::path& folder)> arguments;
  int status;
  /// Text the one message must hold.
  std::string message;
  /// Checked after the run, given the same folder; empty when nothing is to be checked.
  std::function<void(const std::filesystem::path& folder)> after;
};

// Puts the row's own options after a short run without drawing. The data folder lies inside the
// case's folder, so settings stored by one row cannot reach another.
std::vector<std::string> Quick(const std::filesystem::path& folder, std::vector<std::string> extra) {
  std::vector<std::string> arguments = {"--null-renderer", "--frames", "5", "--data-dir", (folder / "data").string()};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return arguments;
}

// An assets folder under the case's folder whose scene list names one file, written as given.
void WriteAssets(const std::filesystem::path& folder, const std::string& path, const std::string& text) {
  const std::filesystem::path assets = folder / "assets";
  // For "scenes/S.json" this already makes the scenes folder; the next call then finds it there,
  // which create_directories does not treat as an error.
  std::filesystem::create_directories((assets / path).parent_path());
  std::filesystem::create_directories(assets / "scenes");
  WriteBytes(assets / path, text);
  // The path is pasted into the JSON without escaping, so it must hold no quotes or backslashes.
  WriteBytes(assets / "scenes" / "scenes.json", "{ \"scenes\": [\"" + path + "\"] }");
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  // The search resumes one character after each match, so overlapping matches count too: "aa" is
  // found twice in "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(BadInputTest, EachBadInputGivesOneMessageAndItsExitStatus) {
  const BadInput cases[] = {
      {"a scene index beyond the scene list",
       [](const std::filesystem::path& f) {
         // The expected text stops before the number of scenes, so the row still holds when the
         // scene list grows, as long as it stays below 100.
         return Quick(f, {"--scene", "99"});
       },
       2,
       "bad value for --scene: 99 (the scene list has ",
       {}},
      {"a picture beyond the frame limit",
       [](const std::filesystem::path& f) {
         // The run stops at frame 5, so frame 50 would never be drawn. The check afterwards makes
         // sure no picture was written in its place.
         return Quick(f, {"--screenshot", "50:" + (f / "late.png").string()});
       },
       2, "--screenshot asks for frame 50, beyond --frames 5",
       [](const std::filesystem::path& f) { EXPECT_FALSE(std::filesystem::exists(f / "late.png")); }},
      {"a picture in a folder that does not exist",
       [](const std::filesystem::path& f) {
         // Two levels of the path are missing. The check afterwards looks at the upper one, so a
         // run that made even part of the path fails the row.
         return std::vector<std::string>{"--headless", "--frames", "3", "--screenshot",
                                         "2:" + (f / "no" / "such" / "x.png").string()};
       },
       2, "does not exist", [](const std::filesystem::path& f) { EXPECT_FALSE(std::filesystem::exists(f / "no")); }},
      {"a series of pictures into a folder that does not exist",
       [](const std::filesystem::path& f) {
         return Quick(f, {"--screenshots", (f / "shots").string()});
       },
       2, "does not exist", [](const std::filesystem::path& f) { EXPECT_FALSE(std::filesystem::exists(f / "shots")); }},
      {"a picture whose path is a folder",
       [](const std::filesystem::path& f) {
         // The folder is made under the picture's own name, so the path exists but cannot be
         // written as a file.
         std::filesystem::create_directories(f / "taken.png");
         return std::vector<std::string>{
             "--headless", "--frames",           "3", "--screenshot", "2:" + (f / "taken.png").string(),
             "--data-dir", (f / "data").string()};
       },
       2,
       "taken.png is a folder, not a regular file",
       {}},
      {"a font that is not there",
       [](const std::filesystem::path& f) {
         return Quick(f, {"--font", (f / "none.ttf").string()});
       },
       2,
       "bad value for --font",
       {}},
      {"a damaged font: the game runs on without text",
       [](const std::filesystem::path& f) {
         // Only the first 5000 bytes are kept, so the file is there and opens, and the damage
         // shows only when the font is read. That is why this row expects 0, while a missing font
         // gives 2.
         WriteBytes(f / "cut.ttf", ReadBytes(CHIMERA_FONT_FILE).substr(0, 5000));
         return std::vector<std::string>{
             "--headless", "--frames",           "150", "--sdk-delay", "0.2", "--font", (f / "cut.ttf").string(),
             "--data-dir", (f / "data").string()};
       },
       0,
       "text labels are not drawn",
       {}},
      {"a recording that is a device that never ends",
       [](const std::filesystem::path& f) {
         // Reading /dev/zero never reaches an end, so the file's kind has to be found out before
         // its content is read whole.
         return Quick(f, {"--replay", "/dev/zero"});
       },
       2,
       "bad value for --replay: /dev/zero is a device, not a regular file",
       {}},
      {"a recording with a pointer at nan",
       [](const std::filesystem::path& f) {
         WriteBytes(f / "nan.txt", "chimera input recording 1\n10 20 110 - - -\nnan nan 100 - - -\n");
         return Quick(f, {"--replay", (f / "nan.txt").string()});
       },
       2,
       "nan.txt: line 3: not a recorded frame",
       {}},
      {"a recording that is not there",
       [](const std::filesystem::path& f) {
         return Quick(f, {"--replay", (f / "none.txt").string()});
       },
       2,
       "none.txt does not exist",
       {}},
      {"a recording cut in the middle of a line",
       [](const std::filesystem::path& f) {
         // The last line holds two of the six fields a frame has, and no line break. It must be
         // refused rather than dropped as an unfinished tail.
         WriteBytes(f / "cut.txt", "chimera input recording 1\n10 20 110 - - -\n10 2");
         return Quick(f, {"--replay", (f / "cut.txt").string()});
       },
       2,
       "cut.txt: line 3: not a recorded frame",
       {}},
      {"a recording that is another kind of file",
       [](const std::filesystem::path& f) {
         // This file exists and is a regular one, so only its content can give it away, at the
         // very first line.
         return Quick(f, {"--replay", SourceAssets() + "/scenes/scenes.json"});
       },
       2,
       "scenes.json: line 1: not an input recording",
       {}},
      {"an assets folder that is a file",
       [](const std::filesystem::path& f) {
         // The message names the scene list rather than the option, because the list is looked for
         // beneath the given path and a file has nothing beneath it.
         return Quick(f, {"--assets", SourceAssets() + "/scenes/scenes.json"});
       },
       3,
       "the file scenes/scenes.json does not exist",
       {}},
      {"a prefab named as a scene",
       [](const std::filesystem::path& f) {
         WriteAssets(f, "prefabs/P.json", R"({ "root": { "name": "P" } })");
         return Quick(f, {"--assets", (f / "assets").string()});
       },
       3,
       "prefabs/P.json: a scene needs \"objects\"",
       {}},
      {"a data asset named as a scene",
       [](const std::filesystem::path& f) {
         WriteAssets(f, "data/D.json", R"({ "type": "Material" })");
         return Quick(f, {"--assets", (f / "assets").string()});
       },
       3,
       "data/D.json: a scene needs \"objects\"",
       {}},
      {"a scene that is a list",
       [](const std::filesystem::path& f) {
         // This is valid JSON of the wrong kind at the top level, and it gets a message of its
         // own, apart from the one for an object without "objects".
         WriteAssets(f, "scenes/S.json", "[1, 2]");
         return Quick(f, {"--assets", (f / "assets").string()});
       },
       3,
       "scenes/S.json: expected a scene, {\"objects\": [...]}, got a list",
       {}},
      {"a data folder that cannot be used: the game runs, keeping settings in memory",
       [](const std::filesystem::path& f) {
         // A regular file stands where the data folder's parent belongs, so no folder can be made
         // beneath it, whatever rights the user running the test has.
         WriteBytes(f / "blocker", "a file");
         return std::vector<std::string>{"--null-renderer", "--frames", "5", "--data-dir",
                                         (f / "blocker" / "x").string()};
       },
       0, "progress will not be kept",
       [](const std::filesystem::path& f) { EXPECT_EQ(ReadBytes(f / "blocker"), "a file"); }},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.name);
    TempDirectory folder;
    // Building the arguments also writes the row's files, so it has to come before the run.
    ProcessResult result = RunChimera(c.arguments(folder.path()));
    EXPECT_EQ(result.signal, 0) << result.output;
    EXPECT_EQ(result.status, c.status) << result.output;
    // Exactly one is asked for: 0 means the message is missing, 2 that the same fault was reported
    // twice.
    EXPECT_EQ(Count(result.output, c.message), 1) << result.output;
    // An empty std::function tests as false, and calling one would throw. The check runs while the
    // temporary folder still exists.
    if (c.after) c.after(folder.path());
  }
}

}  // namespace
}  // namespace chimera::testing
