/*
 * Opens an Application over an Engine, runs frames and checks timing, exit codes, services and
 * drawn pixels. Three settings are covered: a null renderer that needs neither display nor GL, a
 * headless GL context whose pictures are read back, and a real window. A test makes the engine
 * before the application, adds any services it wants to watch before Open, then drives Run or
 * RunFrame. Tests that need GL or a display skip themselves where there is none. The image loader
 * is compiled into this file with static linkage, so its symbols cannot clash with another copy in
 * the program.
 */
#include <filesystem>

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "platform/app/Application.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/Graphics.h"
#include "platform/render/OverlayDrawList.h"
#include "platform/render/Screen.h"

namespace chimera {
namespace {

// A limit of 0 means no limit, so a test that passes 0 must end the run through RequestQuit or
// call RunFrame itself.
ApplicationOptions NullRun(int frames) {
  ApplicationOptions options;
  options.nullRenderer = true;
  options.maxFrames = frames;
  return options;
}

// Nothing else is put in the scene, so the picture is the plain background colour and a single
// pixel is enough to check it.
Camera& AddCamera(Engine& engine, Color background) {
  GameObject& eye = engine.CreateObject("camera");
  eye.tag = "MainCamera";
  Camera& camera = eye.AddComponent<Camera>();
  camera.backgroundColor = background;
  return camera;
}

// The process id keeps test processes running side by side out of each other's folders. Leftovers
// are removed, but the folder is not created; the caller does that.
std::filesystem::path TempFolder(const std::string& name) {
  auto folder = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  return folder;
}

TEST(ApplicationTest, ANullRunAddsThePictureServicesAndStopsAtTheFrameLimit) {
  Engine engine;
  Application app(engine);
  ApplicationOptions options = NullRun(5);
  options.fixedDeltaTime = 0.05f;
  options.width = 300;
  options.height = 400;
  options.gizmos = true;
  std::string error;
  ASSERT_TRUE(app.Open(options, error)) << error;
  std::vector<int> frames;
  // The callback gets the frame number, counted from 1, so five frames give 1 to 5.
  app.SetFrameCallback([&](int frame) { frames.push_back(frame); });
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5}));
  // Five frames of 0.05 s make 0.25 s. The comparison has a tolerance because 0.05 has no exact
  // binary form.
  EXPECT_NEAR(engine.time().time, 0.25f, 1e-5f);
  EXPECT_FALSE(app.usesGl());
  EXPECT_EQ(engine.Get<Screen>().width, 300);
  EXPECT_EQ(engine.Get<Screen>().height, 400);
  EXPECT_TRUE(engine.Get<DebugDraw>().enabled());
  EXPECT_NE(engine.FindService<OverlayDrawList>(), nullptr);
  EXPECT_NE(engine.FindService<Graphics>(), nullptr);
  EXPECT_FALSE(app.RunFrame()) << "past the limit no frame runs";
  EXPECT_EQ(engine.time().frameCount, 5);
}

TEST(ApplicationTest, TheLoopEndsWhenTheEngineQuitsWithItsExitCode) {
  Engine engine;
  Application app(engine);
  std::string error;
  ASSERT_TRUE(app.Open(NullRun(0), error)) << error;
  // The request comes from inside frame 3. That frame still counts, no fourth one starts, and Run
  // returns the code given here.
  engine.AddHook(FramePhase::Update, [&] {
    if (engine.time().frameCount == 3) engine.RequestQuit(4);
  });
  EXPECT_EQ(app.Run(), 4);
  EXPECT_EQ(app.framesRun(), 3);
}

TEST(ApplicationTest, TheEndHandlerIsToldTheExitCodeOnceClosedAndGivesTheRunsStatus) {
  Engine engine;
  Application app(engine);
  std::string error;
  ASSERT_TRUE(app.Open(NullRun(0), error)) << error;
  engine.AddHook(FramePhase::Update, [&] {
    if (engine.time().frameCount == 2) engine.RequestQuit(4);
  });
  std::vector<int> told;
  // Starts as true so that the check below also fails if the handler is never called.
  bool openWhenTold = true;
  // The handler receives the engine's code, 4, and what it returns, 9, replaces that code as the
  // result of Run.
  app.SetEndHandler([&](int exitCode) {
    told.push_back(exitCode);
    openWhenTold = app.isOpen();
    return 9;
  });
  EXPECT_EQ(app.Run(), 9);
  EXPECT_EQ(told, (std::vector<int>{4}));
  EXPECT_FALSE(openWhenTold) << "the window is gone before the game's last words";
}

