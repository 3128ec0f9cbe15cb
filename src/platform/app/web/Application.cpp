// The application in a browser: the page's canvas is the window. WebGL 2 through Emscripten's
// HTML5 API, the page's pointer, touch, key and visibility events, Web Audio for the speaker,
// and the browser's animation-frame loop in place of SDL's. The canvas is as big as the page
// shows it times the drawing scale's pixels a point (the device's ratio, capped, lowered while
// the frames run long), so the overlay scales to the pixels drawn as it does to a high-DPI
// window's drawable size.

#include "platform/app/Application.h"

#include <cmath>
#include <cstring>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "platform/app/AudioDevice.h"
#include "platform/app/DrawingScale.h"
#include "platform/app/LiveInput.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/render/Graphics.h"
#include "platform/render/Screen.h"

namespace chimera {

namespace {

constexpr const char* kCanvas = "#canvas";

// The page's hooks (index.html): it hides its loading bar at the first picture, keeps count of
// the frames (for whoever measures the page), can hold the game after a given frame or while it
// asks the player to turn the phone, and shows how the game ended. The bodies are JavaScript.
// clang-format off
EM_JS(void, chimera_page_frame, (int frames), {
  Module.framesRun = frames;
  if (frames == 1 && Module.onFirstFrame) Module.onFirstFrame();
});
// A page driven from outside (the browser test's touches) steps the game frame by frame: the
// browser keeps running animation frames while a touch is on its way, so without the hold a
// touch lands a few frames after the one it was meant for, and each later step of the game
// (a camera's blend, a phase's wait) starts that much later than on the desktop.
EM_JS(int, chimera_page_holds, (int frames), {
  return Module.holdAfterFrame !== undefined && frames >= Module.holdAfterFrame ? 1 : 0;
});
// The page asks the game to wait, as for a page sent away, while the phone is held sideways.
EM_JS(int, chimera_page_asks_to_wait, (), {
  return Module.gameWaits ? 1 : 0;
});
EM_JS(void, chimera_page_game_end, (int code), {
  if (Module.onGameEnd) Module.onGameEnd(code);
});
// ?ratio=N on the page's address draws N pixels a point whatever the frames do.
EM_JS(double, chimera_page_pinned_ratio, (), {
  return Module.drawingRatio > 0 ? Module.drawingRatio : 0;
});
// A phone with few cores or little memory, as the browser tells them.
EM_JS(int, chimera_slow_device, (), {
  return (navigator.hardwareConcurrency || 8) <= 4 || (navigator.deviceMemory || 8) <= 2 ? 1 : 0;
});
// The whole page takes the screen, so that what it shows over the game (a notice, the hint to
// turn the phone) stays in sight. Only in answer to a key or a tap, which is when it is called.
EM_JS(void, chimera_toggle_full_screen, (), {
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(function () {});
  } else if (document.fullscreenEnabled) {
    document.documentElement.requestFullscreen({ navigationUI: "hide" }).catch(function () {});
  }
});
// Tells the page how many pixels a point are drawn: at the start and at each step down.
EM_JS(void, chimera_page_drawing_scale, (double ratio), {
  console.log("page: drawing " + ratio.toFixed(2) + " pixels a point");
});
// clang-format on

constexpr float kFixedDeltaTime = 1.0f / 60.0f;

KeyCode KeyOf(const EmscriptenKeyboardEvent& event) {
  struct Named {
    const char* code;
    KeyCode key;
  };
  static constexpr Named kKeys[] = {
      {"Space", KeyCode::Space},    {"Escape", KeyCode::Escape},    {"Enter", KeyCode::Return},
      {"ArrowLeft", KeyCode::Left}, {"ArrowRight", KeyCode::Right}, {"ArrowUp", KeyCode::Up},
      {"ArrowDown", KeyCode::Down}, {"KeyA", KeyCode::A},           {"KeyD", KeyCode::D},
      {"KeyS", KeyCode::S},         {"KeyW", KeyCode::W},           {"KeyM", KeyCode::M},
      {"F2", KeyCode::F2},          {"F11", KeyCode::F11},          {"KeyP", KeyCode::P},
  };
  for (const Named& named : kKeys) {
    if (std::strcmp(event.code, named.code) == 0) return named.key;
  }
  return KeyCode::None;
}

}  // namespace

