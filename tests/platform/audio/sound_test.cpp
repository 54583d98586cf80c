// Clips decode with the right length and fail safely; players follow their object's life.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "platform/audio/audio_device.h"
#include "platform/audio/mixer_buffers.h"
#include "platform/audio/sound_clip.h"
#include "platform/audio/sound_player.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "tests/harness/temp_dir.h"
#include "tests/platform/audio/sdl_heap.h"
#include "tests/platform/audio/wav_fixture.h"

using namespace engine;
using testing_audio::SineWav;

namespace {
// Loads generated sine tones as clips, then plays them through players and, in the last test, on
// raw mixer channels. Player tests move the scene by hand, kFrame seconds per frame, so their
// expected times do not depend on how fast the machine runs. Tests that look at mixer samples or
// channels skip when the device cannot decode. NowPlaying covers every player at once, so playback
// left over from one case would show in the next.
constexpr float kFrame = 0.1f;

std::shared_ptr<SoundClip> Clip(float seconds, std::string name = "tone") {
  auto bytes = SineWav(seconds);
  return SoundClip::LoadFromMemory(bytes, std::move(name));
}

// Resets the engine clock before a test and turns log echo off while it runs. The scene is a
// member, so each test gets a new one.
struct Audio : ::testing::Test {
  void SetUp() override {
    Time::Reset();
    SetLogEcho(false);
  }
  void TearDown() override { SetLogEcho(true); }

  // A running scene with one object carrying a player of clip.
  SoundPlayer& Player(std::shared_ptr<SoundClip> clip, const char* name = "Sound") {
    // Runs on each call: a test that asks for several players begins the same scene again, with
    // the earlier players still in it.
    scene.Begin();
    SoundPlayer& p = scene.CreateObject(name)->AddComponent<SoundPlayer>();
    p.clip = std::move(clip);
    return p;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(kFrame);
  }
  Scene scene;
};
}  // namespace

TEST_F(Audio, ClipLengthComesFromTheDecodedSamples) {
  struct Case {
    float seconds;
    int rate;
    int channels;
  };
  // The stereo case tells frames from samples: 0.5 s at 22050 Hz is 11025 frames but 22050
  // samples, so a length that ignored the channels would come out as 1 s.
  for (Case c : {Case{0.5f, 44100, 1}, Case{0.5f, 22050, 2}, Case{1.25f, 48000, 1}}) {
    auto bytes = SineWav(c.seconds, c.rate, c.channels);
    auto clip = SoundClip::LoadFromMemory(bytes, "tone");
    ASSERT_TRUE(clip) << c.rate << " Hz";
    EXPECT_NEAR(clip->length(), c.seconds, 0.002) << c.rate << " Hz, " << c.channels << " ch";
    EXPECT_EQ(clip->name(), "tone");
  }
}

TEST_F(Audio, DecodedWavHoldsOnlyItsSamplesInTheMixersFormat) {
  if (!AudioDevice::canDecode()) GTEST_SKIP() << "no mixer";
  struct Case {
    int rate;
    int channels;
  };
  for (Case c : {Case{44100, 1}, Case{44100, 2}, Case{22050, 1}, Case{48000, 2}}) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " ch");
    const auto bytes = SineWav(1.f, c.rate, c.channels);
    // The mixer's own decoder, as the reference for the samples.
    Mix_Chunk* reference =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    ASSERT_NE(reference, nullptr);
    SoundClip::LoadFromMemory(bytes, "warm-up");  // SDL's one-time tables are not the clip's
    std::shared_ptr<SoundClip> clip;
    long long held = 0;
    {
      // Counts only this load: the reference and the warm-up came earlier, and live() is read
      // while the clip still holds its memory. The clip is declared outside the block because the
      // checks below need it after the counter is gone.
      testing_audio::SdlHeap heap;
      clip = SoundClip::LoadFromMemory(bytes, "tone");
      held = heap.live();
    }
    ASSERT_TRUE(clip && mixer_buffers::Samples(clip->buffer()));
    const Mix_Chunk& chunk = *mixer_buffers::Samples(clip->buffer());
    // SDL converts audio in place, in a buffer that may be larger than the result, so a clip that
    // kept that buffer could go over. The 256 bytes leave room for small records beside the
    // samples.
    EXPECT_LE(held, chunk.alen + 256) << "no conversion slack is kept";
    // Must hold before memcmp, which reads alen bytes from both buffers.
    ASSERT_EQ(chunk.alen, reference->alen);
    EXPECT_EQ(std::memcmp(chunk.abuf, reference->abuf, chunk.alen), 0)
        << "converted exactly as the mixer converts";
    Mix_FreeChunk(reference);
  }
}

TEST_F(Audio, ClipFileIsNamedAfterItsStem) {
  const harness::TempDir temp("colorbook-sound");
  const auto path = temp.file("colorbook_click.wav");
  {
    auto bytes = SineWav(0.25f);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Load opens the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  auto clip = SoundClip::Load(path);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "colorbook_click");
  EXPECT_NEAR(clip->length(), 0.25f, 0.002);
}

