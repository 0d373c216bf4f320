#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

namespace engine {

namespace {

// Linear interpolation is plenty for the odd effect recorded at 44.1 kHz.
std::vector<float> Resample(const std::vector<float>& in, int fromRate) {
  const int64_t inFrames = static_cast<int64_t>(in.size() / 2);
  if (inFrames == 0) return {};
  const double step = static_cast<double>(fromRate) / AudioClip::RATE;
  const auto outFrames = static_cast<int64_t>(std::floor(static_cast<double>(inFrames - 1) / step)) + 1;
  std::vector<float> out(static_cast<size_t>(outFrames) * 2);
  for (int64_t i = 0; i < outFrames; ++i) {
    double at = static_cast<double>(i) * step;
    auto a = static_cast<int64_t>(at);
    int64_t b = std::min(a + 1, inFrames - 1);
    auto t = static_cast<float>(at - static_cast<double>(a));
    for (int c = 0; c < 2; ++c)
      out[static_cast<size_t>(2 * i + c)] =
          in[static_cast<size_t>(2 * a + c)] * (1 - t) + in[static_cast<size_t>(2 * b + c)] * t;
  }
  return out;
}

// The whole file, at RATE, as 16-bit samples. Read a chunk at a time: no float copy of the whole
// clip is made unless it has to be resampled.
std::vector<int16_t> Decode(OggReader& reader) {
  std::vector<float> chunk(size_t{4096} * 2);
  if (reader.Rate() != AudioClip::RATE) {
    std::vector<float> pcm;
    pcm.reserve(static_cast<size_t>(reader.Frames()) * 2);
    for (int got; (got = reader.Read(chunk.data(), 4096)) > 0;)
      pcm.insert(pcm.end(), chunk.begin(), chunk.begin() + 2 * std::ptrdiff_t{got});
    pcm = Resample(pcm, reader.Rate());
    std::vector<int16_t> out(pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i) out[i] = AudioClip::ToPcm(pcm[i]);
    return out;
  }
  std::vector<int16_t> out;
  out.reserve(static_cast<size_t>(reader.Frames()) * 2);
  for (int got; (got = reader.Read(chunk.data(), 4096)) > 0;)
    for (std::ptrdiff_t i = 0; i < 2 * std::ptrdiff_t{got}; ++i) out.push_back(AudioClip::ToPcm(chunk[i]));
  return out;
}

std::mutex cacheMutex;
std::map<std::pair<std::string, bool>, std::weak_ptr<AudioClip>>& Cache() {
  static std::map<std::pair<std::string, bool>, std::weak_ptr<AudioClip>> cache;
  return cache;
}

}  // namespace

int16_t AudioClip::ToPcm(float v) {
  return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767));
}

AudioClip::AudioClip(std::vector<float> interleavedStereo, std::string clipName)
    : name(std::move(clipName)), samples(std::move(interleavedStereo)) {
  if (samples.size() % 2) samples.pop_back();
  frames = static_cast<int64_t>(samples.size() / 2);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, bool stream, std::string& error,
                                           std::string* notice) {
  std::lock_guard lock(cacheMutex);
  auto key = std::make_pair(path, stream);
  if (auto it = Cache().find(key); it != Cache().end())
    if (auto shared = it->second.lock()) return shared;

  std::unique_ptr<OggReader> reader;
  try {
    reader = OggReader::Open(path, error);
    if (!reader) return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name = path;
    clip->stream = stream;
    if (stream) {
      // Resampling as it plays would cost the audio thread; the game's music is rendered at RATE.
      if (reader->Rate() != RATE) {
        error = "\"" + path + "\" is at " + std::to_string(reader->Rate()) +
                " Hz; streamed audio must be at " + std::to_string(RATE) + " Hz";
        return nullptr;
      }
      clip->frames = reader->Frames();
    } else {
      if (reader->Rate() != RATE && notice)
        *notice = "\"" + path + "\" is at " + std::to_string(reader->Rate()) + " Hz; resampled to " +
                  std::to_string(RATE) + " Hz";
      clip->pcm = Decode(*reader);
      clip->frames = static_cast<int64_t>(clip->pcm.size() / 2);
    }
    Cache()[key] = clip;
    return clip;
  } catch (const std::exception& e) {  // out of memory on a huge file, most likely
    error = "cannot load \"" + path + "\": " + e.what();
    return nullptr;
  }
}

std::shared_ptr<AudioClip> AudioClip::LoadInBackground(const std::string& path, std::string& error,
                                                       std::string* notice) {
#ifdef ZOLVANI_NO_THREADS
  // A build without threads (the browser's) cannot start one: the clip is decoded when it is first
  // played instead, not before the first screen is shown.
  constexpr auto policy = std::launch::deferred;
#else
  constexpr auto policy = std::launch::async;
#endif
  std::lock_guard lock(cacheMutex);
  auto key = std::make_pair(path, false);
  if (auto it = Cache().find(key); it != Cache().end())
    if (auto shared = it->second.lock()) return shared;
  std::shared_ptr<OggReader> reader(OggReader::Open(path, error));
  if (!reader) return nullptr;
  if (reader->Rate() != RATE && notice)
    *notice = "\"" + path + "\" is at " + std::to_string(reader->Rate()) + " Hz; resampled to " +
              std::to_string(RATE) + " Hz";
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name = path;
  AudioClip* raw = clip.get();
  // The clip is not shared until `decoding` is set, and nothing reads its samples before it is done.
  clip->decoding = std::async(policy, [raw, reader] {
                     try {
                       raw->pcm = Decode(*reader);
                     } catch (const std::exception&) {
                       raw->pcm.clear();  // out of memory: it plays nothing
                     }
                     raw->frames = static_cast<int64_t>(raw->pcm.size() / 2);
                   }).share();
  Cache()[key] = clip;
  return clip;
}

std::unique_ptr<OggReader> AudioClip::OpenStream(std::string& error) const {
  if (!stream) {
    error = "\"" + name + "\" is not a streamed clip";
    return nullptr;
  }
  return OggReader::Open(name, error);
}

}  // namespace engine
