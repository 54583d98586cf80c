// Toggle: an on/off control. A click flips isOn; onValueChanged is raised only when the value
// actually changes. The graphic shows the on look (visible) or the off look (hidden), and
// offGraphic, when set, the opposite.
#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace engine {

class Toggle : public Cloneable<Toggle, Selectable>, public PointerClickHandler {
public:
  Graphic* graphic = nullptr;     // shown while on
  Graphic* offGraphic = nullptr;  // shown while off (optional)
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);  // notifies when the value changes
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(PointerEventData& data) override;
  void Reflect(FieldVisitor& v) override;

protected:
  void OnEnable() override;

private:
  void ShowState();
  bool isOn_ = true;
};

}  // namespace engine
