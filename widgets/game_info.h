// GameInfo: one entry of the more-games row: the game's icon and name, and a button that opens
// the game's address.
#pragma once

#include <memory>
#include <string>

#include "platform/core/component.h"

namespace engine {
class Button;
class Image;
class Text;
struct SpriteImage;
}  // namespace engine

class GameInfo : public engine::Cloneable<GameInfo> {
public:
  engine::Image* Icon = nullptr;
  engine::Text* GameName = nullptr;
  std::string URLGame;  // empty until set: the button then does nothing
  engine::Button* Download = nullptr;

  void SetGameInfo(std::shared_ptr<engine::SpriteImage> icon, const std::string& gameName,
                   const std::string& uRLGame);

  void Reflect(engine::FieldVisitor& v) override;

protected:
  void Start() override;

private:
  // What the button does: opens URLGame (through the guarded opener) when it is set.
  void _Download();
};
