#pragma once
// The SDK's notifications as JSON lines in a file, for runs that check what the game reported.

#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/sdk/SdkEvent.h"

namespace chimera {

class SdkEventLog {
 public:
  /// Opens the file for appending; one that cannot be written is one warning, then lines are dropped.
  SdkEventLog(Log& log, std::string path);
  /// Appends the event as one line, flushed at once so a crash loses none.
  void Append(const SdkEvent& event);

 private:
  void GiveUp(const std::string& problem);

  Log& log_;
  std::string path_;
  std::ofstream out_;
  bool failed_ = false;
};

}  // namespace chimera
