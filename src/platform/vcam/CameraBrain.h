#pragma once
// Drives the camera on its object from the virtual cameras, once per frame after every
// LateUpdate: it shows the live virtual camera of highest priority (among equals, the latest
// activated) and, when that choice changes, blends over defaultBlend seconds from the pose it
// showed at that moment. Without any live virtual camera it leaves the camera where it is.
// A shake sways the camera on top of what it shows, fading out over shakeTime; the sway is a
// fixed function of the shake's age, so a run with a fixed frame time shakes the same way every
// time, and it never enters what a blend starts from. A push moves the camera toward what it
// shows and narrows its view, quickly in and slowly back, the same way on top of it.

#include "platform/core/Component.h"
#include "platform/vcam/VirtualCamera.h"

namespace chimera {

class CameraBrain : public Component {
 public:
  /// Seconds of an eased blend to a newly chosen camera; 0 cuts.
  float defaultBlend = 2;
  /// Seconds a shake lasts, fading out; set in the editor.
  float shakeTime = 0.35f;

  /// Sways the camera by up to strength world units, times the shown camera's shakeGain; a
  /// weaker shake than the one still running is ignored. Bound to event lists.
  void Shake(float strength);
  /// Seconds a push lasts, in and back; set in the editor.
  float pushTime = 0.6f;

  /// Moves the camera strength world units toward what it shows and narrows its view by up to
  /// a tenth, and back, over pushTime; a weaker push than the one still running is ignored.
  /// Bound to event lists.
  void Push(float strength);
  /// The sway added this frame, in the camera's own axes; zero without a shake.
  const Vector3& shakeOffset() const { return sway_; }

  /// The camera shown, or blended to; null when none is live.
  VirtualCamera* activeCamera() const { return active_.Get(); }
  /// True while a blend to the active camera runs.
  bool isBlending() const { return blending_; }

  /// Joins the engine's camera step.
  void OnEnable() override;

 private:
  friend class CameraRegistry;
  void Show(VirtualCamera* chosen, float deltaTime);

  Ref<VirtualCamera> active_;
  CameraState from_;
  /// Where the incoming camera's subject was when the blend began.
  Vector3 subjectAtStart_;
  CameraState shown_;
  float blendElapsed_ = 0;
  float blendDuration_ = 0;
  bool blending_ = false;
  bool hasShown_ = false;
  bool listed_ = false;  // in the registry's list
  float shakeStrength_ = 0;
  float shakeAge_ = 0;
  Vector3 sway_;
  float pushStrength_ = 0;
  float pushAge_ = 0;
};

}  // namespace chimera
