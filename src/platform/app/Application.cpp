#include "platform/app/Application.h"

#include <csignal>
#include <cstdlib>

#define SDL_MAIN_HANDLED
#include <cstring>

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <signal.h>

#include "platform/app/AudioDevice.h"
#include "platform/app/GlDriverPin.h"
#include "platform/app/LiveInput.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/render/Graphics.h"
#include "platform/render/GuiLayer.h"
#include "platform/render/Screen.h"

namespace chimera {

namespace {

constexpr float kHeadlessDeltaTime = 1.0f / 60.0f;

// SIGINT and SIGTERM end a run as closing its window does, whatever draws it: SDL turns them
// into a quit event only where it runs, and a run with the null renderer has no SDL at all.
// Installed before SDL starts, these stand in for SDL's own, which then leaves them be.
volatile std::sig_atomic_t stopSignalled = 0;

void OnStopSignal(int) { stopSignalled = 1; }

void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// SDL picks these by itself when there is no display; they show nothing.
bool IsVirtualDriver(const char* driver) {
  // No current driver at all counts as virtual too.
  return driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
         std::strcmp(driver, "evdev") == 0;
}

KeyCode KeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_LEFT:
      return KeyCode::Left;
    case SDLK_RIGHT:
      return KeyCode::Right;
    case SDLK_UP:
      return KeyCode::Up;
    case SDLK_DOWN:
      return KeyCode::Down;
    case SDLK_a:
      return KeyCode::A;
    case SDLK_d:
      return KeyCode::D;
    case SDLK_s:
      return KeyCode::S;
    case SDLK_w:
      return KeyCode::W;
    case SDLK_m:
      return KeyCode::M;
    case SDLK_p:
      return KeyCode::P;
    case SDLK_F2:
      return KeyCode::F2;
    case SDLK_F11:
      return KeyCode::F11;
    default:
      return KeyCode::None;
  }
}

/// Starts SDL's video. A display server under load can refuse a connection for a moment, and SDL
/// then settles on a virtual driver; a few short retries tell that from there being no display.
bool StartVideo(bool headless) {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty names no display, so it earns no retries.
  const bool displayNamed = (x11 && *x11) || (wayland && *wayland);
  for (int attempt = 1;; ++attempt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // The third attempt returns true even on a virtual driver, after two waits of 200 ms, so
    // callers must check the driver themselves. Each true result leaves one hold on the video
    // subsystem that the caller has to release.
    if (headless || !displayNamed || attempt == 3 || !IsVirtualDriver(SDL_GetCurrentVideoDriver())) return true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Delay(200);
  }
}

// Whether the visible interface layer keeps this event from the game.
bool GuiTakes(const SDL_Event& event) {
  // Needs a current interface context, so HandleEvents asks only while the layer exists and shows.
  const ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    // A release always reaches the game, so that a press it saw never stays held.
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
      return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard;
    default:
      return false;
  }
}

}  // namespace

// Each part starts out as "not made", which is how Close knows what there is to free. videoStarted
// is separate from window because video can be running when making the window fails.
struct Application::Window {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool videoStarted = false;
  bool fullscreen = false;
  /// The interface layer's context, made once a layer wants drawing.
  ImGuiContext* gui = nullptr;
  // Shared because ForwardLiveInput also passes it to the input source that the engine's Input
  // service holds.
  std::shared_ptr<LiveInput> input = std::make_shared<LiveInput>();
  AudioDevice speaker;
};

// Here, where the window's parts are known, so that they can be freed.
Application::Application(Engine& engine) : engine_(engine) { CatchStopSignals(); }

// Close still reaches the graphics service through graphics_, so the engine must be alive here.
Application::~Application() { Close(); }

