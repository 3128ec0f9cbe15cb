#pragma once

#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace chimera {

class Slider;

/// The loading scene's bar: fills toward 0.7 while the SDK starts, then to 1, then the game loads.
class LoadingSceneManager : public Component {
 public:
  /// The loading bar, range 0 to 1; scene data.
  Ref<Slider> slider;

  /// Empties the bar and starts filling it toward 0.7.
  void Start() override;
  /// The SDK is ready: completes the bar, then loads the game scene.
  void OnSDKLoaded();

 private:
  /// Tweens the bar from where it is to value over one second.
  Tween FillTo(float value);
};

}  // namespace chimera
