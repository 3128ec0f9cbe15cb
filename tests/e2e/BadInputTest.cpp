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
  const char* name;
  /// The arguments, given the case's own folder (which holds a data folder "data").
  std::function<std::vector<std::string>(const std::filesystem::path& folder)> arguments;
  int status;
  /// Text the one message must hold.
  std::string message;
  /// Checked after the run, given the same folder; empty when nothing is to be checked.
  std::function<void(const std::filesystem::path& folder)> after;
};

std::vector<std::string> Quick(const std::filesystem::path& folder, std::vector<std::string> extra) {
  std::vector<std::string> arguments = {"--null-renderer", "--frames", "5", "--data-dir", (folder / "data").string()};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return arguments;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(BadInputTest, EachBadInputGivesOneMessageAndItsExitStatus) {
  const BadInput cases[] = {
      {"a scene index beyond the scene list",
       [](const std::filesystem::path& f) {
         return Quick(f, {"--scene", "99"});
       },
       2,
       "bad value for --scene: 99 (the scene list has 2 scenes)",
       {}},
      {"a picture beyond the frame limit",
       [](const std::filesystem::path& f) {
         return Quick(f, {"--screenshot", "50:" + (f / "late.png").string()});
       },
       2, "--screenshot asks for frame 50, beyond --frames 5",
       [](const std::filesystem::path& f) { EXPECT_FALSE(std::filesystem::exists(f / "late.png")); }},
      {"a picture in a folder that does not exist",
       [](const std::filesystem::path& f) {
         return std::vector<std::string>{"--headless", "--frames", "3", "--screenshot",
                                         "2:" + (f / "no" / "such" / "x.png").string()};
       },
       2, "does not exist", [](const std::filesystem::path& f) { EXPECT_FALSE(std::filesystem::exists(f / "no")); }},
      {"a series of pictures into a folder that does not exist",
       [](const std::filesystem::path& f) {
         return Quick(f, {"--screenshots", (f / "shots").string()});
       },
       2, "does not exist", [](const std::filesystem::path& f) { EXPECT_FALSE(std::filesystem::exists(f / "shots")); }},
      {"a picture that cannot be written",
       [](const std::filesystem::path& f) {
         std::filesystem::create_directories(f / "taken.png");
         return std::vector<std::string>{
             "--headless", "--frames",           "3", "--screenshot", "2:" + (f / "taken.png").string(),
             "--data-dir", (f / "data").string()};
       },
       4,
       "taken.png: cannot be written",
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
         WriteBytes(f / "cut.ttf", ReadBytes(CHIMERA_FONT_FILE).substr(0, 5000));
         return std::vector<std::string>{
             "--headless", "--frames",           "150", "--sdk-delay", "0.2", "--font", (f / "cut.ttf").string(),
             "--data-dir", (f / "data").string()};
       },
       0,
       "text labels are not drawn",
       {}},
      {"a recording that never ends a line",
       [](const std::filesystem::path& f) {
         return Quick(f, {"--replay", "/dev/zero"});
       },
       2,
       "/dev/zero: line 1: not an input recording",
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
       "none.txt: cannot be read",
       {}},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.name);
    TempDirectory folder;
    ProcessResult result = RunChimera(c.arguments(folder.path()));
    EXPECT_EQ(result.signal, 0) << result.output;
    EXPECT_EQ(result.status, c.status) << result.output;
    EXPECT_EQ(Count(result.output, c.message), 1) << result.output;
    if (c.after) c.after(folder.path());
  }
}

}  // namespace
}  // namespace chimera::testing
