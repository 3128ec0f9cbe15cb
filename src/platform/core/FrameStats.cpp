#include "platform/core/FrameStats.h"

namespace chimera {

FrameRecord& FrameStats::Begin(int frame, float deltaSeconds) {
  if (count_ == kKept)
    first_ = (first_ + 1) % kKept;
  else
    ++count_;
  FrameRecord& record = records_[Index(count_ - 1)];
  record = {};
  record.frame = frame;
  record.deltaSeconds = deltaSeconds;
  return record;
}

}  // namespace chimera
