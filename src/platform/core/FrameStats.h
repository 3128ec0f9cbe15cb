#pragma once
// What each frame cost and held, kept for the last few seconds of frames. The engine times its
// own phases; the services add their counts while the frame runs. The inspector's graph reads
// these records, and so can anything that prints frame figures.
//
// The frame's time is also split into parts (game components, physics, ...). A part is timed by
// a PartTimer where the work is done; a part timed inside another (a contact callback inside the
// physics step, skinning inside the scene building) counts for the inner part alone, so the parts
// never add up to more than the frame.

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>

namespace chimera {

/// The parts a frame's time is split into.
enum class FramePart : int {
  Components,     ///< the game components' callbacks: starts, updates, fixed and late updates, routines
  Physics,        ///< the physics steps, pose blending and pointer raycasts
  Animation,      ///< animation controllers and the skinning of meshes
  TweensCameras,  ///< tweens and the virtual cameras
  Overlay,        ///< laying out the overlay and routing the pointer to its controls
  SceneBuilding,  ///< culling and sorting what the camera sees into the draw list
  Drawing,        ///< the GL work of the picture, finished inside the frame when asked
  SceneLoading,   ///< reading and building a scene that replaces the current one
  Count
};
constexpr size_t kFramePartCount = static_cast<size_t>(FramePart::Count);

/// The part's name as the frame figures print it ("components", ...).
const char* FramePartName(FramePart part);

/// The CPU time the calling thread has used, in milliseconds; where the system keeps no such
/// clock, the wall time since an arbitrary start.
double ThreadCpuMilliseconds();

/// The figures of one frame.
struct FrameRecord {
  int frame = 0;                 ///< the frame's number (the first frame is 1)
  float deltaSeconds = 0;        ///< the real frame time the engine was given
  float updateMilliseconds = 0;  ///< wall time from reading input to the last LateUpdate
  float renderMilliseconds = 0;  ///< wall time of the render phase
  float totalMilliseconds = 0;   ///< wall time of the whole frame, cleanup included
  /// Wall time from the start of the frame before to this one's: how often frames are shown
  /// (a display's refresh, a browser's animation frames); 0 for the first frame.
  float intervalMilliseconds = 0;
  /// CPU time the frame took on the game thread, and on the thread of a scene built ahead while
  /// the frame waited for it: the frame's cost without the waits of a busy machine. Taken only
  /// while a listener reads the records (the thread's clock costs a system call); 0 otherwise.
  float cpuMilliseconds = 0;
  int objects = 0;  ///< scene objects alive at the end of the frame, templates included
  int bodies = 0;   ///< rigid bodies in the physics world (set by the physics service)
  // What GL was asked for the picture (set by the graphics service).
  int drawCalls = 0;            ///< GL draw calls
  long long triangles = 0;      ///< triangles of those draw calls, the shadow map's included
  int stateChanges = 0;         ///< GL state set because a draw needed it different
  int textureUploads = 0;       ///< textures whose texels went up to GL
  long long pixels = -1;        ///< samples that passed the depth test on the screen; -1 when not counted
  long long shadowPixels = -1;  ///< the same in the shadow map
  long long screenPixels = 0;   ///< the screen's size in pixels
  int newWays = 0;              ///< ways of drawing the driver first met in this frame
  bool sceneLoaded = false;     ///< a scene replaced the running one in this frame (set by the engine)
  /// Wall time of each part, by FramePart; what no part claims is the rest of the total.
  std::array<float, kFramePartCount> partMilliseconds{};
  /// The act of the game the frame belongs to, as the act source names it at the frame's end;
  /// empty without one. Points at a name that outlives the records.
  const char* act = "";

  float& part(FramePart which) { return partMilliseconds[static_cast<size_t>(which)]; }
  float part(FramePart which) const { return partMilliseconds[static_cast<size_t>(which)]; }
};

/// The records of the last kKept frames, oldest first.
class FrameStats {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr size_t kKept = 300;

  /// Adds the wall time it lives to one part of the running frame; outside a frame it adds
  /// nothing. Made on the stack: FrameStats::Time(part).
  class PartTimer {
   public:
    PartTimer(FrameStats& stats, FramePart part) : stats_(stats), outer_(stats.Enter(part)) {}
    ~PartTimer() { stats_.Leave(outer_); }
    PartTimer(const PartTimer&) = delete;
    PartTimer& operator=(const PartTimer&) = delete;

   private:
    FrameStats& stats_;
    int outer_;
  };

  /// Starts the record of a new frame, dropping the oldest once kKept are held.
  FrameRecord& Begin(int frame, float deltaSeconds);
  /// Ends the running frame: its total from start, and its act from the act source.
  void End(Clock::time_point start);
  /// Times a part of the running frame for as long as the returned timer lives.
  [[nodiscard]] PartTimer Time(FramePart part) { return PartTimer(*this, part); }
  /// Names the act each frame belongs to, asked once at every frame's end; the names it returns
  /// must outlive the records. The game layer sets it: the engine does not know the game's acts.
  void SetActSource(std::function<const char*()> source) { actSource_ = std::move(source); }
  /// Called with each finished record, after its total and act are in; one listener.
  void SetFrameListener(std::function<void(const FrameRecord&)> listener) { listener_ = std::move(listener); }
  /// Whether a listener reads the records.
  bool hasListener() const { return static_cast<bool>(listener_); }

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
  /// Charges the time since the last switch to the part running, makes part the running one and
  /// returns the one it interrupts (-1 for none).
  int Enter(FramePart part);
  /// Charges the time since the last switch to the part running and goes back to outer.
  void Leave(int outer);
  void Charge(Clock::time_point now);

  std::array<FrameRecord, kKept> records_{};
  FrameRecord blank_;
  size_t first_ = 0;
  size_t count_ = 0;
  bool inFrame_ = false;
  int running_ = -1;
  Clock::time_point since_{};
  std::function<const char*()> actSource_;
  std::function<void(const FrameRecord&)> listener_;
};

}  // namespace chimera
