// The chimera executable: reads the options, sets the engine up and runs the game in a window,
// headless, or as the autoplay player.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "autoplay/AutoplayPlayer.h"
#include "game/GameOptions.h"
#include "game/GameServices.h"
#include "game/GameTypes.h"
#include "platform/app/Application.h"
#include "platform/core/FrameStatsFile.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/inspector/Inspector.h"
#include "platform/io/BakeContent.h"
#include "platform/render/Graphics.h"
#include "platform/settings/Settings.h"

namespace {

constexpr int kBadOption = 2;
constexpr int kContentError = 3;
constexpr int kOutputNotWritten = 4;

const char* const kHelp =
    "Chimera: assemble a creature, run it through the gates, beat the villain.\n"
    "\n"
    "  --help                 this text\n"
    "  --headless             no window (renders off screen); also chosen when there is no display\n"
    "  --null-renderer        no window and no GL at all (fastest; no pictures)\n"
    "  --frames N             stop after N frames\n"
    "  --dt SECONDS           fixed frame time, 0.001 to 1/3 (headless default 1/60)\n"
    "  --seed N               random seed\n"
    "  --size WxH             window size (default 540x960)\n"
    "  --data-dir DIR         where the settings file lives (default $XDG_DATA_HOME/chimera)\n"
    "  --assets DIR           content folder (default: the source tree's assets/)\n"
    "  --font FILE            the labels' font (default: DejaVu Sans); a damaged one is a warning\n"
    "  --scene N              first scene (default 0, the loading scene)\n"
    "  --bake                 load every scene and prefab, run the edit-time derivations, write them back\n"
    "  --record FILE          write every frame's input to FILE\n"
    "  --replay FILE          play the input recorded in FILE; without --frames the run ends with it\n"
    "  --sdk-log FILE         append the SDK notifications to FILE as JSON lines\n"
    "  --sdk-delay SECONDS    how long the SDK takes to report ready (default 0.5)\n"
    "  --frame-stats FILE     write every frame's time, split into its parts, to FILE as JSON lines (GL work\n"
    "                         is waited for in its frame) and log a summary per act at the end\n"
    "  --screenshot F:FILE    write frame F as a PNG (repeatable); a headless run ends after the last\n"
    "  --screenshots DIR      write a PNG every --every N frames (default 60) into DIR (needs an end)\n"
    "  --gizmos               draw debug shapes (F2 in a window)\n"
    "  --inspector            open the inspector at start (F1 in a window)\n"
    "  --mute                 start without sound, this run only (M in a window)\n"
    "  --autoplay             the game plays itself through scripted input\n"
    "  --until MILESTONE      with --autoplay: torso, assembled, run, fight or outcome (default)\n"
    "  --outcome win|lose|mixed  with --autoplay: how the fights should end; mixed wins and loses in turn (default "
    "win)\n"
    "  --policy grow|shrink   with --autoplay: take the gate of each pair that helps, or the one that harms (default:\n"
    "                         the helping ones for a fight to be won, the harming ones for a fight to be lost)\n"
    "  --pace person|fast     with --autoplay: tap, drag and react at a person's pace (default), or as fast as the\n"
    "                         frames allow (for soaks and benchmarks)\n"
    "  --attempts N           with --autoplay: play N attempts in a row, each next one through Play again (default 1)\n"
    "\n"
    "Exit status: 0 success, 1 autoplay milestone not reached, 2 bad option, 3 content error,\n"
    "4 an output (a picture, a recording, frame figures, the SDK log, a baked file) could not be written.\n";

int Bake(const std::string& assets) {
  std::vector<std::string> changed, problems, unwritten;
  bool ok = chimera::BakeContent(assets, false, changed, problems, &unwritten);
  for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
  for (const std::string& failure : unwritten) std::fprintf(stderr, "chimera: %s\n", failure.c_str());
  for (const std::string& file : changed) std::printf("baked %s\n", file.c_str());
  if (!ok) return kContentError;
  if (!unwritten.empty()) return kOutputNotWritten;
  std::printf("content is baked (%zu file%s rewritten)\n", changed.size(), changed.size() == 1 ? "" : "s");
  return 0;
}

}  // namespace

