#pragma once
// What each frame cost and held, kept for the last few seconds of frames. The engine times its
// own phases; the services add their counts while the frame runs. The inspector's graph reads
// these records, and so can anything that prints frame figures.

#include <array>
#include <cstddef>

namespace chimera {

/// The figures of one frame.
struct FrameRecord {
  int frame = 0;                 ///< the frame's number (the first frame is 1)
  float deltaSeconds = 0;        ///< the real frame time the engine was given
  float updateMilliseconds = 0;  ///< wall time from reading input to the last LateUpdate
  float renderMilliseconds = 0;  ///< wall time of the render phase
  float totalMilliseconds = 0;   ///< wall time of the whole frame, cleanup included
  int objects = 0;               ///< scene objects alive at the end of the frame, templates included
  int bodies = 0;                ///< rigid bodies in the physics world (set by the physics service)
  int drawCalls = 0;             ///< GL draw calls of the picture (set by the graphics service)
};

/// The records of the last kKept frames, oldest first.
class FrameStats {
 public:
  static constexpr size_t kKept = 300;

  /// Starts the record of a new frame, dropping the oldest once kKept are held.
  FrameRecord& Begin(int frame, float deltaSeconds);
  /// The record of the frame running now (or the last one, between frames); a blank one before
  /// the first frame.
  FrameRecord& current() { return count_ ? records_[Index(count_ - 1)] : blank_; }
  const FrameRecord& current() const { return count_ ? records_[Index(count_ - 1)] : blank_; }
  /// How many records are held.
  size_t size() const { return count_; }
  /// Record i, 0 the oldest held.
  const FrameRecord& at(size_t i) const { return records_[Index(i)]; }

 private:
  size_t Index(size_t i) const { return (first_ + i) % kKept; }

  std::array<FrameRecord, kKept> records_{};
  FrameRecord blank_;
  size_t first_ = 0;
  size_t count_ = 0;
};

}  // namespace chimera
