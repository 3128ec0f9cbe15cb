/*
 * Displays a copy of one unclaimed body part at a time and records its claim in the settings.
 * ShowPart gets the template from GetPart, places the copy with GetOffset and remembers the part
 * in currentItem. ClaimItem then stores 1 under that part's name, the value IsClaimed tests for,
 * and asks the level manager to show the next part.
 */
#include "flow/ShowUnlockedPart.h"

#include "assembly/AttachObject.h"
#include "assembly/DragObject.h"
#include "flow/Body.h"
#include "flow/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/settings/Settings.h"
#include "platform/ui/TextLabel.h"

namespace chimera {

bool IsClaimed(const Settings& settings, const BodyPart& part) { return settings.GetInt(part.name) == 1; }

bool ShowUnlockedPart::ShowPart(BodyPart* bodyPart) {
  if (m_objectHolder) {
    // Old copies are removed before the part is checked, so a call that returns false still clears
    // the holder.
    for (Transform* child : m_objectHolder->children()) engine().Destroy(child->gameObject());
  }
  if (!bodyPart) return false;
  if (IsClaimed(engine().Get<Settings>(), *bodyPart)) return false;
  // A kind without a template (an extra part) cannot be shown; the reveal moves on to the next.
  GameObject* original = GetPart(*bodyPart);
  if (!original || !m_objectHolder) return false;

  currentItem = bodyPart;
  if (m_nameLabel) m_nameLabel->SetText(bodyPart->partName);
  Transform& holder = *m_objectHolder;
  // The offset is added along the world axes and does not turn with the holder, although the copy
  // takes the holder's rotation.
  GameObject& copy =
      engine().Instantiate(*original, holder.position() + GetOffset(*bodyPart), holder.rotation(), &holder);
  if (Body* body = copy.GetComponent<Body>()) body->ActivateBody(bodyPart);
  if (m_camera) m_camera->SetActive(true);
  if (m_panel) m_panel->SetActive(true);
  // The displayed part is only to be looked at.
  if (AttachObject* attach = copy.GetComponent<AttachObject>()) engine().Destroy(*attach);
  if (DragObject* drag = copy.GetComponent<DragObject>()) engine().Destroy(*drag);
  return true;
}

GameObject* ShowUnlockedPart::GetPart(const BodyPart& bodyPart) const {
  switch (bodyPart.partType) {
    case PartType::LEG:
      return legObject.Get();
    case PartType::HAND:
      return handObject.Get();
    case PartType::HEAD:
      return headObject.Get();
    case PartType::TORSO:
      return bodyObject.Get();
    case PartType::OTHERS:
      return nullptr;
  }
  return nullptr;
}

Vector3 ShowUnlockedPart::GetOffset(const BodyPart& bodyPart) const {
  switch (bodyPart.partType) {
    case PartType::LEG:
    case PartType::HAND:
      return handAndLegOffset;
    case PartType::HEAD:
    case PartType::TORSO:
      return headAndBodyOffset;
    case PartType::OTHERS:
      return Vector3::Zero();
  }
  return Vector3::Zero();
}

void ShowUnlockedPart::ClaimItem() {
  if (!currentItem) return;
  Settings& settings = engine().Get<Settings>();
  // The flag is set before the level manager is asked for the next part; otherwise ShowPart would
  // still take this one as unclaimed.
  settings.SetInt(currentItem->name, 1);
  settings.Save();
  if (LevelManager::instance) LevelManager::instance->ShowNextUnlockedPart();
}

}  // namespace chimera
