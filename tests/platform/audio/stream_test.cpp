// Streamed clips: read from their file as they play, on the mixer's one music stream, which a
// player holds until another replaces it.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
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

namespace fs = std::filesystem;
using namespace engine;
using testing_audio::SineWav;
using testing_audio::WriteFile;

namespace {
// Plays tones written to WAV files in a temporary directory, several tests both with the mixer
// open and with none. Use sets that state and has to come before a clip is loaded, since a clip
// gets its mixer stream only when a mixer is there. isPlaying and time() follow the scene clock,
// which frames move by hand, while MusicHeard asks SDL_mixer what is playing. Scenes and clips are
// local to each test, so they are gone before TearDown closes the device.
constexpr float kFrame = 0.1f;

enum class Mixer { Open, None };
const char* Name(Mixer m) {
  return m == Mixer::Open ? "with a mixer" : "without a mixer";
}

struct Stream : ::testing::Test {
  void SetUp() override {
    Time::Reset();
    SetLogEcho(false);
  }
  void TearDown() override {
    AudioDevice::Close();  // leaves the no-mixer state; the next use opens the mixer again
    SetLogEcho(true);
  }

  // Runs the rest of a case with or without a mixer (a real or dummy one, as the tests run).
  bool Use(Mixer m) {
    // Closing first gives each case a new start whatever the last one left, and has to come before
    // RunWithoutMixer, whose state it would otherwise undo. False means there is no mixer to open
    // here; callers then pass over the case or skip the test.
    AudioDevice::Close();
    if (m == Mixer::None) {
      AudioDevice::RunWithoutMixer();
      return true;
    }
    return AudioDevice::canDecode();
  }
  fs::path File(const std::string& name, const std::vector<uint8_t>& bytes) {
    const fs::path path = dir / name;
    WriteFile(path, bytes);
    return path;
  }
  std::shared_ptr<SoundClip> Music(float seconds, const std::string& name = "music") {
    return SoundClip::LoadStream(File(name + ".wav", SineWav(seconds, 22050)));
  }
  SoundPlayer& Player(Scene& scene, std::shared_ptr<SoundClip> clip, bool loop = true) {
    SoundPlayer& p = scene.CreateObject("Music")->AddComponent<SoundPlayer>();
    p.autoPlay = false;
    p.clip = std::move(clip);
    p.loop = loop;
    return p;
  }
  static void Frames(Scene& scene, int n) {
    for (int i = 0; i < n; ++i) scene.Frame(kFrame);
  }
  // Asks the device first, so Mix_PlayingMusic is not called without a mixer; the answer is then
  // false.
  static bool MusicHeard() { return AudioDevice::canDecode() && Mix_PlayingMusic() != 0; }

  // Declared before dir, whose initializer reads it.
  harness::TempDir temp{"colorbook-stream"};
  fs::path dir = temp.path();
};
}  // namespace

TEST_F(Stream, LengthComesFromTheFileWithOrWithoutAMixer) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    float seconds;
  };
  auto cut = SineWav(2.f, 22050);
  // At 22050 Hz in 16-bit mono a second takes 44100 bytes, so the 22050 bytes kept after the
  // 44-byte header are half of one. The length must follow what the file holds, not what its
  // header says.
  cut.resize(44 + 22050 * 2 / 2);  // the header promises 2 s, the file holds 0.5 s
  const std::vector<Case> cases = {
      {"mono 22.05 kHz", SineWav(1.5f, 22050), 1.5f},
      {"stereo 44.1 kHz", SineWav(0.75f, 44100, 2), 0.75f},
      {"cut short", cut, 0.5f},
  };
  for (Mixer m : {Mixer::Open, Mixer::None}) {
    if (!Use(m)) continue;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + Name(m));
      auto clip = SoundClip::LoadStream(File("theme.wav", c.bytes));
      ASSERT_TRUE(clip);
      EXPECT_TRUE(clip->streamed());
      EXPECT_EQ(clip->name(), "theme");
      EXPECT_NEAR(clip->length(), c.seconds, 0.002);
      EXPECT_EQ(mixer_buffers::Samples(clip->buffer()), nullptr);
      // Without a mixer there is no stream object, yet the length above must still be right, so it
      // cannot depend on the mixer.
      EXPECT_EQ(mixer_buffers::Stream(clip->buffer()) != nullptr, m == Mixer::Open);
    }
  }
}

