/*
 * Gives each notification kind the name that log text and event file share, and other values
 * "unknown".
 */
#include "platform/sdk/SdkEvent.h"

namespace chimera {

const char* SdkEventName(SdkEventKind kind) {
  switch (kind) {
    case SdkEventKind::LevelStarted:
      return "level_started";
    case SdkEventKind::LevelCompleted:
      return "level_completed";
    case SdkEventKind::LevelFailed:
      return "level_failed";
  }
  return "unknown";
}

}  // namespace chimera
