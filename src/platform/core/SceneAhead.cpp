/*
 * Passes a turn between the frame's thread and a build thread, with buildsNow_ under mutex_ saying
 * who holds it. Run hands the turn to the build and blocks; Pace, called inside the build, hands
 * it back once the slice is used, as does the build's end. The first Run starts the thread.
 */
#include "platform/core/SceneAhead.h"

#include "platform/core/FrameStats.h"

namespace chimera {

SceneAhead::SceneAhead(std::function<void()> build, float sliceMilliseconds)
    : build_(std::move(build)), sliceMilliseconds_(sliceMilliseconds) {}

SceneAhead::~SceneAhead() {
  // A build parked in Pace would never wake by itself, and the join would hang.
  Finish();
  if (thread_.joinable()) thread_.join();
}

float SceneAhead::RunSlice() { return Run(false); }
float SceneAhead::Finish() { return Run(true); }

// Before the first Run, thread_ holds the id of no thread, so this is false.
bool SceneAhead::runsHere() const { return std::this_thread::get_id() == thread_.get_id(); }

float SceneAhead::Run(bool whole) {
  // The build itself may ask for what needs it finished; it is already running then.
  if (done_ || runsHere()) return 0;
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
        sliceStartCpu_ = ThreadCpuMilliseconds();
      }
      build_();
      std::lock_guard<std::mutex> own(mutex_);
      cpuUsed_ = ThreadCpuMilliseconds() - sliceStartCpu_;
      done_ = true;
      buildsNow_ = false;
      turn_.notify_all();
    });
  } else {
    turn_.notify_all();
  }
  turn_.wait(lock, [this] { return !buildsNow_; });
  return static_cast<float>(cpuUsed_);
}

void SceneAhead::Pace() {
  if (!runsHere()) return;
  std::unique_lock<std::mutex> lock(mutex_);
  // Time is checked only between steps: with a 4 ms slice and 3 ms steps, the call at 3 returns
  // and the one at 6 parks.
  if (whole_ || std::chrono::steady_clock::now() < sliceEnds_) return;
  cpuUsed_ = ThreadCpuMilliseconds() - sliceStartCpu_;
  buildsNow_ = false;
  turn_.notify_all();
  turn_.wait(lock, [this] { return buildsNow_; });
  sliceStartCpu_ = ThreadCpuMilliseconds();
}

}  // namespace chimera