TEST_F(Stream, UnstreamableFilesAreNullWithALogLine) {
  auto header = SineWav(0.5f);
  header.resize(30);
  // header_cut ends inside the 44-byte header. no_samples has a whole header but a length of zero,
  // and is refused like a broken file.
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> files = {
      {"empty.wav", {}},
      {"text.wav", {'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'}},
      {"header_cut.wav", header},
      {"no_samples.wav", SineWav(0)},
  };
  for (Mixer m : {Mixer::Open, Mixer::None}) {
    if (!Use(m)) continue;
    std::vector<fs::path> paths = {dir / "missing.wav"};
    for (const auto& [name, bytes] : files) paths.push_back(File(name, bytes));
    for (const fs::path& path : paths) {
      SCOPED_TRACE(path.filename().string() + ", " + Name(m));
      LogCapture log;
      EXPECT_EQ(SoundClip::LoadStream(path), nullptr);
      EXPECT_TRUE(log.Contains(path.string())) << "the log names the file";
    }
  }
}

TEST_F(Stream, HoldsOnlyASmallBufferWhilePlaying) {
  if (!Use(Mixer::Open)) GTEST_SKIP() << "no mixer";
  const fs::path path = File("long.wav", SineWav(5.f, 44100, 2));  // 882 KB of samples
  // Created after the mixer is open, so the memory taken by opening it is not counted. Declared
  // before the clip and the scene, so both are destroyed while it still counts.
  testing_audio::SdlHeap heap;
  auto clip = SoundClip::LoadStream(path);
  ASSERT_TRUE(clip);
  Scene scene;
  scene.Begin();
  Player(scene, clip).Play();
  Frames(scene, 3);
  EXPECT_TRUE(MusicHeard());
  // 64 KiB against 882,000 bytes for the whole sound; three frames have run, so what starting
  // playback allocates is included.
  EXPECT_LT(heap.live(), 64 * 1024) << "a streamed clip is never decoded whole";
}

TEST_F(Stream, PlaysForItsLengthOrLoopsOnTheSceneClock) {
  for (Mixer m : {Mixer::Open, Mixer::None}) {
    if (!Use(m)) continue;
    SCOPED_TRACE(Name(m));
    Scene scene;
    scene.Begin();
    SoundPlayer& once = Player(scene, Music(0.5f), false);
    once.Play();
    EXPECT_EQ(SoundPlayer::NowPlaying(), std::vector<SoundPlayer*>{&once});
    Frames(scene, 4);  // 0.4 s
    EXPECT_TRUE(once.isPlaying());
    Frames(scene, 2);  // 0.6 s
    EXPECT_FALSE(once.isPlaying());

    SoundPlayer& looping = Player(scene, Music(0.3f));
    looping.volume = 0.5f;
    looping.Play();
    EXPECT_EQ(MusicHeard(), m == Mixer::Open);
    if (m == Mixer::Open) {
      EXPECT_EQ(Mix_VolumeMusic(-1), 64) << "the stream starts at the player's volume";
    }
    Frames(scene, 7);  // 0.7 s: the second time round
    EXPECT_TRUE(looping.isPlaying());
    // 0.7 s less two whole lengths of 0.3 s.
    EXPECT_NEAR(looping.time(), 0.1f, 1e-4);
    looping.volume = 0.25f;
    // The new volume is checked only after a frame has had the chance to pass it on: 0.25 of SDL's
    // 128 is 32.
    Frames(scene, 1);
    if (m == Mixer::Open) {
      EXPECT_EQ(Mix_VolumeMusic(-1), 32) << "volume changes reach the stream";
      // The mixer plays in real time: past three lengths, only a looping stream is still heard.
      std::this_thread::sleep_for(std::chrono::seconds(1));
      EXPECT_TRUE(MusicHeard()) << "the stream itself loops";
    }
    looping.Stop();
    EXPECT_FALSE(looping.isPlaying());
    EXPECT_FALSE(MusicHeard());
  }
}

