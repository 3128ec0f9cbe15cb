// What the desktop and the browser applications share: the checks on the options, the picture
// services they add, pausing, the frame-time readout, when the loop ends and what follows. How a window is opened, fed
// and shown is each backend's own (Application.cpp, web/Application.cpp).
#include <cmath>
#include <string>

#include "platform/app/Application.h"
#include "platform/audio/Audio.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/Graphics.h"
#include "platform/render/OverlayDrawList.h"
#include "platform/render/Screen.h"
#include "platform/ui/FrameTimeReadout.h"
#include "platform/ui/Overlay.h"

namespace chimera {

bool Application::Open(const ApplicationOptions& options, std::string& error) {
  if (open_) {
    error = "the application is already open";
    return false;
  }
  if (options.width <= 0 || options.height <= 0) {
    error = "the window size must be positive (got " + std::to_string(options.width) + "x" +
            std::to_string(options.height) + ")";
    return false;
  }
  if (!(options.fixedDeltaTime >= 0) || !std::isfinite(options.fixedDeltaTime)) {
    error = "the frame time must be zero or a positive number of seconds";
    return false;
  }
  if (options.maxFrames < 0 || options.screenshotEvery < 0) {
    error = "the frame limit and the screenshot interval cannot be negative";
    return false;
  }
  if (options.screenshotEvery > 0 && options.screenshotDirectory.empty()) {
    error = "pictures every " + std::to_string(options.screenshotEvery) + " frames need a folder to go to";
    return false;
  }
  options_ = options;
  glProblem_.clear();
  AddServices();
  if (!options_.nullRenderer && !OpenWindow(error)) {
    Close();
    return false;
  }
  open_ = true;
  framesRun_ = 0;
  lastCounter_ = 0;
  UpdateSizes();
  return true;
}

void Application::AddServices() {
  Screen* screen = engine_.FindService<Screen>();
  if (!screen) screen = &engine_.EmplaceService<Screen>(options_.width, options_.height);
  screen->width = options_.width;
  screen->height = options_.height;
  if (!engine_.FindService<OverlayDrawList>()) engine_.EmplaceService<OverlayDrawList>();
  if (DebugDraw* debug = engine_.FindService<DebugDraw>()) {
    if (options_.gizmos) debug->SetEnabled(true);
  } else {
    engine_.EmplaceService<DebugDraw>(options_.gizmos);
  }
  graphics_ = engine_.FindService<Graphics>();
  if (!graphics_) graphics_ = &engine_.EmplaceService<Graphics>();
  // The window's picture is the only one: without GL nothing would look at a draw list.
  graphics_->SetBuildWithoutGl(false);
  for (const auto& [frame, path] : options_.screenshots) graphics_->RequestScreenshot(frame, path);
  graphics_->CaptureEvery(options_.screenshotDirectory, options_.screenshotEvery);
}

bool Application::usesGl() const { return graphics_ && graphics_->usesGl(); }

void Application::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  // The time spent paused is not a frame's time.
  if (!paused_) lastCounter_ = 0;
  if (pauseHandler_) pauseHandler_(paused_);
}

void Application::ToggleFrameTimeReadout() {
  // Made on first use, after the overlay, so that it draws over the game's own overlay.
  if (!engine_.FindService<Overlay>()) return;
  FrameTimeReadout* readout = engine_.FindService<FrameTimeReadout>();
  if (!readout) readout = &engine_.EmplaceService<FrameTimeReadout>();
  readout->SetVisible(!readout->visible());
}

void Application::SwitchOnKey(KeyCode key) {
  if (key == KeyCode::F11) ToggleFullScreen();
  if (key == KeyCode::M) engine_.switches().Toggle(Audio::kSoundSwitch);
  if (key == KeyCode::F2) {
    if (DebugDraw* debug = engine_.FindService<DebugDraw>()) debug->SetEnabled(!debug->enabled());
  }
}

bool Application::KeepRunning() const {
  return open_ && !closeRequested_ && !engine_.quitRequested() &&
         (options_.maxFrames == 0 || framesRun_ < options_.maxFrames);
}

int Application::Finish() {
  const int exitCode = engine_.exitCode();
  Close();
  return endHandler_ ? endHandler_(exitCode) : exitCode;
}

}  // namespace chimera