TEST_F(Audio, UnloadableClipsAreNullWithALogLine) {
  const harness::TempDir temp("colorbook-sound");
  const auto& dir = temp.path();
  const auto garbage = dir / "colorbook_garbage.ogg";
  std::ofstream(garbage) << "this is not a sound";
  const auto empty = dir / "colorbook_empty.wav";
  // The braces matter: with parentheses this would be parsed as declaring a variable named empty,
  // not as creating a zero-byte file.
  std::ofstream{empty};
  auto truncated = SineWav(0.5f);
  truncated.resize(30);
  const auto cut = dir / "colorbook_cut.wav";
  std::ofstream(cut, std::ios::binary)
      .write(reinterpret_cast<const char*>(truncated.data()), truncated.size());

  for (const auto& path : {dir / "colorbook_no_such_file.wav", garbage, empty, cut}) {
    // A new capture for each path, so a line logged for an earlier file cannot satisfy the check.
    LogCapture log;
    EXPECT_EQ(SoundClip::Load(path), nullptr) << path;
    EXPECT_TRUE(log.Contains(path.string())) << "the log names " << path;
  }
}

TEST_F(Audio, PlayerPlaysForTheClipLengthThenStops) {
  SoundPlayer& p = Player(Clip(0.5f));
  p.Play();
  EXPECT_TRUE(p.isPlaying());
  EXPECT_EQ(SoundPlayer::NowPlaying(), std::vector<SoundPlayer*>{&p});
  // The checks stand at 0.4 s and 0.6 s, a frame either side of the 0.5 s length, because five
  // float steps of 0.1 need not add up to exactly 0.5.
  Frames(4);  // 0.4 s
  EXPECT_TRUE(p.isPlaying());
  Frames(2);  // 0.6 s
  EXPECT_FALSE(p.isPlaying());
  EXPECT_TRUE(SoundPlayer::NowPlaying().empty());
}

TEST_F(Audio, LoopingPlayerPlaysUntilStopped) {
  SoundPlayer& p = Player(Clip(0.3f));
  p.loop = true;
  p.Play();
  Frames(20);
  EXPECT_TRUE(p.isPlaying());
  p.Stop();
  EXPECT_FALSE(p.isPlaying());
}