bool Application::DisplayAvailable() {
  // SDL falls back to a virtual driver on its own, so the question is which driver it picks.
  // While a window of ours is open, the driver it uses answers.
  const bool started = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (!started) {
    // An earlier headless run may have left the hint at "offscreen", which would decide the answer
    // in advance.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!StartVideo(false)) return false;
  }
  const bool real = !IsVirtualDriver(SDL_GetCurrentVideoDriver());
  // SDL counts the starts of a subsystem. Releasing one that was not taken here would use up the
  // open window's own hold.
  if (!started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return real;
}

// Failures before GL is attached end in two ways. With a window wanted, the result is false and
// the parts made so far stay in window_ for Open to close; a headless run drops them itself and
// returns true. A failing AttachGl gives false in both cases.
bool Application::OpenWindow(std::string& error) {
  window_ = std::make_unique<Window>();
  // A touch is a touch and a click a click: neither is also reported as the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // SDL reads this hint while video starts, so it must be set before StartVideo. The reset keeps a
  // previous headless choice from sticking.
  if (options_.headless)
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  else
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);

  std::string problem;
  if (!StartVideo(options_.headless)) {
    problem = std::string("the video system does not start: ") + SDL_GetError();
  } else {
    window_->videoStarted = true;
    // SDL would make a window on a virtual driver without complaint, and the game would run
    // unseen.
    if (!options_.headless && IsVirtualDriver(SDL_GetCurrentVideoDriver())) {
      error = std::string("there is no display to open a window on (only the ") + SDL_GetCurrentVideoDriver() +
              " video driver starts); run headless instead";
      return false;
    }
    // SDL applies these attributes while making the window and the context, so they have to come
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_->window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options_.width, options_.height, flags);
    if (!window_->window) {
      problem = std::string("the window cannot be made: ") + SDL_GetError();
    } else {
      window_->context = SDL_GL_CreateContext(window_->window);
      if (!window_->context) problem = std::string("there is no OpenGL 3.3 context: ") + SDL_GetError();
    }
  }
  if (!problem.empty()) {
    if (!options_.headless) {
      error = problem;
      return false;
    }
    // Headless pictures are a bonus: the run itself goes on without GL.
    glProblem_ = problem;
    engine_.log().Warning("headless run without GL, nothing is drawn: " + problem);
    // With window_ gone, the frame loop skips events and swapping, and NextDeltaTime falls back to
    // 1/60. Close also clears open_, which Open sets again after this returns true.
    Close();
    return true;
  }
  SDL_GL_MakeCurrent(window_->window, window_->context);
  // Comes after the context is made because only libraries already loaded can be pinned.
  KeepGlDriverLoaded();
  // Headless frames must not wait for a display. In a window, -1 asks for adaptive vsync, and a
  // refusal falls back to plain vsync.
  if (options_.headless)
    SDL_GL_SetSwapInterval(0);
  else if (SDL_GL_SetSwapInterval(-1) != 0)
    SDL_GL_SetSwapInterval(1);  // adaptive vsync where it exists
  std::string glError;
  if (!graphics_->AttachGl(glError)) {
    error = "GL cannot draw: " + glError;
    return false;
  }
  // Sound is optional: a missing Audio service is passed over quietly and a speaker that fails to
  // open is only logged.
  if (Audio* audio = engine_.FindService<Audio>(); audio && !options_.headless) {
    std::string silent;
    if (!window_->speaker.Open(*audio, silent)) engine_.log().Info("playing without sound: " + silent);
  }
  return true;
}

