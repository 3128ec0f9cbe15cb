#pragma once
// The window's speaker: an SDL audio device that pulls the engine's Audio mix from SDL's audio
// thread. Only runs with a window; headless runs and tests have none.

#include <string>

namespace chimera {

class Audio;

class AudioDevice {
 public:
  AudioDevice() = default;
  /// Closes the device.
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /// Opens the default output and starts pulling audio's mix; false with the reason in error
  /// (no sound card is no reason to stop the game).
  bool Open(Audio& audio, std::string& error);
  /// Stops pulling; audio may go after this.
  void Close();
  bool isOpen() const { return device_ != 0; }

 private:
  unsigned device_ = 0;
  bool subsystemStarted_ = false;
};

}  // namespace chimera
