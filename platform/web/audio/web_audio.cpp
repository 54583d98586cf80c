// The page side of web_audio.h: one AudioContext, started by the first touch or key (browsers
// keep audio silent until the user has interacted), buffers decoded by decodeAudioData and
// voices of a source node through a gain node each. A buffer decoded or a voice ended asks for a
// frame, so that an idle page hears of it. Each buffer plays exactly its clip's
// samples: a decoder that keeps an MP3 encoder's delay (some do, some trim it) is skipped past
// it. Files the page fetches after its first frame (Module.cbLate, pre.js) are decoded when
// they arrive.
#include "web_audio.h"

#include <emscripten.h>

namespace engine::web_audio {
namespace {
// The page side is JavaScript, which clang-format does not know.
// clang-format off
EM_JS(int, JsAvailable, (), {
  if (!Module.cbAudio) {
    const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!Context) return 0;
    const audio = {ctx: new Context(), buffers: new Map(), voices: new Map(), next: 1};
    const resume = () => {
      if (audio.ctx.state !== "running") audio.ctx.resume();
    };
    for (const type of ["pointerdown", "touchend", "keydown"])
      document.addEventListener(type, resume, {capture: true});
    // A buffer: {decoded, offset, seconds} once decoded; null until then.
    audio.decode = (id, bytes, seconds, lead) => {
      audio.ctx.decodeAudioData(bytes).then(
          (decoded) => {
            if (!audio.buffers.has(id)) return;
            // Where the decoder kept the delay, the clip starts `lead` seconds in.
            const offset = lead > 0 && decoded.duration - seconds >= lead - 0.002 ? lead : 0;
            const length = seconds > 0 ? Math.min(seconds, decoded.duration - offset) : decoded.duration;
            audio.buffers.set(id, {decoded, offset, seconds: length});
            audio.voices.forEach((v, voice) => {
              if (v.waiting && v.buffer === id) audio.start(voice, v);
            });
            Module._cb_request_frame();
          },
          () => console.warn("a sound could not be decoded"));
    };
    audio.start = (voice, v) => {
      const b = audio.buffers.get(v.buffer);
      const source = audio.ctx.createBufferSource();
      source.buffer = b.decoded;
      source.loop = v.loop;
      source.loopStart = b.offset;
      source.loopEnd = b.offset + b.seconds;
      source.connect(v.gain).connect(audio.ctx.destination);
      source.onended = () => {
        if (audio.voices.get(voice) === v) audio.voices.delete(voice);
        Module._cb_request_frame();
      };
      if (v.loop) source.start(0, b.offset);
      else source.start(0, b.offset, b.seconds);
      v.source = source;
      v.waiting = false;
    };
    Module.cbAudio = audio;
  }
  return 1;
});

EM_JS(int, JsCreateBuffer, (const uint8_t* bytes, int size, float seconds, float lead), {
  const audio = Module.cbAudio;
  if (!audio) return 0;
  const id = audio.next++;
  audio.buffers.set(id, null);
  audio.decode(id, HEAPU8.slice(bytes, bytes + size).buffer, seconds, lead);
  return id;
});

EM_JS(int, JsArriving, (const char* path), {
  return Module.cbLate && Module.cbLate.arriving(UTF8ToString(path)) ? 1 : 0;
});

EM_JS(int, JsAwaitBuffer, (const char* path, float seconds, float lead), {
  const audio = Module.cbAudio;
  if (!audio) return 0;
  const id = audio.next++;
  const file = UTF8ToString(path);
  audio.buffers.set(id, null);
  Module.cbLate.whenArrived(file, () => {
    if (audio.buffers.has(id)) audio.decode(id, FS.readFile(file).slice().buffer, seconds, lead);
  });
  return id;
});

EM_JS(void, JsDeleteBuffer, (int id), {
  if (Module.cbAudio) Module.cbAudio.buffers.delete(id);
});

// A loop asked for before its buffer is decoded waits for it (music starts as soon as it can);
// a one-shot then would come late, so it is skipped.
EM_JS(int, JsPlay, (int id, int loop, float volume), {
  const audio = Module.cbAudio;
  if (!audio || !audio.buffers.has(id)) return 0;
  const ready = audio.buffers.get(id) !== null;
  if (!ready && !loop) return 0;
  const gain = audio.ctx.createGain();
  gain.gain.value = volume;
  const voice = audio.next++;
  const v = {buffer: id, loop: !!loop, gain, source: null, waiting: true};
  audio.voices.set(voice, v);
  if (ready) audio.start(voice, v);
  return voice;
});

EM_JS(void, JsStop, (int voice), {
  const v = Module.cbAudio && Module.cbAudio.voices.get(voice);
  if (!v) return;
  if (v.source) v.source.stop();
  Module.cbAudio.voices.delete(voice);
});

EM_JS(void, JsSetVolume, (int voice, float volume), {
  const v = Module.cbAudio && Module.cbAudio.voices.get(voice);
  if (v) v.gain.gain.value = volume;
});

EM_JS(int, JsPlaying, (int voice), {
  return Module.cbAudio && Module.cbAudio.voices.has(voice) ? 1 : 0;
});
// clang-format on
}  // namespace

bool Available() {
  return JsAvailable() != 0;
}
int CreateBuffer(const uint8_t* bytes, size_t size, float seconds, float leadSeconds) {
  return size > 0 && size < (size_t{1} << 31)
             ? JsCreateBuffer(bytes, static_cast<int>(size), seconds, leadSeconds)
             : 0;
}
bool Arriving(const std::string& path) {
  return JsArriving(path.c_str()) != 0;
}
int AwaitBuffer(const std::string& path, float seconds, float leadSeconds) {
  return JsAwaitBuffer(path.c_str(), seconds, leadSeconds);
}
void DeleteBuffer(int buffer) {
  JsDeleteBuffer(buffer);
}
int Play(int buffer, bool loop, float volume) {
  return JsPlay(buffer, loop ? 1 : 0, volume);
}
void Stop(int voice) {
  JsStop(voice);
}
void SetVolume(int voice, float volume) {
  JsSetVolume(voice, volume);
}
bool Playing(int voice) {
  return JsPlaying(voice) != 0;
}

}  // namespace engine::web_audio
