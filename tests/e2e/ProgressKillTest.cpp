// The player's progress through the real executable when the game is killed without warning
// (SIGKILL, as a phone does to a game in the background) and when it is started several times
// at once: the settings file stays sound and holds every win whose save had finished.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Chimera.h"
#include "testing/TempDirectory.h"

namespace chimera::testing {
namespace {

using Clock = std::chrono::steady_clock;

// How many times the game is killed: a few in every suite, many more under the long label
// (CHIMERA_PROGRESS_KILLS).
int KillCount() {
  const char* text = std::getenv("CHIMERA_PROGRESS_KILLS");
  const int count = text ? std::atoi(text) : 0;
  return count > 0 ? count : 6;
}

// The executable with its output on a pipe read line by line as it comes.
class RunningChimera {
 public:
  explicit RunningChimera(const std::vector<std::string>& arguments) {
    int ends[2];
    if (pipe(ends) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      dup2(ends[1], STDOUT_FILENO);
      dup2(ends[1], STDERR_FILENO);
      close(ends[0]);
      close(ends[1]);
      ExecChimera(arguments);
    }
    close(ends[1]);
    fd_ = ends[0];
  }
  ~RunningChimera() {
    if (pid_ > 0) Kill();
    if (fd_ >= 0) close(fd_);
  }
  RunningChimera(const RunningChimera&) = delete;
  RunningChimera& operator=(const RunningChimera&) = delete;

  /// The next whole line, waiting until the deadline; false at the deadline or the end of output.
  bool NextLine(std::string& line, Clock::time_point deadline) {
    for (;;) {
      if (size_t end = buffer_.find('\n'); end != std::string::npos) {
        line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0 || ended_) return false;
      pollfd waiting{fd_, POLLIN, 0};
      if (poll(&waiting, 1, static_cast<int>(left)) <= 0) continue;
      char bytes[4096];
      const ssize_t n = read(fd_, bytes, sizeof bytes);
      if (n <= 0)
        ended_ = true;
      else
        buffer_.append(bytes, static_cast<size_t>(n));
    }
  }
  /// SIGKILL, then what was written up to it; the status says whether the kill ended it.
  bool Kill() {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    // Whatever the game wrote before it died is still in the pipe.
    for (char bytes[4096]; !ended_;) {
      const ssize_t n = read(fd_, bytes, sizeof bytes);
      if (n <= 0) break;
      buffer_.append(bytes, static_cast<size_t>(n));
    }
    ended_ = true;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }
  /// Stops or resumes the game (SIGSTOP, SIGCONT), as a phone does to a game in the background.
  void Signal(int signal) { kill(pid_, signal); }
  /// Waits for the end; the exit status, or -1 when a signal ended it.
  int Wait() {
    std::string line;
    while (NextLine(line, Clock::now() + std::chrono::minutes(10))) output_ += line + "\n";
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  /// What is left unread, and what Wait read.
  const std::string& rest() const { return buffer_; }
  const std::string& output() const { return output_; }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  bool ended_ = false;
  std::string buffer_;
  std::string output_;
};

// SQLite's verdict on the file and the stored values, read as the game reads them (the log
// replayed). Every question is asked on a read-only connection.
struct Stored {
  std::string integrity = "no file";
  int level = 0;
  int claimed = 0;
};

Stored ReadStore(const std::filesystem::path& file) {
  Stored stored;
  if (!std::filesystem::exists(file)) return stored;
  sqlite3* db = nullptr;
  stored.integrity = "cannot be opened";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      stored.integrity = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &statement, nullptr) == SQLITE_OK) {
      while (sqlite3_step(statement) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const int value = sqlite3_column_int(statement, 1);
        if (key == "level")
          stored.level = value;
        else if (value == 1)
          ++stored.claimed;
      }
    } else {
      stored.integrity = "no settings table";
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return stored;
}

// The SDK's log is appended to by every run: the notifications one run wrote, from an offset.
struct SdkLines {
  int completed = 0;
  std::optional<int> firstStartedLevel;
};

SdkLines ReadSdkLog(const std::filesystem::path& file, std::streamoff& offset) {
  SdkLines lines;
  std::ifstream in(file);
  in.seekg(offset);
  static const std::regex started(R"("event":"level_started","level":(-?\d+))");
  for (std::string line; std::getline(in, line);) {
    std::smatch match;
    if (line.find("\"level_completed\"") != std::string::npos) ++lines.completed;
    if (!lines.firstStartedLevel && std::regex_search(line, match, started))
      lines.firstStartedLevel = std::stoi(match[1]);
  }
  in.clear();
  in.seekg(0, std::ios::end);
  offset = in.tellg();
  return lines;
}

bool Contains(const std::string& line, const char* text) { return line.find(text) != std::string::npos; }

std::vector<std::string> DamagedCopies(const std::filesystem::path& directory) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (Contains(entry.path().filename().string(), ".damaged-")) found.push_back(entry.path().filename());
  }
  return found;
}

