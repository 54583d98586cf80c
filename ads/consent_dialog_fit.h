// ConsentDialogFit: keeps the consent card exactly as tall as its words need, in any language
// and either way up. It is a layout step on the card: each interface refresh, once the card
// has its place for the screen's shape, it lays out the explanation's lines at their width,
// makes the explanation's box that tall and the card tall enough for what is above the
// explanation, its lines, a small gap and the choices standing on the card's bottom. A turn
// of the screen, or a new text, is refitted in the same refresh, before anything is drawn.
#pragma once

#include "platform/ui/layout.h"

namespace engine {
class Text;
}

class ConsentDialogFit : public engine::Cloneable<ConsentDialogFit, engine::LayoutGroup> {
public:
  // A child of the card hanging from its top by its top edge (anchor and pivot y 1).
  engine::Text* Explanation = nullptr;
  float Gap = 40;  // canvas units from the box's last line to the highest choice

  void Arrange() override;
  void Reflect(engine::FieldVisitor& v) override;

  // The distance from one line of t to the next, in t's own units, as t lays its lines out.
  static float LinePitch(const engine::Text& t);
};
