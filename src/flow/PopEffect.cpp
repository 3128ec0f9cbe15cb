/*
 * Plays a pop as a scale tween plus a delayed Finish.
 */
#include "flow/PopEffect.h"

#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"

namespace chimera {

void PopEffect::Play() {
  gameObject().SetActive(true);
  Tweens& tweens = Tweens::Of(engine());
  tweens.Kill(transform());
  // Otherwise the earlier pop's pending Finish would cut a restarted one short.
  engine().CancelInvokes(*this);
  transform().SetLocalScale(Vector3::Zero());
  tweens.Scale(transform(), size, growTime).SetEase(Ease::OutBack);
  // With the default times, Finish comes 0.25 + 0.8 = 1.05 seconds after Play.
  Invoke("Finish", growTime + showTime);
}

void PopEffect::Finish() {
  Tweens::Of(engine()).Kill(transform());
  if (destroyWhenDone)
    engine().Destroy(gameObject());
  else
    gameObject().SetActive(false);
}

void PopEffect::Start() {
  if (playOnStart) Play();
}

}  // namespace chimera
