/*
 * Shows the tray while the sticker tool is on and keeps the rings matched to the painter's chosen
 * sticker, which is read back from the painter at each ringing rather than stored here.
 */
#include "painter/sticker_tray.h"

#include "painter/painter.h"
#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "sound/sound_manager.h"

void StickerTray::ShowTool(::Mode tool) {
  if (tray) tray->SetActive(tool == ::Mode::Sticker);
  if (tool == ::Mode::Sticker) Ring();
}

void StickerTray::Choose(int sticker) {
  if (!painter) return;
  SoundManager::Play(SoundManager::Sound::SelectColor);
  painter->ChooseSticker(sticker);
  Ring();
}

void StickerTray::Ring() {
  // Without a painter, -1 matches no index, so every ring is hidden.
  const int chosen = painter ? painter->ChosenSticker : -1;
  for (size_t i = 0; i < rings.size(); ++i)
    if (rings[i]) rings[i]->SetActive(static_cast<int>(i) == chosen);
}

void StickerTray::Reflect(engine::FieldVisitor& v) {
  v.Ref("painter", painter);
  v.Ref("tray", tray);
  v.Refs("rings", rings);
}
