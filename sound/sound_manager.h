// SoundManager: plays everything audible. One looping music track, and short effects chosen by
// a Sound id on three channels: main (one effect at a time, object "Sound"), overlay (quieter,
// may overlap, object "Sound2") and fireworks (bursts and rocket loops, also named "Sound").
// Two switches, effects and music, are remembered under "SoundStatut" and "MusicStatut"
// ("True" means muted) and shown by two toggles, which the manager sets through its events at
// start and which call SetEffectState and SetMusicState back.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/sound_clip.h"
#include "platform/core/single_instance.h"
#include "platform/ui/ui_event.h"

using Clip = std::shared_ptr<engine::SoundClip>;

struct GlobalSound {
  Clip ClickSound;
  Clip SlashSound;
  Clip Screenshots;
};

struct PaintSound {
  std::vector<Clip> FinishDrawing;  // element 0 is always heard, with one of the others
  Clip OnFill;
  Clip OnBrush;
  Clip SaveDraw;
  Clip SelectColor;
  Clip TrashBin;
  Clip Undo;
};

struct ToolSound {
  Clip PenMode;
  Clip FillMode;
  Clip BrushMode;
  Clip PatternMode;
  Clip GlitterMode;
  Clip AnimationGlitterMode;
};

struct FireWorksSound {
  std::vector<Clip> Explosion;
  std::vector<Clip> Mecha;
  // One clip of each list, chosen uniformly; null when the list is empty.
  Clip DoExplosion() const;
  Clip DoMecha() const;
};

// SoundManager::instance is the live sound manager (SingleInstance).
class SoundManager : public engine::SingleInstance<SoundManager> {
public:
  enum class Sound : int32_t {
    Click = 0,
    Slash = 1,
    ScreenShots = 2,
    SelectColor = 3,
    FinishDrawing = 4,
    OnFill = 5,
    OnBrush = 6,
    SaveDraw = 7,
    TrashBin = 8,
    Undo = 9,
    PenMode = 10,
    FillMode = 11,
    BrushMode = 12,
    PatternMode = 13,
    GlitterMode = 14,
    AnimationGlitterMode = 15,
    Explosion = 16,
    Mecha = 17,
  };

  bool EffectMuet = false;
  bool MusicMuet = false;
  GlobalSound globalSound;
  ToolSound toolSound;
  FireWorksSound fireWorksSound;
  PaintSound paintSound;
  Clip BackgroundMusic;

  // At start, each remembered switch (true: muted) for the toggle that shows it. Setting the
  // toggle calls SetEffectState or SetMusicState back when its state changes.
  engine::UiEvent<bool> onEffectSwitchRestored;
  engine::UiEvent<bool> onMusicSwitchRestored;

  // Plays the effect of `audioIndex`; Parent matters only for Mecha (the rocket loop follows it).
  void PlaySfx(Sound audioIndex, engine::SceneObject* Parent = nullptr);
  // PlaySfx on the live sound manager; nothing when the scene has none. Game code plays its
  // effects through this.
  static void Play(Sound audioIndex, engine::SceneObject* Parent = nullptr) {
    if (instance) instance->PlaySfx(audioIndex, Parent);
  }
  // Bound to the effects toggle: true mutes.
  void SetEffectState(bool State);
  // Bound to the music toggle: true mutes.
  void SetMusicState(bool State);

  void Reflect(engine::FieldVisitor& v) override;

protected:
  void Start() override;

private:
  void CreateMusic();
  void DestroyMusic();
  void CreatGameSound(const Clip& clip);
  void CreatGameSound2(const Clip& clip);
  void CreatFireWorksSound(const Clip& clip, bool isExplosion, engine::SceneObject* Parent);
};
