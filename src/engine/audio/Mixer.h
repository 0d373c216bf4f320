#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Our mixer. The sound device's thread calls Render for each buffer; the game's (main) thread
// starts and steers voices by id. The two meet only in a command queue and a report area, both
// behind one mutex that the audio thread only ever try-locks, so it never waits on the game.
//
// Main-thread calls see their own effect at once (a stopped voice reads as stopped, a seek reads
// the new position); positions and the end of a voice arrive from the audio thread about one
// buffer late. Voices: RATE stereo; a loop wraps with no gap; a volume change glides over a few
// ms so it does not click, and so do a pause, a resume and a stop (a paused voice resumes at the very
// sample where its pause began). A limiter lowers the whole mix at once when it would pass full scale
// and lets it back up over a few hundred ms, so loud overlaps never clip.
//
// Without a sound device nothing calls Render: call Advance(seconds) from the main loop instead,
// so voices still move on and end (and what they hold is released).
class Mixer {
 public:
  using VoiceId = uint32_t;
  static constexpr int RATE = AudioClip::RATE;
  static constexpr int MAX_VOICES = 64;
  static constexpr int RAMP_FRAMES = RATE / 200;  // 5 ms

  Mixer();
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // ---- main thread ----
  // Starts `clip` from its beginning; 0 (nothing plays) for no clip or a stream that cannot open.
  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume = 1, bool loop = false);
  void Stop(VoiceId id);
  void Pause(VoiceId id);
  void Resume(VoiceId id);
  void SetVolume(VoiceId id, float volume);
  void SetLoop(VoiceId id, bool loop);
  void Seek(VoiceId id, double seconds);
  // Playing or paused: neither stopped nor at its end.
  bool IsActive(VoiceId id);
  bool IsPaused(VoiceId id);
  double Position(VoiceId id);  // seconds from the clip's start; 0 for an unknown voice
  // Voices the main thread still holds (active, or stopped but not yet let go by the audio thread).
  size_t HeldVoices() const { return held.size(); }
  // Drains the report area. The calls above do it themselves.
  void Collect();
  // Renders `seconds` into a scratch buffer on this thread: the headless stand-in for a device.
  void Advance(double seconds);
  // Renders `frames` on this thread and returns them (interleaved stereo): tests.
  std::vector<float> RenderForTest(int frames);
  // Expires when the mixer goes, so holders of a Mixer& can tell.
  std::weak_ptr<void> LifeToken() const { return life; }
  // The frames of one buffer of the sound device that pulls Render: it holds that much between what
  // has been rendered and what is heard. 0 (the default) when no device pulls, and what Render
  // reports is what is heard. Main thread only (the audio thread never reads it).
  void SetDeviceBufferFrames(int frames) { deviceBufferFrames = frames > 0 ? frames : 0; }
  int DeviceBufferFrames() const { return deviceBufferFrames; }
  // Seconds to add to a voice's Position() for what the listener hears at `at` (SteadySeconds();
  // 0 for now), from the same report as the last Position() read. The device plays the buffer
  // before the one it is asked for, at the rate its own calls keep (a device a few per cent off its
  // nominal rate is followed, not the wall clock). 0 without a device; until the device has called
  // for a while, the average lag of a report.
  double HeardOffset(double at = 0) const;
  // The device's frames per second as its calls measure it (last report read); RATE until then.
  double DeviceRate() const;

  // ---- audio thread ----
  // Adds nothing outside [-1, 1]; writes every sample of `out` (2 * frames floats). `calledAt` is
  // when the device called (SteadySeconds(); 0: now), what the heard position is reckoned from.
  // A device that can say when the first frame of this buffer will be heard (a page's audio
  // context, whose output lags its calls by far more than a buffer) gives `heardAt` (SteadySeconds())
  // instead: the heard position and the rate are then reckoned from those times.
  void Render(float* interleavedStereo, int frames, double calledAt = 0, double heardAt = 0);

 private:
  enum class Kind { PLAY, STOP, PAUSE, RESUME, VOLUME, LOOP, SEEK };
  struct Command {
    Kind kind;
    VoiceId id;
    uint64_t seq;
    const AudioClip* clip = nullptr;  // PLAY; kept alive by `held`
    OggReader* reader = nullptr;      // PLAY of a stream; kept alive by `held`
    float value = 0;
    bool flag = false;
    int64_t frame = 0;
  };
  struct Status {
    VoiceId id;
    int64_t position;
    bool paused;
  };
  // When the device last called (SteadySeconds()) and the rate its calls keep.
  struct Timing {
    double calledAt = 0;
    double rate = 0;     // 0: not yet measured
    double heardAt = 0;  // when the last buffer's first frame is heard, where the device says; else 0
    int frames = 0;      // the last buffer's
  };
  // Recent calls of the device (its time, frames asked for so far), a ring: the rate is measured
  // over it. About 1.4 s of 512-frame buffers.
  static constexpr int TIMING_CALLS = 128;
  struct Voice {
    VoiceId id = 0;
    const AudioClip* clip = nullptr;
    OggReader* reader = nullptr;
    int64_t position = 0;
    float gain = 1, target = 1;
    bool loop = false;
    bool paused = false;
    float fade = 1;         // the pause/resume/stop envelope, 0 to 1
    int fadeDirection = 0;  // +1 fading in, -1 fading out
    bool pausing = false;   // fading out, then paused at pausedAt
    bool stopping = false;  // fading out, then ended
    int64_t pausedAt = 0;
  };
  // What the main thread keeps of a voice: what it plays (freed here, never on the audio thread)
  // and its own view of the state.
  struct Held {
    std::shared_ptr<const AudioClip> clip;
    std::unique_ptr<OggReader> reader;
    uint64_t lastSeq = 0;
    int64_t position = 0;
    bool paused = false;
    bool stopped = false;
  };

  void Send(Command command);
  Held* Find(VoiceId id);
  void Apply(const Command& c);
  bool MixVoice(Voice& v, float* out, int frames);  // false once the voice has ended
  void EndVoice(size_t index);

  // Main thread.
  std::map<VoiceId, Held> held;
  VoiceId nextId = 1;
  uint64_t nextSeq = 1;
  std::vector<float> scratch;
  std::shared_ptr<int> life = std::make_shared<int>(0);
  int deviceBufferFrames = 0;

  // Shared, under `mutex`.
  std::mutex mutex;
  std::vector<Command> incoming;
  std::vector<Status> snapshot;
  uint64_t snapshotSeq = 0;
  std::vector<VoiceId> ended;
  std::vector<Status> lastSnapshot;  // main-thread copy
  Timing timing;                     // shared, under `mutex`
  Timing lastTiming;                 // main-thread copy

  // Audio thread.
  std::vector<Command> working;
  std::vector<Voice> voices;
  std::vector<VoiceId> endedLocal;
  std::vector<Status> statusLocal;
  std::vector<float> streamBuffer;
  uint64_t appliedSeq = 0;
  double callTimes[TIMING_CALLS] = {};
  int64_t callFrames[TIMING_CALLS] = {};
  int calls = 0;
  int64_t framesAsked = 0;
  float limiterGain = 1;
  int limiterHold = 0;
};

}  // namespace engine
