// OrientedPlace: an interface rectangle with one placement on a portrait screen and another on
// a landscape one (wider than tall). The interface refresh applies the placement of the
// screen's shape whenever that shape changes, so a turned screen gets a layout of its own
// rather than a scaled one. Between changes the rectangle is left alone, for animations and
// the code that moves it.
#pragma once

#include "platform/core/component.h"
#include "platform/core/vec.h"

namespace engine {

struct Placement {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{};
};

class OrientedPlace : public Cloneable<OrientedPlace> {
public:
  Placement portrait;
  Placement landscape;

  // The placement of the screen's current shape.
  const Placement& current() const;
  // Applies the current placement unless it is the one applied last. The first time it is
  // taken as it stands; at a change of shape the rectangle moves and grows by the difference
  // between the two placements, so an offset added since (an element slid away, an inset kept
  // free for the banner) stays added. Keep the pivot of an element moved that way the same in
  // both placements.
  void Follow();

  void Reflect(FieldVisitor& v) override;

private:
  int applied_ = -1;  // 0 portrait, 1 landscape, -1 none yet
};

}  // namespace engine