TEST_F(Audio, PlaybackEndsWithItsObject) {
  struct Case {
    const char* name;
    std::function<void(Scene&, SceneObject*, SoundPlayer&)> end;
  };
  const std::vector<Case> cases = {
      {"destroyed", [](Scene& s, SceneObject* o, SoundPlayer&) { s.Destroy(o); }},
      {"parent destroyed", [](Scene& s, SceneObject* o, SoundPlayer&) { s.Destroy(o->parent()); }},
      {"deactivated", [](Scene&, SceneObject* o, SoundPlayer&) { o->SetActive(false); }},
      {"parent deactivated",
       [](Scene&, SceneObject* o, SoundPlayer&) { o->parent()->SetActive(false); }},
      {"disabled", [](Scene&, SceneObject*, SoundPlayer& p) { p.SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    // Shadows the fixture's scene, so each case starts with an empty one.
    Scene scene;
    scene.Begin();
    SceneObject* parent = scene.CreateObject("Rocket");
    SceneObject* o = scene.CreateObject("Sound", parent);
    SoundPlayer& p = o->AddComponent<SoundPlayer>();
    p.clip = Clip(0.5f);
    // Looping rules out the clip running out as the reason for the silence.
    p.loop = true;
    p.Play();
    c.end(scene, o, p);
    // One frame lets an end that takes effect only during a frame happen before the check.
    scene.Frame(kFrame);
    EXPECT_TRUE(SoundPlayer::NowPlaying().empty()) << c.name;
  }
}

TEST_F(Audio, AutoPlayStartsWhenTheObjectBecomesActive) {
  for (bool autoPlay : {true, false}) {
    Scene scene;
    scene.Begin();
    SceneObject* o = scene.CreateObject("Music");
    // The object is inactive while the player is set up, so clip and autoPlay are both in place
    // before activation. No frame runs between SetActive(true) and the last check: playback must
    // start within that call.
    o->SetActive(false);
    SoundPlayer& p = o->AddComponent<SoundPlayer>();
    p.clip = Clip(0.5f);
    p.autoPlay = autoPlay;
    EXPECT_FALSE(p.isPlaying());
    o->SetActive(true);
    EXPECT_EQ(p.isPlaying(), autoPlay);
  }
}

TEST_F(Audio, PlayWithoutAClipOrWhileInactiveDoesNothing) {
  SoundPlayer& silent = Player(nullptr);
  silent.Play();
  EXPECT_FALSE(silent.isPlaying());

  SoundPlayer& hidden = Player(Clip(0.5f));
  hidden.object().SetActive(false);
  hidden.Play();
  EXPECT_FALSE(hidden.isPlaying());
}

TEST_F(Audio, PlayRestartsFromTheBeginning) {
  SoundPlayer& p = Player(Clip(0.5f));
  p.Play();
  Frames(4);
  p.Play();
  Frames(4);
  // Without the restart 0.8 s would have passed and the 0.5 s clip would be over; time() counts
  // from the second Play.
  EXPECT_TRUE(p.isPlaying()) << "the second Play started the clip again";
  EXPECT_NEAR(p.time(), 0.4f, 1e-4);
}

TEST_F(Audio, ACopyTakesTheSettingsButIsNotPlaying) {
  SoundPlayer& p = Player(Clip(0.5f, "click"));
  p.volume = 0.3f;
  p.loop = true;
  // Off, so the copy cannot start by itself and be mistaken for one that copied the playback.
  p.autoPlay = false;
  p.Play();
  SceneObject* copy = scene.Instantiate(p.object());
  auto* q = copy->GetComponent<SoundPlayer>();
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->clip, p.clip);
  EXPECT_FLOAT_EQ(q->volume, 0.3f);
  EXPECT_TRUE(q->loop);
  EXPECT_FALSE(q->isPlaying());
}

TEST_F(Audio, ReflectShowsTheSettingsAndThePlayback) {
  struct Dump : FieldVisitor {
    // Fields arrive by name and are kept as text. Looking up a name that was not visited gives an
    // empty string, so a missing field fails its check below.
    std::map<std::string, std::string, std::less<>> values;
    void Field(std::string_view n, bool& v) override { values[std::string(n)] = v ? "1" : "0"; }
    void Field(std::string_view n, float& v) override {
      values[std::string(n)] = std::to_string(v);
    }
    void Field(std::string_view n, std::string& v) override { values[std::string(n)] = v; }
  };
  SoundPlayer& p = Player(Clip(0.5f, "music"));
  p.loop = true;
  p.Play();
  Dump dump;
  p.Reflect(dump);
  EXPECT_EQ(dump.values["clip"], "music");
  EXPECT_EQ(dump.values["loop"], "1");
  EXPECT_EQ(dump.values["isPlaying"], "1");
  EXPECT_EQ(dump.values["volume"], std::to_string(1.f));
}

TEST_F(Audio, ChannelsGrowWhenManyPlayAtOnce) {
  if (!AudioDevice::canDecode()) GTEST_SKIP() << "no mixer";
  auto clip = Clip(0.5f);
  std::vector<SoundPlayer*> players;
  // SDL_mixer starts with 8 mixing channels by default, so 40 players need more to be allocated.
  // No frame runs, so none of them reaches its end on the scene clock.
  for (int i = 0; i < 40; ++i) {
    players.push_back(&Player(clip, "Sound2"));
    players.back()->Play();
  }
  EXPECT_GE(AudioDevice::channelCount(), 40);
  EXPECT_EQ(SoundPlayer::NowPlaying().size(), 40u);
}

// A channel whose use has ended, halted or run out, goes to the next sound, and the ended use's
// token no longer reaches it.
TEST_F(Audio, AnEndedUseOfAChannelCannotTouchItsNextUser) {
  if (!AudioDevice::canDecode()) GTEST_SKIP() << "no mixer";
  const auto tone = Clip(1.f), blip = Clip(0.01f, "blip");
  struct Case {
    const char* name;
    std::shared_ptr<SoundClip> first;
    std::function<void(int, uint64_t)> end;
  };
  // The second case polls for up to 200 times 10 ms, 2 s in all, ample for a 10 ms clip. It
  // ignores the token, since there the channel must end without a Halt.
  const std::vector<Case> cases = {
      {"halted", tone, [](int channel, uint64_t token) { AudioDevice::Halt(channel, token); }},
      {"ran out", blip,
       [](int channel, uint64_t) {
         // The mixer plays in real time.
         for (int i = 0; i < 200 && Mix_Playing(channel); ++i)
           std::this_thread::sleep_for(std::chrono::milliseconds(10));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint64_t first = 0, next = 0;
    const int channel = AudioDevice::Play(c.first->buffer(), false, 1.f, first);
    ASSERT_GE(channel, 0);
    c.end(channel, first);
    ASSERT_FALSE(Mix_Playing(channel));
    EXPECT_EQ(AudioDevice::Play(tone->buffer(), true, 0.5f, next), channel)
        << "the first free channel is taken again";
    EXPECT_NE(next, first);
    AudioDevice::SetVolume(channel, first, 0.1f);
    AudioDevice::Halt(channel, first);
    EXPECT_TRUE(Mix_Playing(channel)) << "the ended use halted the next one";
    // Passing -1 reads the volume without setting it. SDL's full volume is 128, so 0.5 gives 64;
    // had the old token worked, 0.1 would have left about 12.
    EXPECT_EQ(Mix_Volume(channel, -1), 64) << "the ended use set the next one's volume";
    AudioDevice::SetVolume(channel, next, 0.25f);
    EXPECT_EQ(Mix_Volume(channel, -1), 32);
    // Frees the channel, which would otherwise loop on into the next case.
    AudioDevice::Halt(channel, next);
    EXPECT_FALSE(Mix_Playing(channel));
  }
}
