// A hostile world the real executable meets: FIFOs where files belong, full disks, folders that
// cannot be written, signals, runs that would never end, content that asks for too much. Each
// case ends with its exit status and its one message, never a signal or a hang, and leaves its
// outputs whole or not at all. Cases that need a mount of their own (a small tmpfs, a read-only
// bind) run in a mount namespace and are skipped, one line each, where none can be made.

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Chimera.h"
#include "testing/MountSandbox.h"
#include "testing/TempDirectory.h"

namespace chimera::testing {
namespace {

namespace fs = std::filesystem;

// No case may take longer: a run that blocks or never ends is killed and fails its case.
constexpr unsigned kLongestRunSeconds = 120;

struct Hostile {
  const char* name;
  /// The arguments, given the case's own folder; anything the case needs on disk is made here.
  std::function<std::vector<std::string>(const fs::path& folder)> arguments;
  int status;
  /// Text that must appear exactly once in the output.
  std::string message;
  /// With a mount namespace of its own: makes its mounts before the run; false with why skips.
  std::function<bool(const fs::path& folder, std::string& why)> mounts = {};
  /// In the child, just before the game starts (a limit on file sizes, say).
  std::function<void()> inChild = {};
  /// While the game runs, given its process and the case's folder.
  std::function<void(pid_t game, const fs::path& folder)> during = {};
  /// After the run, given the folder and the output.
  std::function<void(const fs::path& folder, const std::string& output)> after = {};
};

struct Ended {
  int status = -1;
  int signal = 0;
  std::string output;
};

// Runs the game, killed by an alarm if it outlives the limit. Its output comes through a pipe,
// which no limit on file sizes cuts.
Ended RunGame(const Hostile& c, const std::vector<std::string>& arguments, const fs::path& folder) {
  Ended ended;
  int ends[2];
  if (pipe(ends) != 0) return ended;
  const pid_t child = fork();
  if (child == 0) {
    if (c.inChild) c.inChild();
    dup2(ends[1], STDOUT_FILENO);
    dup2(ends[1], STDERR_FILENO);
    close(ends[0]);
    close(ends[1]);
    alarm(kLongestRunSeconds);
    ExecChimera(arguments);
  }
  close(ends[1]);
  if (child < 0) {
    close(ends[0]);
    return ended;
  }
  std::thread during;
  if (c.during) during = std::thread(c.during, child, folder);
  char buffer[4096];
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) ended.output.append(buffer, static_cast<size_t>(n));
  close(ends[0]);
  if (during.joinable()) during.join();
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) ended.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) ended.signal = WTERMSIG(status);
  return ended;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::vector<std::string> Quick(const fs::path& folder, std::vector<std::string> extra) {
  std::vector<std::string> arguments = {"--null-renderer", "--frames", "5", "--data-dir", (folder / "data").string()};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return arguments;
}

std::string Fifo(const fs::path& folder) {
  const fs::path fifo = folder / "fifo";
  mkfifo(fifo.c_str(), 0644);
  return fifo.string();
}

// A data folder that holds two levels won, as a player's would; made once for every case.
const fs::path& TwoWinsStored() {
  static const TempDirectory folder;
  static const bool made = [] {
    ProcessResult run = RunChimera(
        {"--null-renderer", "--autoplay", "--attempts", "2", "--sdk-delay", "0", "--data-dir", folder.path().string()});
    EXPECT_EQ(run.status, 0) << run.output;
    return true;
  }();
  (void)made;
  return folder.path();
}

// A recording of 30 frames with the pointer held still.
std::string ShortRecording(const fs::path& folder) {
  std::string recording = "chimera input recording 1\n";
  for (int frame = 0; frame < 30; ++frame) recording += "10 20 110 - - -\n";
  WriteBytes(folder / "short.txt", recording);
  return (folder / "short.txt").string();
}

// Each file ends with a whole line, so that what was written can still be read.
void ExpectWholeLines(const fs::path& file) {
  const std::string text = ReadBytes(file);
  EXPECT_TRUE(text.empty() || text.back() == '\n') << file << " ends in the middle of a line";
}

// Sends the signal once the game writes frames (its frame figures in the folder have begun).
void SignalOncePlaying(pid_t game, const fs::path& folder, int signal) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(kLongestRunSeconds / 2);
  for (std::error_code missing; std::chrono::steady_clock::now() < giveUp;) {
    if (fs::file_size(folder / "frames.jsonl", missing) >= 4096 && !missing) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(game, signal);
}

void LimitFileSize(rlim_t bytes) {
  // A write past the limit then fails with EFBIG, as one onto a full disk fails with ENOSPC.
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{bytes, bytes};
  setrlimit(RLIMIT_FSIZE, &limit);
}

