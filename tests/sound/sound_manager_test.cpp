// The sound table, the three channels, the music and the two remembered switches.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/audio/audio_device.h"
#include "platform/audio/sound_player.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/store/settings_store.h"
#include "platform/ui/toggle.h"
#include "sound/sound_manager.h"
#include "tests/harness/temp_dir.h"
#include "tests/platform/audio/wav_fixture.h"

namespace fs = std::filesystem;
using engine::SceneObject;
using engine::SoundPlayer;
using Sound = SoundManager::Sound;

namespace {
// Synthesised in memory, so no asset file is needed; the name is what Objects() later reports, so
// the tests can tell which clip was chosen.
Clip MakeClip(const std::string& name, float seconds = 0.5f) {
  return engine::SoundClip::LoadFromMemory(testing_audio::SineWav(seconds), name);
}

// Builds a scene holding just two toggles and the sound manager, wired to each other, over a store
// that outlives each scene. Calling Start() again therefore acts as a new launch with the same
// saved settings.
struct Sounds : ::testing::Test {
  engine::SettingsStore store;  // memory only: never opened on disk
  std::unique_ptr<engine::Scene> scene;
  SoundManager* sm = nullptr;
  // The two switches as the options panel shows them: on means muted.
  engine::Toggle* soundButton = nullptr;
  engine::Toggle* musicButton = nullptr;

  void SetUp() override {
    engine::SettingsStore::SetCurrent(&store);
    engine::Time::Reset();
    Start();
  }
  void TearDown() override {
    // The scene goes while the store is still current, so nothing in it is torn down without one.
    scene.reset();
    engine::SettingsStore::SetCurrent(nullptr);
  }
  void Start() {
    scene.reset();
    scene = std::make_unique<engine::Scene>();
    auto toggle = [&](const char* name) {
      SceneObject* o = scene->CreateObject(name);
      return &o->AddComponent<engine::Toggle>();
    };
    soundButton = toggle("SoundButton");
    musicButton = toggle("MusicButton");
    soundButton->SetIsOnWithoutNotify(false);
    musicButton->SetIsOnWithoutNotify(false);
    sm = &scene->CreateObject("SoundManager")->AddComponent<SoundManager>();
    // Wired both ways: a toggle's change reaches the manager, and a switch the manager restores
    // moves its toggle, whose SetIsOn notifies the manager in turn.
    soundButton->onValueChanged.Bind(sm, [](SoundManager& s, bool on) { s.SetEffectState(on); });
    musicButton->onValueChanged.Bind(sm, [](SoundManager& s, bool on) { s.SetMusicState(on); });
    sm->onEffectSwitchRestored.Bind(soundButton, [](engine::Toggle& t, bool on) { t.SetIsOn(on); });
    sm->onMusicSwitchRestored.Bind(musicButton, [](engine::Toggle& t, bool on) { t.SetIsOn(on); });
    // Slash is left without a clip on purpose; MissingClipsAreLoggedAndNothingBreaks relies on it.
    sm->globalSound.ClickSound = MakeClip("click", 0.1f);
    sm->paintSound.SelectColor = MakeClip("select");
    sm->paintSound.FinishDrawing = {MakeClip("finish0"), MakeClip("finish1")};
    sm->paintSound.Undo = MakeClip("undo");
    sm->fireWorksSound.Explosion = {MakeClip("boom", 1)};
    sm->fireWorksSound.Mecha = {MakeClip("rocket")};
    sm->BackgroundMusic = MakeClip("music", 2);
    // The manager restores its switches in this first frame and may start the music, so the
    // bindings and clips must be in place before it.
    scene->Frame(1.f / 60);
  }