TEST(ApplicationTest, OptionsThatMakeNoSenseAreRefusedAndNothingOpens) {
  // Each row spoils one option of an otherwise valid null run, so the message can only come from
  // that option. Lambdas without captures convert to the plain function pointer.
  const struct {
    void (*change)(ApplicationOptions&);
    const char* error;
  } cases[] = {
      {[](ApplicationOptions& o) { o.width = 0; }, "the window size must be positive (got 0x960)"},
      {[](ApplicationOptions& o) { o.fixedDeltaTime = -1; },
       "the frame time must be zero or a positive number of seconds"},
      {[](ApplicationOptions& o) { o.maxFrames = -2; },
       "the frame limit and the screenshot interval cannot be negative"},
      {[](ApplicationOptions& o) { o.screenshotEvery = 10; }, "pictures every 10 frames need a folder to go to"},
  };
  for (const auto& c : cases) {
    Engine engine;
    Application app(engine);
    ApplicationOptions options = NullRun(1);
    c.change(options);
    std::string error;
    EXPECT_FALSE(app.Open(options, error));
    EXPECT_EQ(error, c.error);
    EXPECT_FALSE(app.isOpen());
    // A refused Open must leave the engine as it was, without picture services added along the
    // way.
    EXPECT_EQ(engine.FindService<Graphics>(), nullptr);
  }
}