TEST_F(Stream, ASecondStreamReplacesTheFirstWhichCannotTouchIt) {
  for (Mixer m : {Mixer::Open, Mixer::None}) {
    if (!Use(m)) continue;
    SCOPED_TRACE(Name(m));
    Scene scene;
    scene.Begin();
    SoundPlayer& first = Player(scene, Music(2.f, "first"));
    SoundPlayer& second = Player(scene, Music(2.f, "second"));
    SoundPlayer& effect = scene.CreateObject("Sound")->AddComponent<SoundPlayer>();
    effect.clip = SoundClip::LoadFromMemory(SineWav(1.f), "click");
    effect.loop = true;
    first.volume = 0.5f;
    second.volume = 0.2f;
    first.Play();
    effect.Play();
    second.Play();
    EXPECT_FALSE(first.isPlaying());
    EXPECT_TRUE(second.isPlaying());
    EXPECT_TRUE(effect.isPlaying()) << "streams do not replace effects on channels";

    // By now first has lost the stream. Its Stop, its new volume and its destruction would each
    // disturb second's music if it still acted on the one shared stream.
    first.Stop();
    first.volume = 1;
    Frames(scene, 1);
    scene.Destroy(&first.object());
    Frames(scene, 1);
    // The list follows the order in which the objects were created, not started: effect began
    // before second but comes after it.
    EXPECT_EQ(SoundPlayer::NowPlaying(), (std::vector<SoundPlayer*>{&second, &effect}));
    if (m == Mixer::Open) {
      EXPECT_TRUE(MusicHeard()) << "the replaced player's Stop and end left the new music alone";
      // 0.2 of 128 is 25.6, rounded to 26; first's volume of 1 would show as 128.
      EXPECT_EQ(Mix_VolumeMusic(-1), 26) << "and so did its volume change";
    }

    second.Play();  // restarting takes the stream again
    EXPECT_TRUE(second.isPlaying());
    second.Stop();
    EXPECT_FALSE(MusicHeard());
  }
}

TEST_F(Stream, PlaybackFollowsItsObject) {
  struct Case {
    const char* name;
    std::function<void(Scene&, SoundPlayer&)> end;  // null: the scene itself ends
    bool autoPlay = false;
  };
  const std::vector<Case> cases = {
      {"destroyed", [](Scene& s, SoundPlayer& p) { s.Destroy(&p.object()); }},
      {"deactivated", [](Scene&, SoundPlayer& p) { p.object().SetActive(false); }},
      {"disabled", [](Scene&, SoundPlayer& p) { p.SetEnabled(false); }},
      {"auto-played, then deactivated", [](Scene&, SoundPlayer& p) { p.object().SetActive(false); },
       true},
      {"scene ended", nullptr},
  };
  if (!Use(Mixer::Open)) GTEST_SKIP() << "no mixer";
  // One clip serves all the cases, so it must stay playable after each ending. It also outlives
  // the scenes, so silence after a scene is gone cannot come from the clip being freed.
  auto clip = Music(1.f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      Scene scene;
      scene.Begin();
      SceneObject* o = scene.CreateObject("BackgroundMusic");
      // Set up while inactive, so an auto-playing player has its clip and settings before
      // SetActive(true) starts it.
      o->SetActive(false);
      SoundPlayer& p = o->AddComponent<SoundPlayer>();
      p.clip = clip;
      p.loop = true;
      p.autoPlay = c.autoPlay;
      o->SetActive(true);
      if (!c.autoPlay) p.Play();
      EXPECT_TRUE(p.isPlaying());
      EXPECT_TRUE(MusicHeard());
      // With no end function, the check is left to the one after the block, where the scene's
      // destructor has run.
      if (c.end) {
        c.end(scene, p);
        scene.Frame(kFrame);
        EXPECT_TRUE(SoundPlayer::NowPlaying().empty());
        EXPECT_FALSE(MusicHeard());
      }
    }
    EXPECT_FALSE(MusicHeard());
  }
}
