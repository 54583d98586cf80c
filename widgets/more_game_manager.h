// MoreGameManager: fills the more-games row with one GameInfo entry per promoted game of the
// catalogue, the first time its panel opens, and sets the row's paging up.
#pragma once

#include "platform/core/component.h"

namespace engine {
class ScrollRect;
}

class MoreGameManager : public engine::Cloneable<MoreGameManager> {
public:
  engine::ScrollRect* scrollrect = nullptr;         // its content receives the entries
  engine::SceneObject* GameInfoTemplate = nullptr;  // an inactive entry with a GameInfo

  void Reflect(engine::FieldVisitor& v) override;

protected:
  void OnEnable() override;
};
