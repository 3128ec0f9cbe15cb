/*
 * Feeds SDL's default output from the engine's Audio: once Open unpauses the device, SDL calls
 * Pull on its own thread until Close.
 */
#include "platform/app/AudioDevice.h"

#include <cstring>

#include <SDL.h>

#include "platform/audio/Audio.h"

namespace chimera {

namespace {

void Pull(void* userdata, Uint8* stream, int bytes) {
  // SDL hands over the buffer uninitialised, so it starts as silence.
  std::memset(stream, 0, static_cast<size_t>(bytes));
  static_cast<Audio*>(userdata)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

}  // namespace

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open(Audio& audio, std::string& error) {
  Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio: ") + SDL_GetError();
    return false;
  }
  subsystemStarted_ = true;
  SDL_AudioSpec wanted{};
  wanted.freq = Audio::kSampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  // Small enough that a tap is heard at once (about 12 ms).
  wanted.samples = 512;
  wanted.callback = Pull;
  wanted.userdata = &audio;
  // No format changes are allowed, so SDL converts for the hardware and Pull keeps getting mono
  // floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) {
    error = std::string("no audio device: ") + SDL_GetError();
    Close();
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioDevice::Close() {
  // Waits for a running Pull to finish, after which audio is no longer touched.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystemStarted_ = false;
}

}  // namespace chimera