  struct Playing {
    std::string object, clip;
    float volume;
    bool loop;
    bool operator==(const Playing&) const = default;
  };
  // Objects already marked for destruction are skipped: they stay in the scene until the frame
  // ends, and a replaced sound would otherwise be counted beside its successor.
  std::vector<Playing> Objects(const std::string& name) {
    std::vector<Playing> out;
    for (SceneObject* o : scene->AllObjects())
      if (o->name() == name && !o->destroyPending())
        if (auto* p = o->GetComponent<SoundPlayer>())
          out.push_back({name, p->clip ? p->clip->name() : "", p->volume, p->loop});
    return out;
  }
};
}  // namespace

TEST_F(Sounds, FirstRunStoresBothSwitchesAsNotMuted) {
  EXPECT_EQ(store.GetString("SoundStatut"), "False");
  EXPECT_EQ(store.GetString("MusicStatut"), "False");
  EXPECT_FALSE(soundButton->isOn());
  // An empty store differs from a stored "False", with which StoredSwitchesAreRestoredAtStart
  // expects the music to play.
  EXPECT_TRUE(Objects("BackgroundMusic").empty()) << "first run creates no music itself";
}

TEST_F(Sounds, ChannelTable) {
  sm->PlaySfx(Sound::Click);
  EXPECT_EQ(Objects("Sound"), (std::vector<Playing>{{"Sound", "click", 1, false}}));
  sm->PlaySfx(Sound::Undo);
  EXPECT_EQ(Objects("Sound"), (std::vector<Playing>{{"Sound", "undo", 1, false}}))
      << "a main-channel effect removes the one before";
  sm->PlaySfx(Sound::SelectColor);
  sm->PlaySfx(Sound::SelectColor);
  EXPECT_EQ(Objects("Sound2").size(), 2u) << "overlay effects overlap";
  EXPECT_EQ(Objects("Sound2")[0].volume, 0.3f);
  scene->Frame(1.f / 60);

  // This one sound uses two channels: the second clip replaces the main effect and the first goes
  // to the overlay. The overlay may still list the earlier select sounds, hence back() for the
  // newest.
  sm->PlaySfx(Sound::FinishDrawing);
  EXPECT_EQ(Objects("Sound"), (std::vector<Playing>{{"Sound", "finish1", 1, false}}));
  EXPECT_EQ(Objects("Sound2").back().clip, "finish0");

  SceneObject* rocket = scene->CreateObject("Rocket");
  sm->PlaySfx(Sound::Mecha, rocket);
  ASSERT_EQ(rocket->childCount(), 1u);
  EXPECT_TRUE(rocket->child(0)->GetComponent<SoundPlayer>()->loop);
  scene->Destroy(rocket);
  scene->Frame(1.f / 60);

  // Counted after the frame that removed the rocket and its looping child, so a pending removal
  // cannot hide a new object.
  const size_t before = scene->AllObjects().size();
  sm->PlaySfx(static_cast<Sound>(18));
  sm->PlaySfx(static_cast<Sound>(-1));
  EXPECT_EQ(scene->AllObjects().size(), before) << "ids outside the table are ignored";
}

TEST_F(Sounds, MissingClipsAreLoggedAndNothingBreaks) {
  engine::LogCapture log;
  sm->PlaySfx(Sound::Slash);  // no clip set
  EXPECT_EQ(log.Count("Clip Not Found"), 1u);
  sm->fireWorksSound.Explosion.clear();
  sm->paintSound.FinishDrawing.resize(1);
  // The empty explosion list and the one-clip finish list together add a single log line, taking
  // the count from 1 to 2.
  sm->PlaySfx(Sound::Explosion);
  sm->PlaySfx(Sound::FinishDrawing);
  EXPECT_EQ(log.Count("Clip Not Found"), 2u);
  EXPECT_EQ(Objects("Sound2").size(), 1u) << "a single finish clip still plays on the overlay";
}

