#pragma once
// The SDK's notifications as JSON lines in a file, for runs that check what the game reported.

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/OutputFile.h"
#include "platform/sdk/SdkEvent.h"

namespace chimera {

class SdkEventLog {
 public:
  /// Opens the file for appending. One that cannot be opened or written is a failed output of
  /// the engine, told once; no line is written to it after that.
  SdkEventLog(Engine& engine, const std::string& path);
  /// Closes the file, telling the engine when the close fails.
  ~SdkEventLog();
  SdkEventLog(const SdkEventLog&) = delete;
  SdkEventLog& operator=(const SdkEventLog&) = delete;
  /// Appends the event as one line, written at once so a crash loses none.
  void Append(const SdkEvent& event);

 private:
  void GiveUp(const std::string& error);

  Engine& engine_;
  OutputFile out_;
};

}  // namespace chimera