// The data folder, with two wins stored, moved onto a small tmpfs of its own.
bool DataOnTmpfs(const fs::path& folder, std::string& why) {
  const fs::path data = folder / "data";
  if (!MountTmpfs(data.string(), 256 * 1024, why)) return false;
  fs::copy(TwoWinsStored(), data, fs::copy_options::recursive);
  return true;
}

// The game plays from the two levels stored, not from the first.
void PlaysTheStoredLevel(const fs::path& folder, const std::string& output) {
  EXPECT_NE(ReadBytes(folder / "sdk.jsonl").find("\"event\":\"level_started\",\"level\":2"), std::string::npos)
      << output;
}

std::vector<std::string> UnwritableData(const fs::path& folder) {
  TwoWinsStored();
  return {"--null-renderer",
          "--frames",
          "200",
          "--sdk-delay",
          "0",
          "--data-dir",
          (folder / "data").string(),
          "--sdk-log",
          (folder / "sdk.jsonl").string()};
}

// An assets folder whose scene list names one scene, written as given, beside any other files.
std::vector<std::string> SmallContent(const fs::path& folder, const std::string& scene,
                                      const std::vector<std::pair<std::string, std::string>>& others = {}) {
  const fs::path assets = folder / "assets";
  fs::create_directories(assets / "scenes");
  WriteBytes(assets / "scenes" / "scenes.json", "{ \"scenes\": [\"scenes/S.json\"] }");
  WriteBytes(assets / "scenes" / "S.json", scene);
  for (const auto& [path, text] : others) {
    fs::create_directories((assets / path).parent_path());
    WriteBytes(assets / path, text);
  }
  return Quick(folder, {"--assets", assets.string()});
}

// The game's own content with its level list emptied.
std::vector<std::string> NoLevels(const fs::path& folder) {
  const fs::path assets = folder / "assets";
  fs::copy(SourceAssets(), assets, fs::copy_options::recursive);
  std::string game = ReadBytes(assets / "scenes" / "Game.json");
  const size_t list = game.find('[', game.find("\"levels\":"));
  size_t end = list;
  for (int depth = 0; end < game.size(); ++end) {
    depth += game[end] == '[' ? 1 : game[end] == ']' ? -1 : 0;
    if (depth == 0) break;
  }
  game.replace(list, end - list + 1, "[]");
  WriteBytes(assets / "scenes" / "Game.json", game);
  return Quick(folder, {"--assets", assets.string(), "--scene", "1"});
}