// The game wins level after level and is killed, half the time at a random moment of a run and
// half the time just as a win is being saved. Each win is told in order: the SDK's
// "level_completed" line is appended and flushed before the save begins, the save returns
// after SQLite's commit (synchronous=FULL: the log is on disk), and the autoplay's
// "attempt N won" follows after that frame. So after a kill the stored level is at least the
// wins said won and at most the wins begun; only the one win in flight may go either way.
TEST(ProgressKillTest, AKilledGameKeepsEveryFinishedSaveAndASoundFileAndGoesOnFromThere) {
  TempDirectory directory;
  const std::filesystem::path file = directory.path() / "settings.db";
  const std::filesystem::path sdkLog = directory.path() / "sdk.jsonl";
  std::mt19937 random(18);
  const int kills = KillCount();
  std::streamoff sdkOffset = 0;
  Stored before;
  int unsound = 0, lost = 0, phantom = 0, wrongStart = 0, inFlight = 0, inFlightLanded = 0, wins = 0;
  // How long a win takes here; the first run measures it for the kills at random moments.
  std::chrono::milliseconds perWin{0};
  for (int round = 0; round < kills; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round + 1));
    const bool aimed = round % 2 == 0;
    const auto started = Clock::now();
    RunningChimera game({"--null-renderer", "--autoplay", "--attempts", "100000", "--outcome", "win", "--data-dir",
                         directory.path().string(), "--sdk-delay", "0", "--sdk-log", sdkLog.string(), "--seed",
                         std::to_string(round + 1)});
    const Clock::time_point giveUp = started + std::chrono::minutes(5);
    Clock::time_point killAt = giveUp;
    if (!aimed && perWin.count() > 0)
      killAt =
          started + std::chrono::milliseconds(std::uniform_int_distribution<long>(0, perWin.count() * 3 / 2)(random));
    int said = 0;
    std::string line;
    while (Clock::now() < killAt && game.NextLine(line, killAt)) {
      if (Contains(line, "autoplay: attempt ") && Contains(line, " won")) {
        ++said;
        if (perWin.count() == 0) {
          perWin = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
          killAt = Clock::now() +
                   std::chrono::milliseconds(std::uniform_int_distribution<long>(0, perWin.count() * 3 / 2)(random));
        }
      }
      ASSERT_FALSE(Contains(line, "warning: settings:")) << line;
      // A kill from nothing to 25 ms after the win is told: before, during or after its save.
      if (aimed && Contains(line, "Level Complete Event")) {
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 25000)(random)));
        break;
      }
    }
    ASSERT_LT(Clock::now(), giveUp) << "no win within five minutes";
    ASSERT_TRUE(game.Kill()) << "the game ended by itself before the kill";
    // Lines the game wrote before it died count too; a half-written last line does not.
    for (size_t at = 0, end; (end = game.rest().find('\n', at)) != std::string::npos; at = end + 1) {
      const std::string written = game.rest().substr(at, end - at);
      if (Contains(written, "autoplay: attempt ") && Contains(written, " won")) ++said;
    }

    const SdkLines told = ReadSdkLog(sdkLog, sdkOffset);
    const Stored after = ReadStore(file);
    if (after.integrity != "ok" && !(after.integrity == "no file" && before.integrity == "no file")) {
      ++unsound;
      ADD_FAILURE() << "the settings file after the kill: " << after.integrity;
    }
    if (told.firstStartedLevel && *told.firstStartedLevel != before.level) {
      ++wrongStart;
      ADD_FAILURE() << "the run started from level " << *told.firstStartedLevel << ", the file held " << before.level;
    }
    const int finished = before.level + said, begun = before.level + told.completed;
    if (after.level < finished) {
      ++lost;
      ADD_FAILURE() << "stored level " << after.level << " but " << finished << " wins had finished saving";
    }
    if (after.level > begun) {
      ++phantom;
      ADD_FAILURE() << "stored level " << after.level << " but only " << begun << " wins were begun";
    }
    EXPECT_LE(told.completed - said, 1) << "more than one win in flight at once";
    if (begun > finished) {
      ++inFlight;
      if (after.level == begun) ++inFlightLanded;
    }
    EXPECT_TRUE(DamagedCopies(directory.path()).empty());
    wins += after.level - before.level;
    before = after;
  }
  EXPECT_GT(wins, kills / 4) << "the kills came before most wins: the test tells little";
  RecordProperty("kills", kills);
  RecordProperty("wins", wins);
  std::printf(
      "%d kills through the executable, %d wins kept, %d kills during a save (%d of those saves landed), "
      "%d unsound files, %d lost saves, %d saves that were never begun, %d runs that did not go on from the file\n",
      kills, wins, inFlight, inFlightLanded, unsound, lost, phantom, wrongStart);
}

