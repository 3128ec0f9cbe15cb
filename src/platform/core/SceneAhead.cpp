#include "platform/core/SceneAhead.h"

namespace chimera {

SceneAhead::SceneAhead(std::function<void()> build, float sliceMilliseconds)
    : build_(std::move(build)), sliceMilliseconds_(sliceMilliseconds) {}

SceneAhead::~SceneAhead() {
  Finish();
  if (thread_.joinable()) thread_.join();
}

void SceneAhead::RunSlice() { Run(false); }
void SceneAhead::Finish() { Run(true); }

void SceneAhead::Run(bool whole) {
  // The build itself may ask for what needs it finished; it is already running then.
  if (done_ || std::this_thread::get_id() == thread_.get_id()) return;
  std::unique_lock<std::mutex> lock(mutex_);
  whole_ = whole;
  sliceEnds_ = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                      std::chrono::duration<float, std::milli>(sliceMilliseconds_));
  buildsNow_ = true;
  if (!thread_.joinable()) {
    thread_ = std::thread([this] {
      {
        std::unique_lock<std::mutex> own(mutex_);
        turn_.wait(own, [this] { return buildsNow_; });
      }
      build_();
      std::lock_guard<std::mutex> own(mutex_);
      done_ = true;
      buildsNow_ = false;
      turn_.notify_all();
    });
  } else {
    turn_.notify_all();
  }
  turn_.wait(lock, [this] { return !buildsNow_; });
}

void SceneAhead::Pace() {
  if (std::this_thread::get_id() != thread_.get_id()) return;
  std::unique_lock<std::mutex> lock(mutex_);
  if (whole_ || std::chrono::steady_clock::now() < sliceEnds_) return;
  buildsNow_ = false;
  turn_.notify_all();
  turn_.wait(lock, [this] { return buildsNow_; });
}

}  // namespace chimera
