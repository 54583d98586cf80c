/*
 * Plays the game's effects and music, each sound on a scene object of its own that carries a
 * player. An effect request passes the mute flag, is matched to a clip and goes to one of three
 * routes: a main channel that replaces its previous sound, a quieter one whose sounds overlap, and
 * one for fireworks. Music is a single looping object, found again by its name. The two mute flags
 * are mirrored in the settings store as text, and the start-up step reads them back and passes
 * them to listeners.
 */
#include "sound/sound_manager.h"

#include "platform/audio/sound_player.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/store/settings_store.h"

using engine::Log;
using engine::SceneObject;
using engine::SoundPlayer;

namespace {
// Both keys hold the muted state, not the enabled one: "True" means silent. Changing the spelling
// of a key would lose players' saved choice.
constexpr const char* kSoundKey = "SoundStatut";
constexpr const char* kMusicKey = "MusicStatut";

Clip Pick(const std::vector<Clip>& clips) {
  // An empty list gives null, which the Creat... methods log and skip, and keeps Range from being
  // asked for an index out of nothing.
  if (clips.empty()) return nullptr;
  return clips[engine::Random::Range(0, static_cast<int>(clips.size()))];
}

// A player on a new, active object at the scene's top (or under parent).
SoundPlayer& NewPlayer(const char* name, SceneObject* parent = nullptr) {
  SceneObject* o = engine::Scene::current()->CreateObject(name, parent);
  return o->AddComponent<SoundPlayer>();
}
}  // namespace

Clip FireWorksSound::DoExplosion() const {
  return Pick(Explosion);
}
Clip FireWorksSound::DoMecha() const {
  return Pick(Mecha);
}

// Any stored text other than exactly "True" counts as not muted. An absent key is written as
// "False", so the next start finds it.
void SoundManager::Start() {
  engine::SettingsStore& store = engine::SettingsStore::Current();
  // Effects switch. Setting a toggle notifies SetEffectState only when its state changes.
  if (store.HasKey(kSoundKey)) {
    const bool muted = store.GetString(kSoundKey) == "True";
    onEffectSwitchRestored.Invoke(muted);
    EffectMuet = muted;
  } else {
    onEffectSwitchRestored.Invoke(false);
    store.SetString(kSoundKey, "False");
  }
  // Music switch.
  if (store.HasKey(kMusicKey)) {
    if (store.GetString(kMusicKey) == "True") {
      onMusicSwitchRestored.Invoke(true);
      MusicMuet = true;
    } else {
      onMusicSwitchRestored.Invoke(false);
      MusicMuet = false;
      // Harmless if a listener of the event has already started the music, since CreateMusic
      // removes the earlier object first.
      CreateMusic();
    }
  } else {
    onMusicSwitchRestored.Invoke(false);
    store.SetString(kMusicKey, "False");
  }
}

// Parent matters only to Mecha; the other sounds ignore it. A muted request is dropped, not queued
// for later.
void SoundManager::PlaySfx(Sound audioIndex, SceneObject* Parent) {
  if (EffectMuet) return;
  // Ids outside the table are ignored (negative ones too, as an unsigned comparison would).
  if (static_cast<uint32_t>(audioIndex) > 17u) return;
  switch (audioIndex) {
    case Sound::Click:
      CreatGameSound(globalSound.ClickSound);
      break;
    case Sound::Slash:
      CreatGameSound(globalSound.SlashSound);
      break;
    case Sound::ScreenShots:
      CreatGameSound(globalSound.Screenshots);
      break;
    case Sound::SelectColor:
      CreatGameSound2(paintSound.SelectColor);
      break;
    case Sound::FinishDrawing: {
      const auto& clips = paintSound.FinishDrawing;
      if (clips.empty()) {
        CreatGameSound2(nullptr);
        break;
      }
      // The first clip plays on the quiet channel while a random later one plays on the main
      // channel: with three clips, index 0 sounds together with 1 or 2.
      CreatGameSound2(clips[0]);
      // Needs a second clip; with only one, the main channel plays nothing.
      if (clips.size() >= 2) CreatGameSound(clips[engine::Random::Range(1, int(clips.size()))]);
      break;
    }
    case Sound::OnFill:
      CreatGameSound(paintSound.OnFill);
      break;
    case Sound::OnBrush:
      CreatGameSound(paintSound.OnBrush);
      break;
    case Sound::SaveDraw:
      CreatGameSound2(paintSound.SaveDraw);
      break;
    case Sound::TrashBin:
      CreatGameSound(paintSound.TrashBin);
      break;
    case Sound::Undo:
      CreatGameSound(paintSound.Undo);
      break;
    case Sound::PenMode:
      CreatGameSound(toolSound.PenMode);
      break;
    case Sound::FillMode:
      CreatGameSound(toolSound.FillMode);
      break;
    case Sound::BrushMode:
      CreatGameSound(toolSound.BrushMode);
      break;
    case Sound::PatternMode:
      CreatGameSound(toolSound.PatternMode);
      break;
    case Sound::GlitterMode:
      CreatGameSound(toolSound.GlitterMode);
      break;
    case Sound::AnimationGlitterMode:
      CreatGameSound(toolSound.AnimationGlitterMode);
      break;
    case Sound::Explosion:
      CreatFireWorksSound(fireWorksSound.DoExplosion(), true, nullptr);
      break;
    case Sound::Mecha:
      CreatFireWorksSound(fireWorksSound.DoMecha(), false, Parent);
      break;
  }
}