struct Application::Window {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  double cssWidth = 1, cssHeight = 1;
  std::shared_ptr<LiveInput> input = std::make_shared<LiveInput>();
  Engine* engine = nullptr;
  Application* application = nullptr;
  AudioDevice speaker;
  DrawingScale scale{emscripten_get_device_pixel_ratio(), chimera_slow_device() != 0, chimera_page_pinned_ratio()};
  /// The scale's ratio as drawn: a step down waits for the pointer to lift, since what a drag
  /// holds follows the pointer in pixels of the picture the drag started in.
  double drawnRatio = scale.ratio();
  /// Sent away by the browser, which then runs no animation frames.
  bool hidden = false;
  /// When the last frame began, in the page's milliseconds; 0 before the first.
  double lastFrameStart = 0;

  /// Frames stop while the page is away or asks the game to wait.
  void FollowThePage() { application->SetPaused(hidden || chimera_page_asks_to_wait() != 0); }

  static EM_BOOL Touch(int type, const EmscriptenTouchEvent* event, void* data) {
    Window& window = *static_cast<Window*>(data);
    for (int i = 0; i < event->numTouches; ++i) {
      const EmscriptenTouchPoint& touch = event->touches[i];
      if (!touch.isChanged) continue;
      const Vector2 at{static_cast<float>(touch.targetX / window.cssWidth),
                       static_cast<float>(touch.targetY / window.cssHeight)};
      if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
        window.input->FingerDown(touch.identifier, at);
      else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE)
        window.input->FingerMoved(touch.identifier, at);
      else
        window.input->FingerUp(touch.identifier, at);
    }
    // Handled here, so the browser neither scrolls nor zooms nor sends the tap again as a click.
    return EM_TRUE;
  }

  static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* event, void* data) {
    Window& window = *static_cast<Window*>(data);
    const Vector2 at{static_cast<float>(event->targetX), static_cast<float>(event->targetY)};
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE)
      window.input->MouseMoved(at);
    else if (event->button == 0)
      window.input->MouseButton(type == EMSCRIPTEN_EVENT_MOUSEDOWN, at);
    return EM_TRUE;
  }

  static EM_BOOL Key(int type, const EmscriptenKeyboardEvent* event, void* data) {
    Window& window = *static_cast<Window*>(data);
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (down && !event->repeat && std::strcmp(event->code, "F3") == 0) {
      window.application->ToggleFrameTimeReadout();
      return EM_TRUE;
    }
    const KeyCode key = KeyOf(*event);
    if (key == KeyCode::None || event->repeat) return EM_FALSE;
    if (down) window.application->SwitchOnKey(key);
    window.input->Key(key, down);
    return EM_TRUE;
  }

  // A hidden page is a phone's app sent to the background: frames stop and the game saves at
  // once, since no animation frame comes until the page shows again.
  static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
    Window& window = *static_cast<Window*>(data);
    window.hidden = event->hidden != 0;
    window.FollowThePage();
    return EM_FALSE;
  }
};

// Here, where the window's parts are known, so that they can be freed.
Application::Application(Engine& engine) : engine_(engine) {}

Application::~Application() { Close(); }

bool Application::DisplayAvailable() { return true; }

bool Application::OpenWindow(std::string& error) {
  window_ = std::make_unique<Window>();
  window_->engine = &engine_;
  window_->application = this;
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.antialias = EM_TRUE;
  window_->context = emscripten_webgl_create_context(kCanvas, &attributes);
  if (window_->context <= 0) {
    error = "this browser gives the page no WebGL 2 context";
    return false;
  }
  emscripten_webgl_make_context_current(window_->context);
  std::string glError;
  if (!graphics_->AttachGl(glError)) {
    error = "WebGL cannot draw: " + glError;
    return false;
  }
  Window* w = window_.get();
  emscripten_set_touchstart_callback(kCanvas, w, EM_TRUE, &Window::Touch);
  emscripten_set_touchmove_callback(kCanvas, w, EM_TRUE, &Window::Touch);
  emscripten_set_touchend_callback(kCanvas, w, EM_TRUE, &Window::Touch);
  emscripten_set_touchcancel_callback(kCanvas, w, EM_TRUE, &Window::Touch);
  emscripten_set_mousedown_callback(kCanvas, w, EM_TRUE, &Window::Mouse);
  emscripten_set_mousemove_callback(kCanvas, w, EM_TRUE, &Window::Mouse);
  // A release outside the canvas still ends the drag.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, w, EM_TRUE, &Window::Mouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, w, EM_TRUE, &Window::Key);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, w, EM_TRUE, &Window::Key);
  emscripten_set_visibilitychange_callback(w, EM_TRUE, &Window::Visibility);
  if (Audio* audio = engine_.FindService<Audio>()) {
    std::string silent;
    if (!window_->speaker.Open(*audio, silent)) engine_.log().Info("playing without sound: " + silent);
  }
  chimera_page_drawing_scale(window_->scale.ratio());
  return true;
}

