#include "platform/AudioDevice.h"

#include <SDL.h>

#include <cstring>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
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
  SDL_PauseAudioDevice(device, 0);
}

AudioDevice::~AudioDevice() {
  if (device != 0) SDL_CloseAudioDevice(device);
}

void AudioDevice::Callback(void* userdata, uint8_t* stream, int bytes) {
  auto* self = static_cast<AudioDevice*>(userdata);
  std::memset(stream, 0, static_cast<size_t>(bytes));
  if (self->render)
    self->render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace platform