// Runs in the reverse order of opening, and may be called again at any time since window_ is empty
// afterwards. The speaker goes first so that SDL's audio thread stops pulling the mix before
// anything else is freed.
void Application::Close() {
  if (window_) {
    window_->speaker.Close();
    if (window_->context) {
      // GL calls act on the current context, so this one must be current while the graphics
      // service and the interface layer let go of what they made in it.
      SDL_GL_MakeCurrent(window_->window, window_->context);
      if (graphics_) graphics_->DetachGl();
      StopGui();
      SDL_GL_DeleteContext(window_->context);
    }
    if (window_->window) SDL_DestroyWindow(window_->window);
    if (window_->videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // With no subsystem left, SDL lets go of what it keeps besides them (its D-Bus connection).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    window_.reset();
  }
  // Reset without a window too, since a null-renderer run is open without one. The pause ends here
  // without a call to the pause handler.
  open_ = false;
  paused_ = false;
  closeRequested_ = false;
}

int Application::Run() {
  while (RunFrame()) {
  }
  return Finish();
}

int Application::ReportExit(int status) { return status; }

bool Application::RunFrame() {
  if (stopSignalled) closeRequested_ = true;
  if (!KeepRunning()) return false;
  if (window_) {
    ForwardLiveInput(engine_, window_->input);
    StartGui();
    HandleEvents();
    if (!KeepRunning()) return false;
    if (window_->gui && graphics_->guiLayer() && graphics_->guiLayer()->visible()) ImGui_ImplSDL2_NewFrame();
  }
  if (paused_) return true;
  const uint64_t started = SDL_GetPerformanceCounter();
  UpdateSizes();
  engine_.Frame(NextDeltaTime());
  ++framesRun_;
  if (frameCallback_) frameCallback_(engine_.time().frameCount);
  if (window_ && window_->context) SDL_GL_SwapWindow(window_->window);
  WaitForFrameCap(started);
  return KeepRunning();
}

// The wait while paused lasts at most 100 ms, so RunFrame keeps returning to KeepRunning and a
// quit requested elsewhere is noticed. Once an event arrives, the rest of the queue is drained
// without waiting.
void Application::HandleEvents() {
  LiveInput& live = *window_->input;
  SDL_Event event;
  // While paused, wait for the event that resumes rather than spin.
  bool have = paused_ ? SDL_WaitEventTimeout(&event, 100) != 0 : SDL_PollEvent(&event) != 0;
  GuiLayer* gui = window_->gui ? graphics_->guiLayer() : nullptr;
  for (; have; have = SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && !event.key.repeat && gui) {
      gui->SetVisible(!gui->visible());
      continue;
    }
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F3 && !event.key.repeat) {
      ToggleFrameTimeReadout();
      continue;
    }
    // The interface library sees the event before it is asked about capture, so its own state
    // stays up to date even for events that go on to the game.
    if (gui && gui->visible()) {
      ImGui_ImplSDL2_ProcessEvent(&event);
      if (GuiTakes(event)) continue;
    }
    switch (event.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        // Only marks the wish to close. The queue is still emptied, and RunFrame ends the loop
        // afterwards.
        closeRequested_ = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
        // Both background events may arrive for one switch. SetPaused ignores a repeated state, so
        // the pause handler is told once.
        SetPaused(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        SetPaused(false);
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED || event.window.event == SDL_WINDOWEVENT_HIDDEN)
          SetPaused(true);
        if (event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
            event.window.event == SDL_WINDOWEVENT_MAXIMIZED)
          SetPaused(false);
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSizes();
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
          live.MouseButton(event.type == SDL_MOUSEBUTTONDOWN,
                           {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
        }
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID)
          live.MouseMoved({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
        break;
      case SDL_FINGERDOWN:
        // SDL gives finger positions as fractions of the window, unlike the mouse's window
        // coordinates, so LiveInput converts the two differently.
        live.FingerDown(event.tfinger.fingerId, {event.tfinger.x, event.tfinger.y});
        break;
      case SDL_FINGERMOTION:
        live.FingerMoved(event.tfinger.fingerId, {event.tfinger.x, event.tfinger.y});
        break;
      case SDL_FINGERUP:
        live.FingerUp(event.tfinger.fingerId, {event.tfinger.x, event.tfinger.y});
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Held keys repeat their press. Passing that on would flip the switches in SwitchOnKey
        // again and again.
        if (event.key.repeat) break;
        const bool down = event.type == SDL_KEYDOWN;
        const KeyCode key = KeyOf(event.key.keysym.sym);
        if (down) SwitchOnKey(key);
        live.Key(key, down);
        break;
      }
      default:
        break;
    }
  }
}

