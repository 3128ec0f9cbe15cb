/*
 * Sends each log line to the standard streams, if echo is on, and then to the registered sinks in
 * the order they were added. LogCapture is one such sink, which stores lines for later counting;
 * the log must outlive it.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace chimera {

void Log::Write(const LogLine& line) {
  if (echo_) {
    FILE* stream = line.level == LogLevel::Info ? stdout : stderr;
    const char* prefix =
        line.level == LogLevel::Info ? "" : (line.level == LogLevel::Warning ? "warning: " : "error: ");
    std::fprintf(stream, "%s%s\n", prefix, line.text.c_str());
    std::fflush(stream);
  }
  // Iterates over a copy, so a sink may add or remove sinks while being called; such changes count
  // from the next line.
  const auto sinks = sinks_;
  for (auto& [id, sink] : sinks) sink(line);
}

int Log::AddSink(Sink sink) {
  sinks_.emplace_back(nextId_, std::move(sink));
  return nextId_++;
}

void Log::RemoveSink(int id) {
  sinks_.erase(std::remove_if(sinks_.begin(), sinks_.end(), [id](auto& s) { return s.first == id; }), sinks_.end());
}

LogCapture::LogCapture(Log& log, bool silence) : log_(log) {
  // The sink holds this object's address, so the destructor must remove it.
  id_ = log_.AddSink([this](const LogLine& line) { lines_.push_back(line); });
  if (silence) log_.SetEcho(false);
}

LogCapture::~LogCapture() {
  log_.RemoveSink(id_);
  log_.SetEcho(true);
}

bool LogCapture::Contains(const std::string& text) const { return Count(text) > 0; }

// Counts lines, not occurrences: a line holding text twice counts once.
int LogCapture::Count(const std::string& text) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const LogLine& l) { return l.text.find(text) != std::string::npos; }));
}

// Errors are counted too, as everything other than Info is.
int LogCapture::Warnings() const {
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [](const LogLine& l) { return l.level != LogLevel::Info; }));
}

}  // namespace chimera
