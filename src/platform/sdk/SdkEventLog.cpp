#include "platform/sdk/SdkEventLog.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace chimera {

SdkEventLog::SdkEventLog(Engine& engine, const std::string& path) : engine_(engine) {
  std::string error;
  if (!out_.Open(path, OutputFile::Mode::Append, error)) GiveUp(error);
}

SdkEventLog::~SdkEventLog() {
  std::string error;
  if (!out_.Close(error)) GiveUp(error);
}

void SdkEventLog::Append(const SdkEvent& event) {
  if (!out_.isOpen()) return;
  nlohmann::ordered_json line = {
      {"event", SdkEventName(event.kind)},
      {"level", event.level},
      // Milliseconds are plenty, and keep a float's noise out of the file.
      {"time", std::round(static_cast<double>(event.time) * 1000.0) / 1000.0},
  };
  if (event.name) line["name"] = *event.name;
  // A name that is not valid UTF-8 is written with replacement characters, not refused.
  std::string error;
  if (!out_.Write(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n', error))
    GiveUp(error);
}

void SdkEventLog::GiveUp(const std::string& error) {
  engine_.OutputFailed("sdk: the event log " + error + "; notifications are no longer written to it");
  std::string ignored;
  out_.Close(ignored);
}

}  // namespace chimera
