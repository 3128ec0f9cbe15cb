/*
 * Keeps a label's text in step with one named switch while the component is enabled. OnEnable sets
 * the text once and then listens for changes. Each change goes through Show and, where there is a
 * caption, restarts the countdown that Update runs.
 */
#include "flow/SwitchLabel.h"

#include "common/Switch.h"
#include "platform/core/Engine.h"
#include "platform/ui/TextLabel.h"

namespace chimera {

void SwitchLabel::OnEnable() {
  Switches& switches = engine().switches();
  if (!switches.Has(switchName)) {
    if (!caption) gameObject().SetActive(false);
    return;
  }
  Show(switches.IsOn(switchName));
  listener_ = switches.Listen([this](const std::string& name, bool on) {
    if (name != switchName) return;
    Show(on);
    if (!caption) return;
    caption->SetActive(true);
    captionLeft_ = captionSeconds;
  });
}

void SwitchLabel::OnDisable() {
  if (listener_) engine().switches().Unlisten(listener_);
  // Zero stands for no listener, as it also does when the switch was not offered.
  listener_ = 0;
  SetActiveIfSet(caption.Get(), false);
}

void SwitchLabel::Update() {
  if (captionLeft_ <= 0) return;
  captionLeft_ -= engine().time().unscaledDeltaTime;
  if (captionLeft_ <= 0) SetActiveIfSet(caption.Get(), false);
}

void SwitchLabel::Toggle() { engine().switches().Toggle(switchName); }

void SwitchLabel::Show(bool on) {
  if (label) label->SetText(on ? onText : offText);
}

}  // namespace chimera
