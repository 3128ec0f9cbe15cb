/*
 * Turns the engine's frame records into two outputs: a JSON line per frame, written as the record
 * arrives, and a table of statistics logged at the end. Open installs a listener that passes each
 * record to Write, which keeps a compact sample in memory and appends the line to the file.
 * LogSummary closes the file, then works from the samples alone, filtering them by act and passing
 * one column at a time to FiguresOf and Row. Open must succeed before anything is recorded.
 */
#include "platform/core/FrameStatsFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace chimera {

namespace {

// Room for ten minutes at 60 frames a second before the samples grow (by doubling).
constexpr size_t kReservedFrames = 36000;

struct Figures {
  double mean = 0;
  float p50 = 0, p95 = 0, p99 = 0, max = 0;
};

// Nearest-rank percentiles of values, which it sorts.
Figures FiguresOf(std::vector<float>& values) {
  Figures figures;
  // No values gives all zeros; the clamp and back() below both need at least one element.
  if (values.empty()) return figures;
  std::sort(values.begin(), values.end());
  // Summed in double so that adding tens of thousands of small floats does not lose precision.
  double sum = 0;
  for (float value : values) sum += value;
  figures.mean = sum / static_cast<double>(values.size());
  auto rank = [&](double fraction) {
    // Adding 0.999999 before truncating rounds the rank up. With 10 values, p95 gives 9.5, then
    // 10.499999, so rank 10 (index 9), while p50 gives 5.999999, so rank 5 (index 4).
    size_t index = static_cast<size_t>(fraction * static_cast<double>(values.size()) + 0.999999);
    return values[std::clamp<size_t>(index, 1, values.size()) - 1];
  };
  figures.p50 = rank(0.50);
  figures.p95 = rank(0.95);
  figures.p99 = rank(0.99);
  figures.max = values.back();
  return figures;
}

// The column widths match the header built in LogSummary; change both together.
std::string Row(const char* act, const char* what, const Figures& f) {
  char line[160];
  std::snprintf(line, sizeof(line), "%-10s %-15s %9.3f %9.3f %9.3f %9.3f %9.3f", act, what, f.mean,
                static_cast<double>(f.p50), static_cast<double>(f.p95), static_cast<double>(f.p99),
                static_cast<double>(f.max));
  return line;
}

}  // namespace

FrameStatsFile::FrameStatsFile(Engine& engine) : engine_(engine), created_(FrameStats::Clock::now()) {}

// The listener captures this, so it has to be removed before the object goes away.
FrameStatsFile::~FrameStatsFile() { engine_.frameStats().SetFrameListener(nullptr); }

bool FrameStatsFile::Open(const std::string& path, std::string& error) {
  if (!file_.Open(path, OutputFile::Mode::Replace, error)) return false;
  path_ = path;
  samples_.clear();
  samples_.reserve(kReservedFrames);
  // Installed last, so a path that cannot be opened returns before any listener is set here.
  engine_.frameStats().SetFrameListener([this](const FrameRecord& record) { Write(record); });
  return true;
}

// Finds act's index or appends it, so indices follow first appearance. The pointer is tried before
// the text, which spares strcmp in the usual case. Only the pointer is stored, so the text must
// stay valid until LogSummary has run.
unsigned FrameStatsFile::ActIndex(const char* act) {
  for (size_t i = 0; i < acts_.size(); ++i) {
    if (acts_[i] == act || std::strcmp(acts_[i], act) == 0) return static_cast<unsigned>(i);
  }
  acts_.push_back(act);
  return static_cast<unsigned>(acts_.size() - 1);
}

