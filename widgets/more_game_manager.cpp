// MoreGameManager: entries from ImageManager.moreGame, made once, then ScrollSnapRect::Setup.
#include "widgets/more_game_manager.h"

#include <string>

#include "catalogue/image_manager.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "widgets/game_info.h"
#include "widgets/scroll_snap_rect.h"

void MoreGameManager::OnEnable() {
  if (!scrollrect || !scrollrect->content) return;
  engine::SceneObject& content = scrollrect->content->object();
  // The row is filled once, the first time the panel opens.
  if (content.childCount() > 0) return;
  if (GameInfoTemplate && ImageManager::instance) {
    const auto& games = ImageManager::instance->moreGame;
    for (size_t i = 0; i < games.size(); ++i) {
      engine::SceneObject* entry = scene().Instantiate(*GameInfoTemplate, &content);
      // Numbered names, so that scripts can name each page and its button.
      const std::string number = std::to_string(i);
      entry->SetName("Game " + number);
      entry->SetActive(true);
      auto* info = entry->GetComponent<GameInfo>();
      if (!info) continue;
      info->SetGameInfo(games[i].Icon, games[i].GameName, games[i].GameURL);
      if (info->Download) info->Download->object().SetName("Download " + number);
    }
  }
  if (auto* snap = scrollrect->object().GetComponent<ScrollSnapRect>()) snap->Setup();
}

void MoreGameManager::Reflect(engine::FieldVisitor& v) {
  v.Ref("scrollrect", scrollrect);
  v.Ref("GameInfoTemplate", GameInfoTemplate);
}
