/*
 * Turns the creature's x position into a share from 0 to 1 for a bar and a marker. OnEnable
 * forgets the two ends, and Update tries FindEnds each frame until it succeeds. After that the
 * ends stay fixed until the next enabling.
 */
#include "flow/TrackProgress.h"

#include <cmath>

#include "body/ReferenceBody.h"
#include "common/Level.h"
#include "flow/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace chimera {

void TrackProgress::OnEnable() {
  hasEnds_ = false;
  progress_ = 0;
}

bool TrackProgress::FindEnds() {
  const LevelManager* levels = LevelManager::instance.Get();
  const Level* level = levels ? levels->currentLevel.Get() : nullptr;
  const ReferenceBody* body = ReferenceBody::instance.Get();
  if (!level || !body) return false;
  const Transform* finish = level->transform().Find(finishName);
  if (!finish) return false;
  startX_ = body->transform().position().x;
  finishX_ = finish->position().x;
  // A finish at the start (or behind it) has no road to show.
  return std::fabs(startX_ - finishX_) > 1e-3f;
}

void TrackProgress::Update() {
  if (!hasEnds_ && !(hasEnds_ = FindEnds())) return;
  const ReferenceBody* body = ReferenceBody::instance.Get();
  if (!body) return;
  // This works for a run in either direction: from 10 to -90, a creature at -15 gives 25 / 100 =
  // 0.25. FindEnds has already ruled out a zero divisor.
  progress_ = Mathf::Clamp01((startX_ - body->transform().position().x) / (startX_ - finishX_));
  if (Image* bar = fill.Get()) bar->SetFillAmount(progress_);
  if (RectTransform* rider = marker.Get()) {
    rider->anchorMin.x = progress_;
    rider->anchorMax.x = progress_;
  }
}

}  // namespace chimera
