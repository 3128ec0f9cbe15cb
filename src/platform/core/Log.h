#pragma once
// Information and warning lines. The game's own lines are printed as they stand; tests add a
// sink to capture them.

#include <functional>
#include <string>
#include <vector>

namespace chimera {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  void Info(const std::string& text) { Write({LogLevel::Info, text}); }
  void Warning(const std::string& text) { Write({LogLevel::Warning, text}); }
  void Error(const std::string& text) { Write({LogLevel::Error, text}); }
  void Write(const LogLine& line);

  /// Adds a sink; returns its id for RemoveSink.
  int AddSink(Sink sink);
  void RemoveSink(int id);
  /// Whether lines also go to the standard streams (on by default).
  void SetEcho(bool echo) { echo_ = echo; }

 private:
  std::vector<std::pair<int, Sink>> sinks_;
  int nextId_ = 1;
  bool echo_ = true;
};

/// Collects every line written while it lives; for tests.
class LogCapture {
 public:
  explicit LogCapture(Log& log, bool silence = true);
  ~LogCapture();
  const std::vector<LogLine>& lines() const { return lines_; }
  bool Contains(const std::string& text) const;
  int Count(const std::string& text) const;
  int Warnings() const;

 private:
  Log& log_;
  int id_;
  std::vector<LogLine> lines_;
};

}  // namespace chimera
