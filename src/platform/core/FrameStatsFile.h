#pragma once
// The frame figures of a whole run: every frame's record as one JSON line in a file, written as
// the frame ends, and a summary per act (mean, p50, p95, p99 and max of the total, of the time
// between frames and of each part) through the log at the end, so that any build can show it
// where its log goes.
//
// A line: {"frame":N,"act":"run","at":MS,"dt":S,"interval":MS,"total":MS,"update":MS,"render":MS,
// "components":MS,...,"objects":N,"bodies":N,"draw_calls":N}, times in milliseconds, one field
// per FramePart; "at" is when the frame ended, counted from the making of this service (at
// start-up, before the first scene is loaded).

#include <array>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/OutputFile.h"

namespace chimera {

class FrameStatsFile : public Service {
 public:
  /// Writes nothing until Open.
  explicit FrameStatsFile(Engine& engine);
  /// Closes the file; the summary is only logged by LogSummary.
  ~FrameStatsFile() override;
  FrameStatsFile(const FrameStatsFile&) = delete;
  FrameStatsFile& operator=(const FrameStatsFile&) = delete;

  /// Starts writing every frame's line to path (replacing the file); false with the reason. A
  /// line that cannot be written is a failed output of the engine, and the file ends before it.
  bool Open(const std::string& path, std::string& error);
  /// Frames written so far.
  size_t frames() const { return samples_.size(); }
  /// Logs the summary table of the frames written, per act in the order the acts were first
  /// played, then over all frames; closes the file.
  void LogSummary();

 private:
  /// One frame as the summary needs it.
  struct Sample {
    float total;                               // milliseconds
    float interval;                            // milliseconds since the frame before began
    std::array<float, kFramePartCount> parts;  // milliseconds
    unsigned act;                              // into acts_
  };
  void Write(const FrameRecord& record);
  unsigned ActIndex(const char* act);

  Engine& engine_;
  FrameStats::Clock::time_point created_;
  OutputFile file_;
  std::string line_;
  std::string path_;
  std::vector<Sample> samples_;
  std::vector<const char*> acts_;
};

}  // namespace chimera