void Application::ToggleFullScreen() {
  if (!window_ || !window_->window) return;
  window_->fullscreen = !window_->fullscreen;
  // The desktop variant keeps the display's current mode, so the window's size changes instead and
  // UpdateSizes picks that up.
  SDL_SetWindowFullscreen(window_->window, window_->fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// Called every frame, but does nothing until the graphics service has a layer, and nothing once
// the context exists.
void Application::StartGui() {
  if (window_->gui || !window_->context || !graphics_ || !graphics_->guiLayer()) return;
  window_->gui = ImGui::CreateContext();
  // Creating a context makes it current only if none was, so it is selected explicitly.
  ImGui::SetCurrentContext(window_->gui);
  // The inspector keeps no layout file next to wherever the game was started.
  ImGui::GetIO().IniFilename = nullptr;
  ImGui_ImplSDL2_InitForOpenGL(window_->window, window_->context);
  std::string error;
  if (!graphics_->StartGui(error)) {
    engine_.log().Warning("the inspector cannot be drawn: " + error);
    StopGui();
  }
}

// The graphics side stops first, then the SDL backend, and the context they both rely on goes
// last. The window's GL context must still exist.
void Application::StopGui() {
  if (!window_ || !window_->gui) return;
  if (graphics_) graphics_->StopGui();
  ImGui::SetCurrentContext(window_->gui);
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(window_->gui);
  window_->gui = nullptr;
}

void Application::UpdateSizes() {
  Screen* screen = engine_.FindService<Screen>();
  if (!window_ || !window_->window || !screen) return;
  int windowWidth = 0, windowHeight = 0, drawableWidth = 0, drawableHeight = 0;
  SDL_GetWindowSize(window_->window, &windowWidth, &windowHeight);
  SDL_GL_GetDrawableSize(window_->window, &drawableWidth, &drawableHeight);
  // A size of zero is ignored, so Screen keeps its last usable size. On a high-DPI display a
  // 540x960 window may give a 1080x1920 picture, and Screen holds the latter.
  if (drawableWidth > 0 && drawableHeight > 0) {
    screen->width = drawableWidth;
    screen->height = drawableHeight;
  }
  window_->input->SetSizes({static_cast<float>(windowWidth), static_cast<float>(windowHeight)},
                           {static_cast<float>(drawableWidth), static_cast<float>(drawableHeight)});
}

// At a cap of 60 with 5 ms spent, 16.67 - 5 leaves 11.67 ms, cut to a delay of 11 ms. A remainder
// of 1 ms or less is not slept. The count begins after event handling, so that time is not
// included.
void Application::WaitForFrameCap(uint64_t started) {
  // Only a window on screen is capped; headless runs go as fast as they can. Vsync usually
  // paces the frames already; this keeps a display without it from spinning a core.
  if (!window_ || !window_->context || options_.headless || options_.maxFramesPerSecond <= 0) return;
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const double spent = static_cast<double>(SDL_GetPerformanceCounter() - started) / frequency;
  const double left = 1.0 / options_.maxFramesPerSecond - spent;
  if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
}

// A fixed step wins over everything, then windowless and headless runs get 1/60, and only a
// visible window uses the clock.
float Application::NextDeltaTime() {
  if (options_.fixedDeltaTime > 0) return options_.fixedDeltaTime;
  if (!window_ || options_.headless) return kHeadlessDeltaTime;
  const uint64_t now = SDL_GetPerformanceCounter();
  // A zero lastCounter_ means there is no earlier frame to measure from, as after opening or a
  // pause, so that frame gets 0 seconds rather than a huge step.
  const float elapsed = lastCounter_ ? static_cast<float>(static_cast<double>(now - lastCounter_) /
                                                          static_cast<double>(SDL_GetPerformanceFrequency()))
                                     : 0.0f;
  lastCounter_ = now;
  return elapsed;
}

}  // namespace chimera
