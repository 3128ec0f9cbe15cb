#pragma once
// Waiting routines: coroutines owned by a component that resume once per frame, after the
// per-frame callbacks. They stop when their object is deactivated or destroyed.
//
//   Routine Blink() {
//     for (;;) { Toggle(); co_await WaitSeconds{0.5f}; }
//   }
//   StartRoutine(Blink());

#include <coroutine>
#include <exception>
#include <utility>

namespace chimera {

/// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { Frame, Seconds, RealSeconds };
  Kind kind = Kind::Frame;
  float seconds = 0;
};

/// Resumes in the next frame.
struct WaitFrame {};
/// Resumes once this many seconds of scaled time have passed.
struct WaitSeconds {
  float seconds;
};
/// Resumes once this many seconds of real time have passed; the time scale does not matter.
struct WaitRealSeconds {
  float seconds;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(WaitFrame) {
      wait = {RoutineWait::Kind::Frame, 0};
      return {};
    }
    std::suspend_always await_transform(WaitSeconds w) {
      wait = {RoutineWait::Kind::Seconds, w.seconds};
      return {};
    }
    std::suspend_always await_transform(WaitRealSeconds w) {
      wait = {RoutineWait::Kind::RealSeconds, w.seconds};
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  /// Gives up ownership of the coroutine (the engine's scheduler takes it).
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

}  // namespace chimera
