#include "platform/sdk/SdkEventLog.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

namespace chimera {

SdkEventLog::SdkEventLog(Log& log, std::string path) : log_(log), path_(std::move(path)) {
  out_.open(path_, std::ios::app);
  if (!out_) GiveUp(std::strerror(errno));
}

void SdkEventLog::Append(const SdkEvent& event) {
  if (failed_) return;
  nlohmann::ordered_json line = {
      {"event", SdkEventName(event.kind)},
      {"level", event.level},
      // Milliseconds are plenty, and keep a float's noise out of the file.
      {"time", std::round(static_cast<double>(event.time) * 1000.0) / 1000.0},
  };
  if (event.name) line["name"] = *event.name;
  // A name that is not valid UTF-8 is written with replacement characters, not refused.
  out_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n' << std::flush;
  if (!out_) GiveUp("writing failed");
}

void SdkEventLog::GiveUp(const std::string& problem) {
  log_.Warning("sdk: cannot write the event log " + path_ + " (" + problem +
               "); notifications are no longer written to it");
  failed_ = true;
}

}  // namespace chimera
