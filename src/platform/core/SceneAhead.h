#pragma once
// A build that runs in slices between frames: each slice runs it until a few milliseconds have
// gone, then the frame goes on where it was, and the next frame's slice picks the build up at
// the step it stopped at. The build runs on a thread of its own so that it keeps its place, but
// only ever while the frame waits for it: the two never run at once, so the build may touch the
// engine as freely as the frame does. Where there are no threads (the web build), the first
// slice runs the whole build.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace chimera {

class SceneAhead {
 public:
  /// The build starts at the first slice; it calls Pace() between its steps.
  SceneAhead(std::function<void()> build, float sliceMilliseconds);
  /// Runs what is left of the build to its end first.
  ~SceneAhead();
  SceneAhead(const SceneAhead&) = delete;
  SceneAhead& operator=(const SceneAhead&) = delete;

  /// Runs the build until its slice of time is used or it ends; the CPU milliseconds the build
  /// spent on its own thread in that time (0 where it runs on the caller's).
  float RunSlice();
  /// Runs the build to its end; the CPU milliseconds as RunSlice gives them.
  float Finish();
  /// Whether the build has ended.
  bool done() const { return done_; }
  /// Whether the caller is the build itself (which may ask for what needs it finished).
  bool runsHere() const;
  /// Called by the build between its steps: once the slice is used, waits here for the next.
  void Pace();

 private:
  float Run(bool whole);

  std::function<void()> build_;
  bool done_ = false;
#ifndef __EMSCRIPTEN__
  // The web build runs the whole build in its first slice.
  float sliceMilliseconds_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable turn_;
  bool buildsNow_ = false;  // whose turn it is: the build's, or the frame's
  bool whole_ = false;      // this slice runs to the end
  std::chrono::steady_clock::time_point sliceEnds_;
  double sliceStartCpu_ = 0;  // the build thread's CPU clock when its slice began
  double cpuUsed_ = 0;        // the build thread's CPU time in the slice that ran last
#else
  bool running_ = false;  // inside the one slice that runs the whole build
#endif
};

}  // namespace chimera