std::string TubeOf(int nodes) {
  std::string chain;
  for (int node = 0; node < nodes; ++node) chain += std::string(node ? ", " : "") + "\"#a\"";
  return R"({"objects": [{"name": "A", "id": "a"}, {"name": "Tube", "components": [{"type": "MeshFilter",
    "shape": {"kind": "Tube", "segments": 128, "rings": 128, "chain": [)" +
         chain + "]}}, {\"type\": \"MeshCollider\"}]}]}";
}

TEST(HostileTest, EachHostileCaseEndsWithItsStatusAndOneMessage) {
  const std::vector<Hostile> cases = {
      // Special files where a file belongs.
      {"a FIFO to replay",
       [](const fs::path& f) {
         return Quick(f, {"--replay", Fifo(f)});
       },
       2, "is a FIFO, not a regular file"},
      {"a FIFO to record into",
       [](const fs::path& f) {
         return Quick(f, {"--record", Fifo(f)});
       },
       2, "is a FIFO, not a regular file"},
      {"a FIFO for the frame figures",
       [](const fs::path& f) {
         return Quick(f, {"--frame-stats", Fifo(f)});
       },
       2, "is a FIFO, not a regular file"},
      {"a FIFO for the SDK's log",
       [](const fs::path& f) {
         return Quick(f, {"--sdk-log", Fifo(f)});
       },
       2, "is a FIFO, not a regular file"},
      {"a FIFO for a picture",
       [](const fs::path& f) {
         return Quick(f, {"--screenshot", "3:" + Fifo(f)});
       },
       2, "is a FIFO, not a regular file"},
      {"a FIFO for the font",
       [](const fs::path& f) {
         return Quick(f, {"--font", Fifo(f)});
       },
       2, "is a FIFO, not a regular file"},
      {"a FIFO in the settings file's place",
       [](const fs::path& f) {
         fs::create_directories(f / "data");
         mkfifo((f / "data" / "settings.db").c_str(), 0644);
         return Quick(f, {});
       },
       0, "settings.db (a FIFO, not a regular file); progress will not be kept"},
      {"a file where the picture folder belongs",
       [](const fs::path& f) {
         WriteBytes(f / "shots", "a file");
         return Quick(f, {"--screenshots", (f / "shots").string()});
       },
       2, "shots is a file, not a folder"},

      // Content that asks for gigabytes, or that the game cannot be played without.
      {"a tube through 600 nodes", [](const fs::path& f) { return SmallContent(f, TubeOf(600)); }, 3,
       "scenes/S.json: Tube: MeshFilter: shape: a Tube through 600 nodes makes 9891077 vertices"},
      {"a fine sphere instanced three hundred times",
       [](const fs::path& f) {
         std::string objects;
         for (int n = 0; n < 300; ++n) objects += std::string(n ? ", " : "") + "{\"prefab\": \"prefabs/Ball.json\"}";
         return SmallContent(f, "{\"objects\": [" + objects + "]}",
                             {{"prefabs/Ball.json", R"({"root": {"name": "Ball", "components": [{"type": "MeshFilter",
                                "shape": {"kind": "Sphere", "segments": 128, "rings": 128}}]}})"}});
       },
       3, "the load's generated meshes hold more than 4000000 vertices or 8000000 triangles here"},
      {"an empty level list", NoLevels, 3, "levels: there is no level to play"},

      // Runs that would never end.
      {"a frame time that freezes game time",
       [](const fs::path& f) {
         return Quick(f, {"--dt", "1e-30"});
       },
       2, "bad value for --dt: 1e-30"},
      {"a series of pictures without an end",
       [](const fs::path& f) {
         return std::vector<std::string>{"--headless", "--screenshots", f.string(), "--every", "5"};
       },
       2, "--screenshots needs an end"},
      {"a replay ends with its recording",
       [](const fs::path& f) {
         return std::vector<std::string>{"--null-renderer",
                                         "--replay",
                                         ShortRecording(f),
                                         "--data-dir",
                                         (f / "data").string(),
                                         "--frame-stats",
                                         (f / "frames.jsonl").string()};
       },
       0, "frame figures of 30 frames"},
      {"a replay with a frame limit runs to it",
       [](const fs::path& f) {
         return std::vector<std::string>{"--null-renderer",
                                         "--replay",
                                         ShortRecording(f),
                                         "--frames",
                                         "45",
                                         "--data-dir",
                                         (f / "data").string(),
                                         "--frame-stats",
                                         (f / "frames.jsonl").string()};
       },
       0, "frame figures of 45 frames"},
      {"SIGTERM ends a run with the null renderer cleanly",
       [](const fs::path& f) {
         return std::vector<std::string>{"--null-renderer", "--data-dir", (f / "data").string(), "--frame-stats",
                                         (f / "frames.jsonl").string()};
       },
       0,
       "frame figures of",
       {},
       {},
       [](pid_t game, const fs::path& f) { SignalOncePlaying(game, f, SIGTERM); },
       [](const fs::path& f, const std::string&) { ExpectWholeLines(f / "frames.jsonl"); }},
      {"SIGINT ends a run with the null renderer cleanly",
       [](const fs::path& f) {
         return std::vector<std::string>{"--null-renderer", "--data-dir", (f / "data").string(), "--frame-stats",
                                         (f / "frames.jsonl").string()};
       },
       0,
       "frame figures of",
       {},
       {},
       [](pid_t game, const fs::path& f) { SignalOncePlaying(game, f, SIGINT); }},

      // Outputs that fill their disk during the run (a limit on file sizes needs no privilege).
      {"frame figures that fill the disk",
       [](const fs::path& f) {
         return std::vector<std::string>{"--null-renderer",
                                         "--frames",
                                         "400",
                                         "--data-dir",
                                         (f / "data").string(),
                                         "--frame-stats",
                                         (f / "frames.jsonl").string()};
       },
       4,
       "frames.jsonl: cannot be written (File too large); the frame figures end before frame",
       {},
       [] { LimitFileSize(96 * 1024); },
       {},
       [](const fs::path& f, const std::string&) { ExpectWholeLines(f / "frames.jsonl"); }},
      {"a recording that fills the disk is still a recording",
       [](const fs::path& f) {
         return std::vector<std::string>{
             "--null-renderer",         "--frames", "8000", "--data-dir", (f / "data").string(), "--record",
             (f / "input.txt").string()};
       },
       4,
       "input.txt: cannot be written (File too large); the recording ends before this frame",
       {},
       [] { LimitFileSize(64 * 1024); },
       {},
       [](const fs::path& f, const std::string&) {
         ExpectWholeLines(f / "input.txt");
         ProcessResult replayed =
             RunChimera({"--null-renderer", "--replay", (f / "input.txt").string(), "--data-dir", (f / "d2").string()});
         EXPECT_EQ(replayed.status, 0) << replayed.output;
       }},
      {"an SDK log that fills the disk",
       [](const fs::path& f) {
         WriteBytes(f / "sdk.jsonl", std::string(96 * 1024 - 8, 'x') + "\n");
         return std::vector<std::string>{"--null-renderer",     "--frames",  "120",
                                         "--sdk-delay",         "0",         "--data-dir",
                                         (f / "data").string(), "--sdk-log", (f / "sdk.jsonl").string()};
       },
       4,
       "sdk: the event log",
       {},
       [] { LimitFileSize(96 * 1024); },
       {},
       [](const fs::path& f, const std::string&) { ExpectWholeLines(f / "sdk.jsonl"); }},
      {"a baked file that cannot be written",
       [](const fs::path& f) {
         fs::create_directories(f / "assets" / "scenes");
         WriteBytes(f / "assets" / "scenes" / "scenes.json", "{ \"scenes\": [\"scenes/S.json\"] }");
         WriteBytes(f / "assets" / "scenes" / "S.json", "{\"objects\":[{\"name\":\"A\"}]}");
         return std::vector<std::string>{"--bake", "--assets", (f / "assets").string()};
       },
       4,
       "scenes/S.json: the file cannot be written",
       {},
       [] { LimitFileSize(16); },
       {},
       [](const fs::path& f, const std::string& output) {
         EXPECT_EQ(output.find("baked scenes/S.json"), std::string::npos) << output;
         EXPECT_EQ(ReadBytes(f / "assets" / "scenes" / "S.json"), "{\"objects\":[{\"name\":\"A\"}]}");
         EXPECT_FALSE(fs::exists(f / "assets" / "scenes" / "S.json.baking"));
       }},

      // A data folder that cannot be written when the game starts: progress is read, not kept.
      {"a read-only data folder",
       UnwritableData,
       0,
       "progress will not be kept",
       [](const fs::path& f, std::string& why) {
         fs::copy(TwoWinsStored(), f / "data", fs::copy_options::recursive);
         return MakeReadOnly((f / "data").string(), why);
       },
       {},
       {},
       PlaysTheStoredLevel},
      {"an immutable data folder",
       UnwritableData,
       0,
       "progress will not be kept",
       [](const fs::path& f, std::string& why) {
         return DataOnTmpfs(f, why) && SetImmutable((f / "data").string(), true, why);
       },
       {},
       {},
       PlaysTheStoredLevel},
      {"a data folder on a full disk",
       UnwritableData,
       0,
       "progress will not be kept",
       [](const fs::path& f, std::string& why) {
         if (!DataOnTmpfs(f, why)) return false;
         FillDisk((f / "data").string());
         return true;
       },
       {},
       {},
       PlaysTheStoredLevel},
      {"outputs on a disk that fills during the run",
       [](const fs::path& f) {
         const std::string out = (f / "out").string();
         return std::vector<std::string>{
             "--null-renderer", "--frames",         "3000",          "--data-dir",         (f / "data").string(),
             "--record",        out + "/input.txt", "--frame-stats", out + "/frames.jsonl"};
       },
       4, "frames.jsonl: cannot be written (No space left on device)",
       [](const fs::path& f, std::string& why) { return MountTmpfs((f / "out").string(), 128 * 1024, why); }},
  };

  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.name);
    TempDirectory folder;
    const std::vector<std::string> arguments = c.arguments(folder.path());
    const fs::path output = folder.path() / "output.txt";
    Ended ended;
    if (c.mounts) {
      // What the case looks at afterwards lies outside its mounts, which end with the sandbox.
      const SandboxRun run = RunInMountNamespace([&] {
        std::string why;
        if (!c.mounts(folder.path(), why)) {
          WriteBytes(folder.path() / "skipped.txt", why);
          return 77;
        }
        const Ended inside = RunGame(c, arguments, folder.path());
        WriteBytes(output, inside.output);
        return inside.signal ? 128 + inside.signal : inside.status;
      });
      if (!run.ran || run.status == 77) {
        std::printf(
            "skipped: %s: %s\n", c.name,
            run.ran ? ReadBytes(folder.path() / "skipped.txt").c_str() : ("no mount namespace: " + run.whyNot).c_str());
        continue;
      }
      ended.status = run.status >= 128 ? -1 : run.status;
      ended.signal = run.status >= 128 ? run.status - 128 : 0;
      ended.output = ReadBytes(output);
    } else {
      ended = RunGame(c, arguments, folder.path());
    }
    const std::string& text = ended.output;
    EXPECT_EQ(ended.signal, 0) << text;
    EXPECT_EQ(ended.status, c.status) << text;
    if (!c.message.empty()) {
      EXPECT_EQ(Count(text, c.message), 1) << text;
    }
    if (c.after) c.after(folder.path(), text);
  }
}

}  // namespace
}  // namespace chimera::testing
