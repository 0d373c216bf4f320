#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/SteadyClock.h"

namespace engine {

namespace {
constexpr int STREAM_CHUNK = 1024;
// The calls, about 170 ms of them, that say when this one should have come.
constexpr int ENVELOPE_CALLS = 16;
constexpr float RAMP_STEP = 1.0f / Mixer::RAMP_FRAMES;

float Clamp01(float v) {
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

inline void Glide(float& gain, float target) {
  if (gain != target) gain += std::clamp(target - gain, -RAMP_STEP, RAMP_STEP);
}

// One step of the pause/resume/stop envelope.
inline float Envelope(float& fade, int& direction) {
  if (direction != 0) {
    fade += static_cast<float>(direction) * RAMP_STEP;
    if (fade >= 1) fade = 1, direction = 0;
    if (fade <= 0) fade = 0, direction = 0;
  }
  return fade;
}

// The limiter comes back to full level with a time constant of 300 ms: slow enough that it does not
// rise again between the peaks of one loud passage (which would flatten each of them).
constexpr float LIMITER_RELEASE = 1.0f / (0.3f * Mixer::RATE);
// After a peak the gain is held for 30 ms (longer than a period of any audible bass) before it rises.
constexpr int LIMITER_HOLD = Mixer::RATE * 3 / 100;
}  // namespace

Mixer::Mixer() {
  // Reserved up front so that the audio thread does not allocate while it plays.
  incoming.reserve(256);
  working.reserve(256);
  voices.reserve(MAX_VOICES);
  snapshot.reserve(MAX_VOICES);
  statusLocal.reserve(MAX_VOICES);
  ended.reserve(256);
  endedLocal.reserve(256);
  streamBuffer.resize(size_t{STREAM_CHUNK} * 2);
}

Mixer::~Mixer() = default;

// ---- main thread ----

void Mixer::Send(Command command) {
  std::lock_guard lock(mutex);
  incoming.push_back(command);
}

Mixer::Held* Mixer::Find(VoiceId id) {
  Collect();
  auto it = held.find(id);
  return it == held.end() || it->second.stopped ? nullptr : &it->second;
}

Mixer::VoiceId Mixer::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  Collect();
  if (!clip) return 0;
  Held h;
  if (clip->IsStream()) {
    std::string error;
    h.reader = clip->OpenStream(error);
    if (!h.reader) return 0;
  }
  VoiceId id = nextId++;
  if (nextId == 0) nextId = 1;
  Command c{Kind::PLAY, id, nextSeq++};
  c.clip = clip.get();
  c.reader = h.reader.get();
  c.value = Clamp01(volume);
  c.flag = loop;
  h.clip = std::move(clip);
  h.lastSeq = c.seq;
  held.emplace(id, std::move(h));
  Send(c);
  return id;
}

void Mixer::Stop(VoiceId id) {
  Held* h = Find(id);
  if (!h) return;
  h->stopped = true;  // released when the audio thread has let it go
  h->lastSeq = nextSeq;
  Send({Kind::STOP, id, nextSeq++});
}

void Mixer::Pause(VoiceId id) {
  Held* h = Find(id);
  if (!h) return;
  h->paused = true;
  h->lastSeq = nextSeq;
  Send({Kind::PAUSE, id, nextSeq++});
}

void Mixer::Resume(VoiceId id) {
  Held* h = Find(id);
  if (!h) return;
  h->paused = false;
  h->lastSeq = nextSeq;
  Send({Kind::RESUME, id, nextSeq++});
}

void Mixer::SetVolume(VoiceId id, float volume) {
  if (!Find(id)) return;
  Command c{Kind::VOLUME, id, nextSeq++};
  c.value = Clamp01(volume);
  Send(c);
}

void Mixer::SetLoop(VoiceId id, bool loop) {
  if (!Find(id)) return;
  Command c{Kind::LOOP, id, nextSeq++};
  c.flag = loop;
  Send(c);
}

void Mixer::Seek(VoiceId id, double seconds) {
  Held* h = Find(id);
  if (!h) return;
  int64_t frame =
      std::isfinite(seconds) ? static_cast<int64_t>(std::llround(std::max(0.0, seconds) * RATE)) : 0;
  frame = std::min(frame, h->clip->Frames());
  h->position = frame;
  h->lastSeq = nextSeq;
  Command c{Kind::SEEK, id, nextSeq++};
  c.frame = frame;
  Send(c);
}

bool Mixer::IsActive(VoiceId id) {
  return Find(id) != nullptr;
}

bool Mixer::IsPaused(VoiceId id) {
  Held* h = Find(id);
  return h && h->paused;
}

double Mixer::Position(VoiceId id) {
  Held* h = Find(id);
  return h ? static_cast<double>(h->position) / RATE : 0.0;
}

void Mixer::Collect() {
  std::vector<VoiceId> gone;
  uint64_t seq;
  {
    std::lock_guard lock(mutex);
    lastSnapshot.assign(snapshot.begin(), snapshot.end());
    lastTiming = timing;
    seq = snapshotSeq;
    gone.assign(ended.begin(), ended.end());
    ended.clear();
  }
  for (const Status& s : lastSnapshot) {
    auto it = held.find(s.id);
    // A report older than our last word on the voice would undo it (a seek, a pause): skip it.
    if (it == held.end() || it->second.lastSeq > seq) continue;
    it->second.position = s.position;
    it->second.paused = s.paused;
  }
  for (VoiceId id : gone) held.erase(id);
}

double Mixer::DeviceRate() const {
  return lastTiming.rate > 0 ? lastTiming.rate : RATE;
}

double Mixer::HeardOffset(double at) const {
  if (deviceBufferFrames <= 0) return 0;
  constexpr double LONGEST_GUESS = 0.1;
  if (at <= 0) at = SteadySeconds();
  if (lastTiming.heardAt > 0) {
    // The device said when the last buffer begins to be heard: what is heard at `at` is reckoned
    // from there at its rate (before then, the buffers before it). Far past it the device has
    // stalled, as below.
    const double rate = lastTiming.rate > 0 ? lastTiming.rate : RATE;
    const double since = std::clamp(at - lastTiming.heardAt, -1.0, LONGEST_GUESS);
    return (since * rate - lastTiming.frames) / RATE;
  }
  const double buffer = static_cast<double>(deviceBufferFrames);
  // Without a measured rate the device has hardly started: a report is on average half a buffer old.
  if (lastTiming.rate <= 0) return -1.5 * buffer / RATE;
  // A report is as of the end of the buffer rendered when the device called; it then began to play
  // the buffer before. Far past the last call the device has stalled: what is heard stops too.
  const double since = std::clamp(at - lastTiming.calledAt, 0.0, LONGEST_GUESS);
  return (since * lastTiming.rate - 2 * buffer) / RATE;
}

void Mixer::Advance(double seconds) {
  if (!(seconds > 0)) return;
  auto frames = static_cast<int64_t>(std::llround(seconds * RATE));
  scratch.resize(2 * size_t{STREAM_CHUNK});
  while (frames > 0) {
    int n = static_cast<int>(std::min<int64_t>(frames, STREAM_CHUNK));
    Render(scratch.data(), n);
    frames -= n;
  }
  Collect();
}

std::vector<float> Mixer::RenderForTest(int frames) {
  std::vector<float> out(static_cast<size_t>(std::max(frames, 0)) * 2);
  if (frames > 0) Render(out.data(), frames);
  Collect();
  return out;
}

// ---- audio thread ----

void Mixer::Render(float* out, int frames, double calledAt, double heardAt) {
  if (frames <= 0) return;
  // The time of the call and the frames asked for before it: the device's own clock. A device that
  // says when each buffer is heard keeps its clock in those times.
  if (heardAt > 0)
    calledAt = heardAt;
  else if (calledAt <= 0)
    calledAt = SteadySeconds();
  const int slot = calls % TIMING_CALLS, oldest = calls >= TIMING_CALLS ? (calls + 1) % TIMING_CALLS : 0;
  callTimes[slot] = calledAt;
  callFrames[slot] = framesAsked;
  ++calls;
  framesAsked += frames;
  double rate = 0, steadyAt = calledAt;
  // A rate from under a quarter of a second of calls is mostly the jitter of their times.
  if (const double span = calledAt - callTimes[oldest]; calls > 8 && span > 0.25) {
    rate = static_cast<double>(callFrames[slot] - callFrames[oldest]) / span;
    // A call can come late (the thread woke late), never early: the device itself plays on at its
    // rate. The earliest time any recent call puts this one at is the device's. So it is with a
    // page's heard times: the context stamps a buffer with its clock when the page gets to it,
    // a render quantum or a few late (steps of 0 to 29 ms seen for 11.6 ms buffers).
    for (int back = 1; back < std::min(calls, ENVELOPE_CALLS); ++back) {
      const int j = (slot - back + TIMING_CALLS) % TIMING_CALLS;
      steadyAt =
          std::min(steadyAt, callTimes[j] + static_cast<double>(callFrames[slot] - callFrames[j]) / rate);
    }
  }
  std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
  if (mutex.try_lock()) {
    working.swap(incoming);
    mutex.unlock();
  }
  for (const Command& c : working) {
    Apply(c);
    appliedSeq = c.seq;
  }
  working.clear();

  for (size_t i = voices.size(); i-- > 0;) {
    Voice& v = voices[i];
    if (v.paused) continue;
    if (!MixVoice(v, out, frames) || (v.stopping && v.fade <= 0)) {
      EndVoice(i);
    } else if (v.pausing && v.fade <= 0) {
      // Faded out: back to where the pause was asked for, so nothing heard during the fade is skipped.
      v.pausing = false;
      v.paused = true;
      if (!v.reader || v.reader->Seek(v.pausedAt)) v.position = v.pausedAt;
    }
  }
  for (int f = 0; f < frames; ++f) {
    float& left = out[2 * static_cast<ptrdiff_t>(f)];
    float& right = out[2 * static_cast<ptrdiff_t>(f) + 1];
    const float peak = std::max(std::fabs(left), std::fabs(right));
    const float wanted = peak > 1.0f ? 1.0f / peak : 1.0f;
    if (wanted <= limiterGain) {
      limiterGain = wanted;
      limiterHold = LIMITER_HOLD;
    } else if (limiterHold > 0) {
      --limiterHold;
    } else {
      limiterGain += (wanted - limiterGain) * LIMITER_RELEASE;
    }
    left = std::clamp(left * limiterGain, -1.0f, 1.0f);
    right = std::clamp(right * limiterGain, -1.0f, 1.0f);
  }

  statusLocal.clear();
  for (const Voice& v : voices)
    statusLocal.push_back({v.id, v.pausing ? v.pausedAt : v.position, v.paused || v.pausing});
  if (mutex.try_lock()) {
    snapshot.assign(statusLocal.begin(), statusLocal.end());
    timing = {steadyAt, rate, heardAt > 0 ? steadyAt : 0, frames};
    snapshotSeq = appliedSeq;
    ended.insert(ended.end(), endedLocal.begin(), endedLocal.end());
    mutex.unlock();
    endedLocal.clear();
  }
}

void Mixer::Apply(const Command& c) {
  if (c.kind == Kind::PLAY) {
    if (voices.size() >= MAX_VOICES) {
      endedLocal.push_back(c.id);  // no room: it ends at once rather than cutting another off
      return;
    }
    Voice v;
    v.id = c.id;
    v.clip = c.clip;
    v.reader = c.reader;
    v.gain = v.target = c.value;
    v.loop = c.flag;
    voices.push_back(v);
    return;
  }
  auto it = std::find_if(voices.begin(), voices.end(), [&](const Voice& v) { return v.id == c.id; });
  if (it == voices.end()) return;  // ended on its own meanwhile
  Voice& v = *it;
  switch (c.kind) {
    case Kind::STOP:
      // A voice still sounding fades out, as a pause does: cut off mid-wave it would tick.
      if (v.paused || v.fade <= 0) {
        EndVoice(static_cast<size_t>(it - voices.begin()));
      } else {
        v.stopping = true;
        v.fadeDirection = -1;
      }
      break;
    case Kind::PAUSE:
      if (v.paused || v.pausing || v.stopping) break;
      v.pausing = true;
      v.pausedAt = v.position;
      v.fadeDirection = -1;
      break;
    case Kind::RESUME:
      if (v.stopping) break;
      if (v.paused) v.fade = 0;
      v.paused = v.pausing = false;
      v.fadeDirection = 1;
      break;
    case Kind::VOLUME:
      v.target = c.value;
      break;
    case Kind::LOOP:
      v.loop = c.flag;
      break;
    case Kind::SEEK:
      if (v.reader && !v.reader->Seek(c.frame)) break;
      v.position = c.frame;
      v.pausedAt = c.frame;
      break;
    case Kind::PLAY:
      break;
  }
}

void Mixer::EndVoice(size_t index) {
  endedLocal.push_back(voices[index].id);
  voices[index] = voices.back();
  voices.pop_back();
}

bool Mixer::MixVoice(Voice& v, float* out, int frames) {
  const int64_t length = v.clip->Frames();
  if (!v.reader) {
    if (length == 0) return false;
    // A decoded clip's 16-bit samples are scaled to floats here, as they are mixed.
    auto mix = [&](const auto* s, float scale) {
      for (std::ptrdiff_t f = 0; f < frames; ++f) {
        if (v.position >= length) {
          if (!v.loop) return false;
          v.position = 0;  // the sample after the last is the first
        }
        Glide(v.gain, v.target);
        const float g = v.gain * Envelope(v.fade, v.fadeDirection) * scale;
        out[2 * f] += static_cast<float>(s[2 * v.position]) * g;
        out[2 * f + 1] += static_cast<float>(s[2 * v.position + 1]) * g;
        ++v.position;
      }
      return v.loop || v.position < length;
    };
    const std::vector<float>& floats = v.clip->FloatSamples();
    return floats.empty() ? mix(v.clip->Pcm16().data(), AudioClip::PCM_SCALE) : mix(floats.data(), 1.0f);
  }
  int done = 0;
  bool rewound = false;
  while (done < frames) {
    int got = v.reader->Read(streamBuffer.data(), std::min(frames - done, STREAM_CHUNK));
    if (got == 0) {
      // The end (or a damaged file): rewind once for a loop; a file that yields nothing even then ends.
      if (!v.loop || rewound || !v.reader->Seek(0)) return false;
      rewound = true;
      v.position = 0;
      continue;
    }
    rewound = false;
    for (std::ptrdiff_t i = 0; i < got; ++i) {
      Glide(v.gain, v.target);
      const float g = v.gain * Envelope(v.fade, v.fadeDirection);
      out[2 * (done + i)] += streamBuffer[2 * i] * g;
      out[2 * (done + i) + 1] += streamBuffer[2 * i + 1] * g;
    }
    v.position += got;
    done += got;
  }
  return v.loop || length == 0 || v.position < length;
}

}  // namespace engine
