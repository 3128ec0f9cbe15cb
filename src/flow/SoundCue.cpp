/*
 * Looks the audio service up on each call, so no pointer to it is kept between sounds.
 */
#include "flow/SoundCue.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"

namespace chimera {

void SoundCue::Play(const std::string& sound) {
  if (Audio* audio = engine().FindService<Audio>()) audio->Play(sound);
}

}  // namespace chimera