void SoundManager::CreatGameSound(const Clip& clip) {
  if (!clip) {
    Log("Clip Not Found");
    return;
  }
  engine::Scene& scene = *engine::Scene::current();
  // Must come before NewPlayer: the new object takes the same name, so a later search could find
  // and destroy it instead.
  if (SceneObject* old = scene.Find("Sound")) scene.Destroy(old);
  SoundPlayer& player = NewPlayer("Sound");
  // The object is removed once the clip's length has passed, so finished effects don't pile up in
  // the scene.
  scene.Destroy(&player.object(), clip->length());
  player.clip = clip;
  player.loop = false;
  player.Play();
}

// Nothing is searched for or cut short here, so repeated calls overlap, each at volume 0.3.
void SoundManager::CreatGameSound2(const Clip& clip) {
  if (!clip) {
    Log("Clip Not Found");
    return;
  }
  SoundPlayer& player = NewPlayer("Sound2");
  engine::Scene::current()->Destroy(&player.object(), clip->length());
  player.clip = clip;
  player.volume = 0.3f;
  player.Play();
}

// An explosion is removed after its clip's length; the other kind loops with no timed end, so it
// lasts as long as its object does. Both share the name "Sound" with the main channel, whose
// search by name can therefore find them.
void SoundManager::CreatFireWorksSound(const Clip& clip, bool isExplosion, SceneObject* Parent) {
  if (!clip) {
    Log("Clip Not Found");
    return;
  }
  SoundPlayer& player = NewPlayer("Sound", Parent);
  if (isExplosion)
    engine::Scene::current()->Destroy(&player.object(), clip->length());
  else
    player.loop = true;
  player.clip = clip;
  player.autoPlay = false;
  player.Play();
}

void SoundManager::CreateMusic() {
  if (!BackgroundMusic) {
    Log("Clip Not Found");
    return;
  }
  // Keeps to one music object. A null clip has returned above, leaving any music already playing
  // untouched.
  DestroyMusic();
  SoundPlayer& player = NewPlayer("BackgroundMusic");
  player.clip = BackgroundMusic;
  player.volume = 0.1f;
  player.loop = true;
  player.Play();
}

void SoundManager::DestroyMusic() {
  engine::Scene& scene = *engine::Scene::current();
  if (SceneObject* music = scene.Find("BackgroundMusic")) scene.Destroy(music);
}

// Affects later requests only; effects already sounding play on.
void SoundManager::SetEffectState(bool State) {
  EffectMuet = State;
  engine::SettingsStore::Current().SetString(kSoundKey, State ? "True" : "False");
}

// Unlike effects, music reacts at once: muting destroys its object, and unmuting builds a new
// player instead of resuming the old one.
void SoundManager::SetMusicState(bool State) {
  MusicMuet = State;
  engine::SettingsStore::Current().SetString(kMusicKey, State ? "True" : "False");
  if (State)
    DestroyMusic();
  else
    CreateMusic();
}

void SoundManager::Reflect(engine::FieldVisitor& v) {
  v.Field("EffectMuet", EffectMuet);
  v.Field("MusicMuet", MusicMuet);
  onEffectSwitchRestored.Reflect(v, "onEffectSwitchRestored");
  onMusicSwitchRestored.Reflect(v, "onMusicSwitchRestored");
}
