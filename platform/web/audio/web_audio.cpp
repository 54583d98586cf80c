// The page side of web_audio.h: one AudioContext, started by the first touch or key (browsers
// keep audio silent until the user has interacted), buffers decoded by decodeAudioData and
// voices of a source node through a gain node each. A buffer decoded or a voice ended asks for a
// frame, so that an idle page hears of it.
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
    Module.cbAudio = audio;
  }
  return 1;
});

EM_JS(int, JsCreateBuffer, (const uint8_t* bytes, int size), {
  const audio = Module.cbAudio;
  if (!audio) return 0;
  const id = audio.next++;
  const copy = HEAPU8.slice(bytes, bytes + size).buffer;
  audio.buffers.set(id, null);
  audio.ctx.decodeAudioData(copy).then(
      (decoded) => {
        if (audio.buffers.has(id)) audio.buffers.set(id, decoded);
        Module._cb_request_frame();
      },
      () => console.warn("a sound could not be decoded"));
  return id;
});

EM_JS(void, JsDeleteBuffer, (int id), {
  if (Module.cbAudio) Module.cbAudio.buffers.delete(id);
});

EM_JS(int, JsPlay, (int id, int loop, float volume), {
  const audio = Module.cbAudio;
  const buffer = audio && audio.buffers.get(id);
  if (!buffer) return 0;
  const source = audio.ctx.createBufferSource();
  source.buffer = buffer;
  source.loop = !!loop;
  const gain = audio.ctx.createGain();
  gain.gain.value = volume;
  source.connect(gain).connect(audio.ctx.destination);
  const voice = audio.next++;
  audio.voices.set(voice, {source, gain});
  source.onended = () => {
    audio.voices.delete(voice);
    Module._cb_request_frame();
  };
  source.start();
  return voice;
});

EM_JS(void, JsStop, (int voice), {
  const v = Module.cbAudio && Module.cbAudio.voices.get(voice);
  if (!v) return;
  v.source.stop();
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
int CreateBuffer(const uint8_t* bytes, size_t size) {
  return size > 0 && size < (size_t{1} << 31) ? JsCreateBuffer(bytes, static_cast<int>(size)) : 0;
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