void Application::Close() {
  if (window_) {
    window_->speaker.Close();
    emscripten_html5_remove_all_event_listeners();
    if (window_->context > 0) {
      emscripten_webgl_make_context_current(window_->context);
      if (graphics_) graphics_->DetachGl();
      emscripten_webgl_destroy_context(window_->context);
    }
    window_.reset();
  }
  open_ = false;
  paused_ = false;
  closeRequested_ = false;
}

// The browser owns the loop: each animation frame runs one of ours. Run does not return; the
// page keeps the engine alive, and when the game ends the loop stops and says how it ended.
int Application::Run() {
  emscripten_set_main_loop_arg(
      [](void* data) {
        Application& app = *static_cast<Application*>(data);
        if (app.RunFrame()) return;
        emscripten_cancel_main_loop();
        chimera_page_game_end(app.Finish());
      },
      this, 0, EM_TRUE);
  return engine_.exitCode();
}

bool Application::RunFrame() {
  if (!KeepRunning()) return false;
  if (window_) {
    ForwardLiveInput(engine_, window_->input);
    window_->FollowThePage();
  }
  if (paused_ || chimera_page_holds(framesRun_)) {
    // The time held is not a frame's.
    if (window_) window_->lastFrameStart = 0;
    return true;
  }
  UpdateSizes();
  const double started = emscripten_get_now();
  engine_.Frame(NextDeltaTime());
  if (window_) {
    // The drawing's cost shows in how far apart the browser shows the frames, not in the
    // game's own time: the GPU draws after the frame has returned.
    if (window_->lastFrameStart > 0)
      window_->scale.AddFrame(started - window_->lastFrameStart, emscripten_get_now() - started);
    window_->lastFrameStart = started;
  }
  ++framesRun_;
  if (frameCallback_) frameCallback_(engine_.time().frameCount);
  chimera_page_frame(framesRun_);
  return KeepRunning();
}

void Application::ToggleFullScreen() { chimera_toggle_full_screen(); }

int Application::ReportExit(int status) {
  chimera_page_game_end(status);
  return status;
}

void Application::UpdateSizes() {
  Screen* screen = engine_.FindService<Screen>();
  if (!window_ || !screen) return;
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  if (cssWidth <= 0 || cssHeight <= 0) return;
  const Input* input = engine_.FindService<Input>();
  if (window_->drawnRatio != window_->scale.ratio() && !(input && input->GetPointer())) {
    window_->drawnRatio = window_->scale.ratio();
    chimera_page_drawing_scale(window_->drawnRatio);
  }
  const double ratio = window_->drawnRatio;
  const int width = static_cast<int>(std::lround(cssWidth * ratio));
  const int height = static_cast<int>(std::lround(cssHeight * ratio));
  int canvasWidth = 0, canvasHeight = 0;
  emscripten_get_canvas_element_size(kCanvas, &canvasWidth, &canvasHeight);
  if (canvasWidth != width || canvasHeight != height) emscripten_set_canvas_element_size(kCanvas, width, height);
  window_->cssWidth = cssWidth;
  window_->cssHeight = cssHeight;
  screen->width = width;
  screen->height = height;
  window_->input->SetSizes({static_cast<float>(cssWidth), static_cast<float>(cssHeight)},
                           {static_cast<float>(width), static_cast<float>(height)});
}

float Application::NextDeltaTime() {
  if (options_.fixedDeltaTime > 0) return options_.fixedDeltaTime;
  if (!window_) return kFixedDeltaTime;
  // lastCounter_ holds the previous frame's time in microseconds.
  const auto now = static_cast<uint64_t>(emscripten_get_now() * 1000.0);
  const float elapsed = lastCounter_ ? static_cast<float>(static_cast<double>(now - lastCounter_) / 1e6) : 0.0f;
  lastCounter_ = now;
  return elapsed;
}

}  // namespace chimera
