// GameInfo: shows one promoted game and opens its address from the entry's button.
#include "widgets/game_info.h"

#include "platform/services/open_url.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

void GameInfo::SetGameInfo(std::shared_ptr<engine::SpriteImage> icon, const std::string& gameName,
                           const std::string& uRLGame) {
  if (Icon) Icon->sprite = std::move(icon);
  if (GameName) GameName->text = gameName;
  URLGame = uRLGame;
}

void GameInfo::Start() {
  if (!Download) return;
  // Listeners a template copy brought along would open another entry's address.
  Download->onClick.RemoveAllListeners();
  Download->onClick.AddListener([this] { _Download(); });
}

void GameInfo::_Download() {
  // Addresses of another scheme are refused (with a log line) by OpenURL itself.
  if (!URLGame.empty()) engine::OpenURL(URLGame);
}

void GameInfo::Reflect(engine::FieldVisitor& v) {
  v.Ref("Icon", Icon);
  v.Ref("GameName", GameName);
  v.Field("URLGame", URLGame);
  v.Ref("Download", Download);
}
