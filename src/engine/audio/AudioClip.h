#pragma once
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/OggReader.h"

namespace engine {

// A sound: either decoded once into memory (interleaved stereo at RATE, kept as 16-bit samples: half
// the bytes of floats, and finer than anything a speaker plays) or, for music, a streamed Ogg Vorbis
// file that each playing voice decodes as it goes. A clip made from floats in code keeps them.
class AudioClip {
 public:
  static constexpr int RATE = 48000;

  // From samples already at RATE, interleaved left/right (an odd trailing value is dropped).
  explicit AudioClip(std::vector<float> interleavedStereo, std::string name = "");

  // Loads an Ogg Vorbis file. A decoded clip at another rate is resampled (and says so through
  // `notice`); a streamed one must already be at RATE. nullptr with `error` set when the file is
  // missing or bad; never throws. Clips already loaded from the same path are shared.
  static std::shared_ptr<AudioClip> Load(const std::string& path, bool stream, std::string& error,
                                         std::string* notice = nullptr);

  // The same as Load for a decoded clip, but only the file's header is read now (a missing or bad
  // file is still refused at once); the samples are decoded on a thread of their own, and whatever
  // asks for them first waits for the rest. For the effects, so that start-up does not wait.
  static std::shared_ptr<AudioClip> LoadInBackground(const std::string& path, std::string& error,
                                                     std::string* notice = nullptr);

  bool IsStream() const { return stream; }
  const std::string& Name() const { return name; }
  int64_t Frames() const {
    Wait();
    return frames;
  }
  double Length() const { return static_cast<double>(Frames()) / RATE; }
  // Sample i of the interleaved left/right samples, from -1 to 1 (i below 2 * Frames()).
  float Sample(size_t i) const {
    Wait();
    return samples.empty() ? static_cast<float>(pcm[i]) * PCM_SCALE : samples[i];
  }
  // The samples as made, for the mixer: one of the two is empty (both for a streamed clip).
  const std::vector<float>& FloatSamples() const {
    Wait();
    return samples;
  }
  const std::vector<int16_t>& Pcm16() const {
    Wait();
    return pcm;
  }
  static constexpr float PCM_SCALE = 1.0f / 32767;
  // A decoded sample as kept: rounded to 16 bits, what lies past full scale clipped.
  static int16_t ToPcm(float v);
  // Until the samples of a clip loaded in the background are there.
  void Wait() const {
    if (decoding.valid()) decoding.wait();
  }
  // A fresh reader for one voice of a streamed clip; nullptr with `error` if the file went away.
  std::unique_ptr<OggReader> OpenStream(std::string& error) const;

 private:
  AudioClip() = default;
  std::string name;  // the path for loaded clips
  bool stream = false;
  int64_t frames = 0;
  std::vector<float> samples;         // a clip made from floats
  std::vector<int16_t> pcm;           // a clip decoded from a file
  std::shared_future<void> decoding;  // set once, before the clip is shared
};

}  // namespace engine