static int RunGame(int argc, char** argv) {
  using namespace chimera;
  GameOptions options;
  std::string error;
  if (!ParseGameOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "chimera: %s\n%s", error.c_str(), GameUsage().c_str());
    return kBadOption;
  }
  if (options.help) {
    std::printf("%s\n%s", GameUsage().c_str(), kHelp);
    return 0;
  }
  RegisterAllTypes();
  if (options.bake) return Bake(AssetsDirectory(options));

  Engine engine(EngineSettings{options.seed});
  bool contentError = false;
  if (!InstallGameServices(engine, options, error, contentError)) {
    std::fprintf(stderr, "chimera: %s\n", error.c_str());
    return contentError ? kContentError : kBadOption;
  }

  ApplicationOptions window;
  window.width = options.width;
  window.height = options.height;
  window.headless = options.headless;
  window.nullRenderer = options.nullRenderer;
  window.maxFrames = options.frames;
  window.screenshots = options.screenshots;
  window.screenshotDirectory = options.screenshotDir;
  window.screenshotEvery = options.every;
  window.gizmos = options.gizmos;
  if (!window.headless && !window.nullRenderer && !Application::DisplayAvailable()) {
    std::fprintf(stderr, "chimera: no display here; running headless\n");
    window.headless = true;
  }
  // Nobody watches a headless run: one that is only asked for pictures ends after the last one.
  const bool unwatched = window.headless || window.nullRenderer;
  if (unwatched && window.maxFrames == 0 && !options.autoplay && !options.screenshots.empty() &&
      options.screenshotDir.empty())
    window.maxFrames = options.screenshots.rbegin()->first;
  // A recording replays frame by frame only at the frame time it is replayed at, so a window
  // that records takes the replay's fixed frame time rather than its real one.
  if (options.dt)
    window.fixedDeltaTime = *options.dt;
  else if (window.headless || window.nullRenderer || options.autoplay || !options.replay.empty() ||
           !options.record.empty())
    window.fixedDeltaTime = 1.0f / 60.0f;

  Application app(engine);
  if (!app.Open(window, error)) {
    std::fprintf(stderr, "chimera: %s\n", error.c_str());
    return 1;
  }
  engine.EmplaceService<Inspector>(options.inspector);
  // A frame's figures hold its own GL work, rather than leaving it to spill into later frames.
  FrameStatsFile* frameStats = engine.FindService<FrameStatsFile>();
  if (frameStats) engine.Get<Graphics>().SetFinishEachFrame(true);
  app.SetPauseHandler([&engine](bool paused) {
    if (paused) engine.Get<Settings>().Save();
  });
  if (!engine.LoadSceneNow(options.scene)) return kContentError;

  std::unique_ptr<AutoplayPlayer> player;
  if (options.autoplay) {
    AutoplayGoal goal;
    goal.until = MilestoneFromName(options.until);
    goal.outcome = options.outcome == "lose"    ? FightOutcome::Lose
                   : options.outcome == "mixed" ? FightOutcome::Mixed
                                                : FightOutcome::Win;
    goal.attempts = options.attempts;
    goal.seed = options.seed;
    goal.policy = options.policy == "shrink" ? GatePolicy::Shrink
                  : options.policy == "grow" ? GatePolicy::Grow
                                             : GatePolicy::ByOutcome;
    goal.pace = Pace::Named(options.pace).value_or(Pace::Person());
    player = std::make_unique<AutoplayPlayer>(engine, *AutoplayScript(engine), goal);
    app.SetFrameCallback([&player](int) { player->AfterFrame(); });
  } else if (!options.replay.empty() && window.maxFrames == 0) {
    // A replay without a frame limit ends with its recording, rather than run on without input
    // for ever; one with a limit runs to it, the pointer released after the last recorded frame.
    app.SetFrameCallback([&engine](int) {
      const auto* replay = dynamic_cast<const ReplayInput*>(engine.Get<Input>().source());
      if (replay && replay->finished()) engine.RequestQuit(0);
    });
  }
  // What follows the last frame is the end handler's, so that a browser, where the page runs the
  // loop and nothing after Run is reached, logs the same summary and ends with the same status.
  app.SetEndHandler([&](int status) {
    if (frameStats) frameStats->LogSummary();
    if (Input* input = engine.FindService<Input>()) input->StopRecording();
    if (player && !player->failure().empty()) {
      std::fprintf(stderr, "chimera: autoplay: %s\n", player->failure().c_str());
      return 1;
    }
    if (status != 0) return status;
    if (const Graphics* graphics = engine.FindService<Graphics>()) {
      for (const auto& [frame, path] : graphics->pendingScreenshots())
        std::fprintf(stderr, "chimera: the run ended before frame %d; %s was not written\n", frame, path.c_str());
    }
    // Each was told when it failed.
    if (engine.failedOutputs() > 0) return kOutputNotWritten;
    if (player && !player->goalReached()) {
      std::fprintf(stderr, "chimera: autoplay stopped before %s; last milestone reached: %s\n", options.until.c_str(),
                   MilestoneName(player->reached()));
      return 1;
    }
    if (player) {
      std::printf("autoplay reached %s\n", MilestoneName(player->reached()));
      if (player->reached() == Milestone::Outcome)
        std::printf("autoplay played %d attempt%s: %d won, %d lost\n", player->wins() + player->losses(),
                    player->wins() + player->losses() == 1 ? "" : "s", player->wins(), player->losses());
    }
    return 0;
  });
  return app.Run();
}

int main(int argc, char** argv) {
  // In a browser a game that starts never comes back here, so what does is an early end.
  return chimera::Application::ReportExit(RunGame(argc, argv));
}
