#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// The sound device: 48 kHz, stereo, 32-bit float, 512 frames a buffer (about 11 ms, so a press is
// heard at once). SDL's audio thread calls `render` to fill each buffer (interleaved left/right);
// it must not block. When no device opens, one line says so and the game goes on silent.
// In a page, `heardAt` says when the first frame of the buffer will be heard (engine::SteadySeconds(),
// read off the audio context's own clock); elsewhere it is 0 (SDL cannot tell).
class AudioDevice {
 public:
  using Render = std::function<void(float* interleavedStereo, int frames, double heardAt)>;
  static constexpr int RATE = 48000;
  static constexpr int BUFFER_FRAMES = 512;

  AudioDevice(Render render, const std::function<void(const std::string&)>& log);
  ~AudioDevice();  // closes the device, so `render` is never called after this
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  bool IsOpen() const { return device != 0; }
  // The frames of one buffer, as the device granted it.
  int BufferFrames() const { return bufferFrames; }

 private:
  static void Callback(void* self, uint8_t* stream, int bytes);
  Render render;
  uint32_t device = 0;
  int bufferFrames = BUFFER_FRAMES;
#ifdef __EMSCRIPTEN__
  int64_t framesRendered = 0;  // what the mixer has rendered for the page's sound so far
#endif
};

}  // namespace platform
