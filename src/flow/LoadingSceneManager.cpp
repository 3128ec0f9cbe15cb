#include "flow/LoadingSceneManager.h"

#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Slider.h"

namespace chimera {

namespace {
constexpr int kGameScene = 1;
}  // namespace

Tween LoadingSceneManager::FillTo(float value) {
  // The tween library only calls these while the bar is live.
  Slider& bar = *slider;
  return Tweens::Of(engine()).To(
      bar, [&bar] { return bar.value(); }, [&bar](float v) { bar.SetValue(v); }, value, 1.0f);
}

void LoadingSceneManager::Start() {
  // The game scene is built while the bar fills, so that switching to it is no long frame.
  engine().PrepareScene(kGameScene);
  if (!slider) return;
  slider->SetValue(0.0f);
  FillTo(0.7f);
}

void LoadingSceneManager::OnSDKLoaded() {
  if (!slider) {
    engine().LoadSceneAsync(kGameScene);
    return;
  }
  Tweens::Of(engine()).Kill(*slider);
  Engine& game = engine();
  FillTo(1.0f).OnComplete([&game] { game.LoadSceneAsync(kGameScene); });
}

}  // namespace chimera