TEST(ApplicationTest, PausingStopsFramesAndTellsTheGame) {
  Engine engine;
  Application app(engine);
  std::string error;
  ASSERT_TRUE(app.Open(NullRun(0), error)) << error;
  std::vector<bool> told;
  // The handler hears about changes only: the second SetPaused(true) below is not passed on, which
  // leaves one true and one false.
  app.SetPauseHandler([&](bool paused) { told.push_back(paused); });
  app.RunFrame();
  app.SetPaused(true);
  app.SetPaused(true);
  // While paused, RunFrame returns true, since the loop should go on, but the engine's frame count
  // stays at 1.
  EXPECT_TRUE(app.RunFrame());
  EXPECT_TRUE(app.RunFrame());
  EXPECT_EQ(engine.time().frameCount, 1);
  app.SetPaused(false);
  app.RunFrame();
  EXPECT_EQ(engine.time().frameCount, 2);
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST(ApplicationTest, ANullRunReportsThePicturesItCannotTake) {
  Engine engine;
  LogCapture log(engine.log());
  Application app(engine);
  ApplicationOptions options = NullRun(3);
  // The key is the number of the frame to picture. Without GL the run still opens and plays its
  // frames, and the request ends as one log line.
  options.screenshots[2] = "/tmp/never.png";
  std::string error;
  ASSERT_TRUE(app.Open(options, error)) << error;
  app.Run();
  EXPECT_EQ(log.Count("frame 2: no picture for /tmp/never.png: nothing is drawn without GL"), 1);
}

class HeadlessTest : public ::testing::Test {
 protected:
  Engine engine;
  // Declared after the engine it refers to, so it is built later and destroyed earlier.
  Application app{engine};
  ApplicationOptions options;
  void SetUp() override {
    options.headless = true;
    options.width = 64;
    options.height = 96;
  }
  // A refused Open is recorded as a failure here. An Open that succeeds without GL only returns
  // false, and the callers turn that into a skip. Options must be changed before this call.
  bool Open() {
    std::string error;
    EXPECT_TRUE(app.Open(options, error)) << error;
    return app.isOpen() && app.usesGl();
  }
};

TEST_F(HeadlessTest, DrawsRealPicturesAtAFixedFrameTime) {
  std::filesystem::path folder = TempFolder("chimera_headless");
  std::filesystem::create_directories(folder / "every");  // pictures never make their folders
  options.screenshots[2] = (folder / "second.png").string();
  options.screenshotDirectory = (folder / "every").string();
  // With six frames, every third one gives frames 3 and 6, on top of the single picture of frame
  // 2.
  options.screenshotEvery = 3;
  options.maxFrames = 6;
  if (!Open()) GTEST_SKIP() << "no GL context can be made here: " << app.glProblem();
  AddCamera(engine, Color::Green());
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(engine.Get<Screen>().width, 64);
  EXPECT_EQ(engine.Get<Screen>().height, 96);
  // No frame time was set, so this also pins the headless default of 1/60 s: six frames make 0.1
  // s.
  EXPECT_NEAR(engine.time().time, 6.0f / 60.0f, 1e-5f);

  int width = 0, height = 0, channels = 0;
  // Asking for 4 channels makes each pixel four bytes whatever the file stores, so the first three
  // bytes are the red, green and blue of the first pixel. The buffer must be given back with
  // stbi_image_free.
  unsigned char* png = stbi_load((folder / "second.png").string().c_str(), &width, &height, &channels, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(width, 64);
  EXPECT_EQ(height, 96);
  EXPECT_EQ(png[0], 0);
  EXPECT_EQ(png[1], 255);
  EXPECT_EQ(png[2], 0);
  stbi_image_free(png);
  EXPECT_TRUE(std::filesystem::exists(folder / "every" / "frame_000003.png"));
  EXPECT_TRUE(std::filesystem::exists(folder / "every" / "frame_000006.png"));
  std::filesystem::remove_all(folder);
}

TEST_F(HeadlessTest, LiveInputGoesOnlyToAnInputWithoutASource) {
  // Present before Open but without a source; after one frame the application must have given it
  // one.
  Input& input = engine.EmplaceService<Input>();
  if (!Open()) GTEST_SKIP() << "no GL context can be made here: " << app.glProblem();
  app.RunFrame();
  ASSERT_NE(input.source(), nullptr);

  Engine other;
  Input& scripted = other.EmplaceService<Input>();
  auto script = std::make_unique<ScriptedInput>();
  // Ownership moves into the Input on the next line, so the plain pointer is kept only to compare
  // identity afterwards.
  InputSource* chosen = script.get();
  scripted.SetSource(std::move(script));
  Application second(other);
  std::string error;
  // Closed before the second application opens, so the two are never open together.
  app.Close();
  ASSERT_TRUE(second.Open(options, error)) << error;
  second.RunFrame();
  EXPECT_EQ(scripted.source(), chosen);
}

TEST_F(HeadlessTest, ClosesAndOpensAgainOnTheSameEngine) {
  if (!Open()) GTEST_SKIP() << "no GL context can be made here: " << app.glProblem();
  AddCamera(engine, Color::Red());
  app.RunFrame();
  app.Close();
  EXPECT_FALSE(app.usesGl());
  // The camera still exists at this point, so the frame shows that components cope with GL being
  // gone.
  engine.Frame(1.0f / 60.0f);  // the engine goes on without GL
  std::string error;
  ASSERT_TRUE(app.Open(options, error)) << error;
  EXPECT_TRUE(app.usesGl());
  std::vector<uint8_t> pixels;
  // Pixels are read from inside the frame callback. The camera was made during the first session,
  // so a red pixel shows that it draws again in the second.
  app.SetFrameCallback([&](int) {
    int w = 0, h = 0;
    engine.Get<Graphics>().ReadPixels(pixels, w, h);
  });
  app.RunFrame();
  ASSERT_FALSE(pixels.empty());
  EXPECT_EQ(pixels[0], 255);
  EXPECT_EQ(pixels[1], 0);
}

// A real window: run under a display (CTest runs these under xvfb-run as well).
TEST_F(HeadlessTest, TheSwitchKeysSwitchAndStillReachTheGame) {
  Audio& audio = engine.EmplaceService<Audio>(false);
  Input& input = engine.EmplaceService<Input>();
  if (!Open()) GTEST_SKIP() << "no GL context can be made here: " << app.glProblem();
  // The starting value is remembered instead of assumed, so the test checks that the key flips it
  // whatever the default is.
  const bool debugWasOn = engine.Get<DebugDraw>().enabled();
  // The key presses go into SDL's own queue after Open and are picked up by the next frame, the
  // same path real keys take. SDL_PushEvent returns 1 only when the event was queued; 0 means it
  // was filtered out.
  for (SDL_Keycode key : {SDLK_m, SDLK_F2}) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  app.RunFrame();
  EXPECT_TRUE(audio.muted());
  EXPECT_NE(engine.Get<DebugDraw>().enabled(), debugWasOn);
  EXPECT_TRUE(input.GetKeyDown(KeyCode::M));
  EXPECT_TRUE(input.GetKeyDown(KeyCode::F2));
}

TEST(WindowTest, OpensDrawsAndClosesCleanly) {
  if (!Application::DisplayAvailable()) GTEST_SKIP() << "no display";
  Engine engine;
  Application app(engine);
  ApplicationOptions options;
  options.width = 270;
  options.height = 480;
  options.maxFrames = 10;
  std::string error;
  ASSERT_TRUE(app.Open(options, error)) << error;
  ASSERT_TRUE(app.usesGl());
  AddCamera(engine, Color::Blue());
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  app.SetFrameCallback([&](int frame) {
    // Only the last frame is read. If it never ran, width would stay 0 and the checks below would
    // fail.
    if (frame == 10) engine.Get<Graphics>().ReadPixels(pixels, width, height);
  });
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(app.framesRun(), 10);
  EXPECT_GE(width, 270) << "the drawable is at least as large as the window";
  // Four bytes per pixel and no padding between rows, which the index below relies on.
  ASSERT_EQ(pixels.size(), static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // Row times width plus column, times four bytes. At 270 x 480 that is (240 x 270 + 135) x 4 =
  // 259740, the red byte of the middle pixel.
  const uint8_t* centre =
      &pixels[(static_cast<size_t>(height / 2) * static_cast<size_t>(width) + static_cast<size_t>(width / 2)) * 4];
  EXPECT_EQ(centre[0], 0);
  EXPECT_EQ(centre[2], 255);
  app.Close();
  EXPECT_FALSE(app.isOpen());
  EXPECT_FALSE(app.usesGl());
}

TEST(WindowTest, WithoutADisplayAWindowIsRefusedWithAReason) {
  // The opposite condition to the test above, so a given machine runs one of the two and skips the
  // other.
  if (Application::DisplayAvailable()) GTEST_SKIP() << "there is a display";
  Engine engine;
  Application app(engine);
  ApplicationOptions options;
  std::string error;
  EXPECT_FALSE(app.Open(options, error));
  // Searching backwards from position 0 can only match at the start, so this checks the beginning
  // of the message and leaves the rest free.
  EXPECT_EQ(error.rfind("there is no display to open a window on", 0), 0u) << error;
  EXPECT_FALSE(app.isOpen());
}

}  // namespace
}  // namespace chimera