void FrameStatsFile::Write(const FrameRecord& record) {
  // The listener stays installed after the file is closed, by LogSummary or by a failed write;
  // later frames end here.
  if (!file_.isOpen()) return;
  const char* act = record.act ? record.act : "";
  samples_.push_back({record.totalMilliseconds, record.intervalMilliseconds, record.partMilliseconds, ActIndex(act)});
  const double at = std::chrono::duration<double, std::milli>(FrameStats::Clock::now() - created_).count();
  char text[160];
  line_.clear();
  // Each piece is short; one cut at the buffer's end would show as a line that does not parse.
  auto add = [&](int length) { line_.append(text, static_cast<size_t>(std::clamp<int>(length, 0, sizeof text - 1))); };
  add(std::snprintf(text, sizeof text,
                    "{\"frame\":%d,\"act\":\"%s\",\"at\":%.3f,\"dt\":%.6f,\"interval\":%.4f,\"total\":%.4f,"
                    "\"cpu\":%.4f,\"update\":%.4f,\"render\":%.4f",
                    record.frame, act, at, static_cast<double>(record.deltaSeconds),
                    static_cast<double>(record.intervalMilliseconds), static_cast<double>(record.totalMilliseconds),
                    static_cast<double>(record.cpuMilliseconds), static_cast<double>(record.updateMilliseconds),
                    static_cast<double>(record.renderMilliseconds)));
  for (size_t part = 0; part < kFramePartCount; ++part)
    add(std::snprintf(text, sizeof text, ",\"%s\":%.4f", FramePartName(static_cast<FramePart>(part)),
                      static_cast<double>(record.partMilliseconds[part])));
  add(std::snprintf(text, sizeof text, ",\"objects\":%d,\"bodies\":%d,\"draw_calls\":%d,\"triangles\":%lld",
                    record.objects, record.bodies, record.drawCalls, record.triangles));
  add(std::snprintf(text, sizeof text,
                    ",\"state_changes\":%d,\"texture_uploads\":%d,\"pixels\":%lld,\"shadow_pixels\":%lld",
                    record.stateChanges, record.textureUploads, record.pixels, record.shadowPixels));
  // The last piece closes the JSON object and ends the line, so new fields belong before it.
  add(std::snprintf(text, sizeof text, ",\"screen_pixels\":%lld,\"new_ways\":%d,\"scene_loaded\":%s}\n",
                    record.screenPixels, record.newWays, record.sceneLoaded ? "true" : "false"));
  std::string error;
  if (file_.Write(line_, error)) return;
  // Reported before Close, which reuses error and could replace the reason.
  engine_.OutputFailed(error + "; the frame figures end before frame " + std::to_string(record.frame));
  file_.Close(error);
}

void FrameStatsFile::LogSummary() {
  std::string error;
  if (!file_.Close(error)) engine_.OutputFailed(error);
  Log& log = engine_.log();
  log.Info("frame figures of " + std::to_string(samples_.size()) + " frames in " + path_ +
           " (milliseconds; parts timed where the work is done, rest unclaimed):");
  char header[160];
  std::snprintf(header, sizeof(header), "%-10s %-15s %9s %9s %9s %9s %9s", "act", "part", "mean", "p50", "p95", "p99",
                "max");
  log.Info(header);
  // One buffer serves every column; it is refilled each time because FiguresOf reorders it.
  std::vector<float> values;
  values.reserve(samples_.size());
  // Logs the rows of one group of samples, or nothing if no sample matches.
  auto table = [&](const char* name, auto&& includes) {
    size_t frames = 0;
    for (const Sample& sample : samples_) frames += includes(sample) ? 1 : 0;
    if (frames == 0) return;
    auto figures = [&](auto&& value) {
      values.clear();
      for (const Sample& sample : samples_) {
        if (includes(sample)) values.push_back(value(sample));
      }
      return FiguresOf(values);
    };
    const std::string label = std::string("total (") + std::to_string(frames) + ")";
    log.Info(Row(name, label.c_str(), figures([](const Sample& s) { return s.total; })));
    // Beside the frames' own time, how far apart they were shown: a browser's animation frames,
    // a display's refresh, or the game's time where nothing waits for either.
    log.Info(Row(name, "between frames", figures([](const Sample& s) { return s.interval; })));
    for (size_t part = 0; part < kFramePartCount; ++part)
      log.Info(Row(name, FramePartName(static_cast<FramePart>(part)),
                   figures([part](const Sample& s) { return s.parts[part]; })));
    // Taken per frame and then ranked, so the percentiles of the parts and the rest need not add
    // up to those of the total. A 16 ms frame with 14 ms in parts leaves 2; parts adding up to
    // more than the total leave 0.
    log.Info(Row(name, "rest", figures([](const Sample& s) {
                   float claimed = 0;
                   for (float part : s.parts) claimed += part;
                   return std::max(0.0f, s.total - claimed);
                 })));
  };
  for (unsigned act = 0; act < acts_.size(); ++act)
    table(acts_[act][0] ? acts_[act] : "-", [act](const Sample& s) { return s.act == act; });
  table("all", [](const Sample&) { return true; });
}

}  // namespace chimera
