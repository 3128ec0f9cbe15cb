// The browser build has no speaker of its own yet: the game plays silently there, and says why.
#include "platform/app/AudioDevice.h"

namespace chimera {

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open(Audio&, std::string& error) {
  error = "the browser build has no audio device";
  return false;
}

void AudioDevice::Close() {
  device_ = 0;
  subsystemStarted_ = false;
}

}  // namespace chimera
