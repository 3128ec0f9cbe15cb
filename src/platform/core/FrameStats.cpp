/*
 * Keeps the frame records in a ring and splits a frame's time among its parts. Begin opens a
 * record, Enter and Leave switch the running part, and End closes the record. Each switch first
 * charges the time since the previous one, so a moment counts for one part at most.
 */
#include "platform/core/FrameStats.h"

#include <ctime>

namespace chimera {

namespace {
const char* const kPartNames[kFramePartCount] = {"components", "physics", "animation", "tweens_cameras",
                                                 "overlay",    "scene",   "drawing",   "scene_load"};
}  // namespace

const char* FramePartName(FramePart part) { return kPartNames[static_cast<size_t>(part)]; }

double ThreadCpuMilliseconds() {
  timespec now{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) == 0)
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

FrameRecord& FrameStats::Begin(int frame, float deltaSeconds) {
  // With 300 held and first_ at 0, first_ becomes 1 and Index(299) gives slot 0, that of the
  // dropped record.
  if (count_ == kKept)
    first_ = (first_ + 1) % kKept;
  else
    ++count_;
  FrameRecord& record = records_[Index(count_ - 1)];
  record = {};
  record.frame = frame;
  record.deltaSeconds = deltaSeconds;
  inFrame_ = true;
  running_ = -1;
  return record;
}

void FrameStats::End(Clock::time_point start) {
  FrameRecord& record = current();
  const Clock::time_point now = Clock::now();
  Charge(now);
  running_ = -1;
  inFrame_ = false;
  record.totalMilliseconds = std::chrono::duration<float, std::milli>(now - start).count();
  // The act must be set before the listener reads the record.
  if (actSource_) record.act = actSource_();
  if (listener_) listener_(record);
}

void FrameStats::Charge(Clock::time_point now) {
  // With no part running, the time stays unclaimed and only since_ moves on.
  if (running_ >= 0)
    current().partMilliseconds[static_cast<size_t>(running_)] +=
        std::chrono::duration<float, std::milli>(now - since_).count();
  since_ = now;
}

int FrameStats::Enter(FramePart part) {
  // Outside a frame, no record may be charged.
  if (!inFrame_) return -1;
  Charge(Clock::now());
  const int outer = running_;
  running_ = static_cast<int>(part);
  return outer;
}

void FrameStats::Leave(int outer) {
  if (!inFrame_) return;
  Charge(Clock::now());
  running_ = outer;
}

}  // namespace chimera
