#include "platform/AudioDevice.h"

#include <SDL.h>

#include <cstring>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// SDL fills the buffers of a ScriptProcessor from the mixer (through a converter when the context's
// rate is not the mixer's). Its handler is wrapped so that each buffer's own playbackTime is kept
// (the context's time at which its first frame plays) and the frames handed to the browser counted.
EM_JS(void, zolvani_sound_watch, (), {
  var sdl = Module['SDL2'];
  var node = sdl && sdl.audio && sdl.audio.scriptProcessorNode;
  if (!node || typeof node.onaudioprocess != 'function') return;
  var fill = node.onaudioprocess;
  var sound = {playback : -1, start : 0, frames : 0, first : -1};
  Module.zolvaniSound = sound;
  node.onaudioprocess = function(e) {
    sound.playback = e.playbackTime;
    sound.start = sound.frames;
    sound.frames += e.outputBuffer.length;
    fill(e);
  };
});
// When the first frame of the buffer the mixer is about to render will be heard, in seconds of the
// page's clock (performance.now(), which the steady clock reads here); 0 when the page cannot tell.
// `rendered` is what the mixer has rendered for the device before, in buffers of `frames`, counted
// from the first buffer SDL asked for (its converter starts empty then). The context's time becomes
// the page's through the output's own timestamp (which time the speakers play when), or failing
// that the latencies it reports.
//
// Where the context's rate is not the mixer's, SDL 2's converter (its AudioStream) takes the input
// in pieces of `take` frames, the larger of a buffer and its resampler's padding (at 48 to 44.1 kHz
// 558 frames, gathered from two buffers), and makes of each whole piece only the whole output
// frames it spans, dropping the fraction: 558 frames become 512, not 512.66, so what is heard runs
// 0.13 % ahead of the rates' ratio (78 ms a minute). The first piece lacks the padding's worth,
// which the resampler holds back to look ahead.
EM_JS(double, zolvani_sound_heard_at, (double rendered, int frames, int rate), {
  var sound = Module.zolvaniSound;
  var context = Module['SDL2'] && Module['SDL2'].audioContext;
  if (!sound || sound.playback < 0 || !context) return 0;
  if (sound.first < 0) sound.first = sound.start;
  var out = context.sampleRate;
  var frame = rendered;
  if (out != rate) {
    var padding = rate > out ? Math.floor((512 * rate + out - 1) / out) : 512;
    var take = Math.max(padding, frames);
    var first = take - padding;
    var given = Math.floor(take * out / rate);
    if (rendered < first) {
      frame = rendered * out / rate;
    } else {
      var piece = Math.floor((rendered - first) / take);
      frame = Math.floor(first * out / rate) + piece * given + (rendered - first - piece * take) * out / rate;
    }
  }
  var at = sound.playback + (sound.first + frame - sound.start) / out;
  var stamp = typeof context.getOutputTimestamp == 'function' ? context.getOutputTimestamp() : null;
  if (stamp && stamp.performanceTime > 0)
    return (stamp.performanceTime + (at - stamp.contextTime) * 1000) / 1000;
  var behind = (context.baseLatency || 0) + (context.outputLatency || 0);
  return (performance.now() + (at - context.currentTime + behind) * 1000) / 1000;
});
#endif

namespace platform {

namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
void Silent(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/, const char* /*fmt*/,
            ...) {}
#endif

// ALSA writes its own complaints straight to the terminal: eight lines on a machine without a sound
// card, before SDL gives up and we say in one line that the game plays silent. SDL loads ALSA by
// name when it tries it, so a handler set here, in the same library, quiets them; the library stays
// loaded, as SDL keeps it too.
void QuietAlsa() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  static const bool done = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return false;  // no ALSA here: nothing to quiet
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    return set && set(&Silent) == 0;
  }();
  (void)done;
#endif
}

}  // namespace

AudioDevice::AudioDevice(Render r, const std::function<void(const std::string&)>& log)
    : render(std::move(r)) {
  QuietAlsa();
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (log) log(std::string("no sound: cannot start audio (") + SDL_GetError() + "); playing silent");
    return;
  }
  SDL_AudioSpec want{};
  want.freq = RATE;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = BUFFER_FRAMES;
  want.callback = &AudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts for us if the hardware wants another format or rate.
  device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    if (log)
      log(std::string("no sound: cannot open a sound device (") + SDL_GetError() + "); playing silent");
    return;
  }
  if (have.samples > 0) bufferFrames = have.samples;
#ifdef __EMSCRIPTEN__
  zolvani_sound_watch();
#endif
  SDL_PauseAudioDevice(device, 0);
}

AudioDevice::~AudioDevice() {
  if (device != 0) SDL_CloseAudioDevice(device);
}

void AudioDevice::Callback(void* userdata, uint8_t* stream, int bytes) {
  auto* self = static_cast<AudioDevice*>(userdata);
  std::memset(stream, 0, static_cast<size_t>(bytes));
  const int frames = bytes / static_cast<int>(2 * sizeof(float));
  double heardAt = 0;
#ifdef __EMSCRIPTEN__
  heardAt = zolvani_sound_heard_at(static_cast<double>(self->framesRendered), frames, RATE);
  self->framesRendered += frames;
#endif
  if (self->render) self->render(reinterpret_cast<float*>(stream), frames, heardAt);
}

}  // namespace platform
