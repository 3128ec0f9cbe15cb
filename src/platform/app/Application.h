#pragma once
// The window side of one engine: an SDL window with a GL context (or an offscreen one for
// headless runs, or none at all for the null renderer), live input, frame timing, and the loop
// that runs the engine's frames until it quits, the window closes or the frame limit is reached.
//
// When the graphics service has an interface layer (the inspector), the window makes the
// interface library's context for it, hands it the window's events while it shows (events it
// takes do not reach the game) and switches it with F1. F3 switches a frame-time readout.
//
// Typical use: create the engine, add the game's own services (input, physics, settings, ...),
// Open the application (it adds Screen, OverlayDrawList, DebugDraw and Graphics where missing),
// then Run. Close, or the destructor, frees the window before the engine goes.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/InputFrame.h"

namespace chimera {

class Graphics;

/// How to run: filled from the command line by the executable.
struct ApplicationOptions {
  /// The window's size in its own coordinates; on high-DPI screens the picture has more pixels.
  int width = 540;   ///< window points
  int height = 960;  ///< window points
  /// Draw offscreen with real GL and no window to see.
  bool headless = false;
  /// No window and no GL at all; everything else runs.
  bool nullRenderer = false;
  /// Seconds per frame; 0 takes real time in a window and 1/60 otherwise.
  float fixedDeltaTime = 0;
  /// Stop after this many frames; 0 for no limit.
  int maxFrames = 0;
  /// Frame number (the first frame is 1) to the PNG file its picture goes to.
  std::map<int, std::string> screenshots;
  /// With screenshotEvery > 0: every screenshotEvery-th frame goes to this folder.
  std::string screenshotDirectory;
  int screenshotEvery = 0;  ///< 0: no series
  /// The most frames a window on screen shows per second; 0 for no cap. Headless runs are never
  /// capped.
  int maxFramesPerSecond = 60;
  /// Debug shapes on from the start (F2 switches them in a window).
  bool gizmos = false;
  std::string title = "Chimera";  ///< of the window
};

class Application {
 public:
  /// The engine must outlive the application.
  explicit Application(Engine& engine);
  /// Closes first.
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  /// Whether a real display can show a window (a run without one falls back to headless).
  static bool DisplayAvailable();

  /// Opens the window (or the offscreen surface) and adds the engine's picture services; false
  /// with the reason in error, leaving nothing open. A headless run whose GL cannot start goes
  /// on with the null renderer and logs why.
  bool Open(const ApplicationOptions& options, std::string& error);
  /// Runs frames until the engine quits, the window closes or the frame limit is reached, closes,
  /// and returns the run's exit status (the end handler's, else the engine's exit code). In a
  /// browser the page runs the loop: Run never returns, and the page is told the status.
  int Run();
  /// Handles the window's events and runs one frame, unless paused; false once the loop should end.
  bool RunFrame();
  /// Frees the window and the GL context; the engine stays and can go on without them.
  void Close();

  /// The run's exit status, given where main returns: in a browser main returns only when the
  /// game stopped before its loop began (the page runs the loop), so the page is told too.
  static int ReportExit(int status);

  /// Called once the loop has ended and the window is closed, with the engine's exit code; what
  /// it returns is the run's exit status. What the game does at its end goes here, so that it
  /// happens in a browser too, where nothing after Run is reached.
  void SetEndHandler(std::function<int(int exitCode)> handler) { endHandler_ = std::move(handler); }
  /// Called after each frame with its number, before the picture is shown.
  void SetFrameCallback(std::function<void(int frame)> callback) { frameCallback_ = std::move(callback); }
  /// Told true when frames stop (minimised, sent to the background) so the game can save, and
  /// false when they go on.
  void SetPauseHandler(std::function<void(bool paused)> handler) { pauseHandler_ = std::move(handler); }
  /// Stops or resumes frames; the window does this by itself when minimised or sent away.
  void SetPaused(bool paused);

  /// Between a successful Open and Close.
  bool isOpen() const { return open_; }
  /// Frames are stopped.
  bool paused() const { return paused_; }
  /// Drawing with GL, rather than with the null renderer.
  bool usesGl() const;
  /// Why a headless run went on without GL, or empty.
  const std::string& glProblem() const { return glProblem_; }
  /// Frames run since Open.
  int framesRun() const { return framesRun_; }

 private:
  struct Window;
  /// False with the reason in error; a headless run that cannot have GL goes on without it.
  bool OpenWindow(std::string& error);
  void AddServices();
  /// Open, not asked to close, the engine not quitting and the frame limit not reached.
  bool KeepRunning() const;
  /// Closes and gives the run's exit status, once the loop has ended.
  int Finish();
  void HandleEvents();
  /// F3: shows or hides the frame-time readout.
  void ToggleFrameTimeReadout();
  /// The keys that switch something of the application's own, pressed down: M the sound, F2 the
  /// debug shapes, F11 full screen. Every key still goes on to the game's input.
  void SwitchOnKey(KeyCode key);
  /// F11: full screen on or off, the backend's own way.
  void ToggleFullScreen();
  /// Makes the interface layer's context once the graphics service has a layer to draw.
  void StartGui();
  void StopGui();
  void UpdateSizes();
  float NextDeltaTime();
  /// Sleeps what is left of the frame's share of a second under the frame cap.
  void WaitForFrameCap(uint64_t started);

  Engine& engine_;
  ApplicationOptions options_;
  std::unique_ptr<Window> window_;
  Graphics* graphics_ = nullptr;
  std::function<void(int)> frameCallback_;
  std::function<void(bool)> pauseHandler_;
  std::function<int(int)> endHandler_;
  std::string glProblem_;
  bool open_ = false;
  bool paused_ = false;
  bool closeRequested_ = false;
  int framesRun_ = 0;
  uint64_t lastCounter_ = 0;
};

}  // namespace chimera