TEST_F(Sounds, EffectsSwitchMutesEverything) {
  soundButton->SetIsOn(true);
  EXPECT_TRUE(sm->EffectMuet);
  EXPECT_EQ(store.GetString("SoundStatut"), "True");
  const size_t before = scene->AllObjects().size();
  // Ids 0 to 17 are the whole table; muted, they create no object at all, not even a silent one.
  for (int id = 0; id <= 17; ++id) sm->PlaySfx(static_cast<Sound>(id), nullptr);
  EXPECT_EQ(scene->AllObjects().size(), before);
}

TEST_F(Sounds, MusicOffAndOnLeavesOneTrack) {
  musicButton->SetIsOn(true);
  EXPECT_TRUE(Objects("BackgroundMusic").empty());
  EXPECT_EQ(store.GetString("MusicStatut"), "True");
  musicButton->SetIsOn(false);
  musicButton->SetIsOn(true);
  musicButton->SetIsOn(false);
  EXPECT_EQ(Objects("BackgroundMusic"),
            (std::vector<Playing>{{"BackgroundMusic", "music", 0.1f, true}}));
  // Carries out the pending removals, which must leave the surviving track alone.
  scene->Frame(1.f / 60);
  EXPECT_EQ(Objects("BackgroundMusic").size(), 1u);
}

// SDL_mixer has a single music stream for the whole process, so removing an old track late could
// stop the one that replaced it.
TEST_F(Sounds, StreamedMusicKeepsPlayingThroughOffAndOn) {
  if (!engine::AudioDevice::canDecode()) GTEST_SKIP() << "no mixer";
  const harness::TempDir temp("colorbook-sounds");
  const fs::path& dir = temp.path();
  testing_audio::WriteFile(dir / "music.wav", testing_audio::SineWav(2, 22050));
  sm->BackgroundMusic = engine::SoundClip::LoadStream(dir / "music.wav");
  ASSERT_TRUE(sm->BackgroundMusic && sm->BackgroundMusic->streamed());
  // Each switch on destroys the track at the end of the frame, after the next one started.
  for (bool muted : {true, false, true, false}) musicButton->SetIsOn(muted);
  scene->Frame(1.f / 60);
  EXPECT_EQ(Objects("BackgroundMusic"),
            (std::vector<Playing>{{"BackgroundMusic", "music", 0.1f, true}}));
  EXPECT_EQ(SoundPlayer::NowPlaying().size(), 1u);
  EXPECT_TRUE(Mix_PlayingMusic()) << "the destroyed tracks did not halt the new one";
  // Passing -1 reads the volume without changing it: 0.1 of SDL_mixer's maximum of 128 is 12.8,
  // rounded to 13.
  EXPECT_EQ(Mix_VolumeMusic(-1), 13);
  musicButton->SetIsOn(true);
  scene->Frame(1.f / 60);
  EXPECT_FALSE(Mix_PlayingMusic());
  // The manager lives until TearDown but the temporary directory ends with this body, so the
  // manager lets go of the streamed file first.
  sm->BackgroundMusic.reset();
}

TEST_F(Sounds, StoredSwitchesAreRestoredAtStart) {
  struct Case {
    const char* sound;
    const char* music;
    bool effectsMuted, musicMuted, musicPlays;
  };
  const Case cases[] = {
      {"True", "True", true, true, false},
      {"true", "False", false, false, true},  // only "True" exactly means muted
      {"False", "yes", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sound) + "/" + c.music);
    store.SetString("SoundStatut", c.sound);
    store.SetString("MusicStatut", c.music);
    // Builds a fresh scene over the strings just stored, so each case is read back as a later
    // launch would read it.
    Start();
    EXPECT_EQ(sm->EffectMuet, c.effectsMuted);
    EXPECT_EQ(soundButton->isOn(), c.effectsMuted);
    EXPECT_EQ(sm->MusicMuet, c.musicMuted);
    EXPECT_EQ(musicButton->isOn(), c.musicMuted);
    EXPECT_EQ(Objects("BackgroundMusic").size(), c.musicPlays ? 1u : 0u);
  }
}
