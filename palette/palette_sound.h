// The palette's sounds go through the sound manager when there is one.
#pragma once

#include "sound/sound_manager.h"

inline void PlayPaletteSound(SoundManager::Sound sound) {
  if (SoundManager::instance) SoundManager::instance->PlaySfx(sound);
}