// Copies of the game started at the same moment on one empty data folder, as a player who taps
// the icon again while the first start is still loading: each claims the parts it is shown and
// saves them, and none may take another's file for damaged, move it aside or fall back to memory.
TEST(ProgressKillTest, CopiesStartedAtOnceOnAnEmptyFolderShareOneSoundFile) {
  for (int copies : {2, 8}) {
    SCOPED_TRACE(std::to_string(copies) + " copies");
    TempDirectory directory;
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    std::vector<std::filesystem::path> outputs;
    for (int copy = 0; copy < copies; ++copy) {
      outputs.push_back(directory.path().parent_path() /
                        (directory.path().filename().string() + "-copy" + std::to_string(copy) + ".txt"));
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        close(gate[1]);
        char go;
        if (read(gate[0], &go, 1) != 0) _exit(125);  // each copy waits here until the gate closes
        const int out = open(outputs.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        std::string program = CHIMERA_EXECUTABLE;
        std::vector<std::string> arguments{program,      "--null-renderer",         "--autoplay",  "--until", "torso",
                                           "--data-dir", directory.path().string(), "--sdk-delay", "0"};
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
      }
      children.push_back(child);
    }
    close(gate[0]);
    close(gate[1]);  // opens the gate for all of them at once
    // A copy that reads the file after others have saved claims is rightly shown only the rest.
    std::set<std::string> claimed;
    for (size_t copy = 0; copy < children.size(); ++copy) {
      int status = 0;
      ASSERT_EQ(waitpid(children[copy], &status, 0), children[copy]);
      std::ifstream in(outputs[copy]);
      const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::filesystem::remove(outputs[copy]);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "copy " << copy << ":\n" << output;
      EXPECT_EQ(output.find("warning: settings:"), std::string::npos) << "copy " << copy << ":\n" << output;
      static const std::regex claim("claims the revealed part '([^']*)'");
      for (std::sregex_iterator it(output.begin(), output.end(), claim), end; it != end; ++it) claimed.insert((*it)[1]);
    }
    const int shown = static_cast<int>(claimed.size());
    EXPECT_GT(shown, 0) << "no copy was shown a part to claim";
    EXPECT_TRUE(DamagedCopies(directory.path()).empty());
    const Stored stored = ReadStore(directory.path() / "settings.db");
    EXPECT_EQ(stored.integrity, "ok");
    EXPECT_EQ(stored.claimed, shown) << "a claimed part was lost";
  }
}

// Copies of the game that overlap in time: one has read the stored level and is stopped while
// another wins three times, then wins itself. Its win adds to the three, and the parts each
// copy claimed are all kept, whichever copy claimed them.
TEST(ProgressKillTest, ACopyStoppedWhileAnotherWinsAddsItsWinToTheOthers) {
  TempDirectory directory;
  const std::vector<std::string> common{"--null-renderer", "--autoplay", "--outcome",  "win",
                                        "--sdk-delay",     "0",          "--data-dir", directory.path().string()};
  RunningChimera first(common);
  std::string line;
  const auto deadline = Clock::now() + std::chrono::minutes(2);
  // Stopped once it has read the level and saved its claims, between two saves: a copy stopped
  // inside a save would hold the file's lock, and the other's saves would give up waiting.
  while (first.NextLine(line, deadline) && !Contains(line, "reached torso")) {
  }
  ASSERT_TRUE(Contains(line, "reached torso")) << "the first copy did not start its level";
  first.Signal(SIGSTOP);
  std::vector<std::string> more = common;
  more.insert(more.end(), {"--attempts", "3"});
  RunningChimera second(more);
  EXPECT_EQ(second.Wait(), 0) << second.output();
  const Stored between = ReadStore(directory.path() / "settings.db");
  EXPECT_EQ(between.level, 3);
  first.Signal(SIGCONT);
  EXPECT_EQ(first.Wait(), 0) << first.output();
  EXPECT_EQ(first.output().find("warning: settings:"), std::string::npos) << first.output();
  const Stored after = ReadStore(directory.path() / "settings.db");
  EXPECT_EQ(after.integrity, "ok");
  EXPECT_EQ(after.level, 4) << "the stopped copy's win did not count on top of the other's three";
  EXPECT_GE(after.claimed, between.claimed) << "a claim of the other copy was lost";
}

}  // namespace
}  // namespace chimera::testing
