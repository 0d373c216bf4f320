#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

#include "engine/audio/Mixer.h"

namespace {

using engine::AudioClip;
using engine::Mixer;

const std::string AUDIO = std::string(ZOLVANI_FIXTURES_DIR) + "/audio/";

// A clip whose every frame is distinct: left = (i + 1) / 1024 scaled into (0, 0.5], right = -left.
std::shared_ptr<AudioClip> Ramp(int frames) {
  // No sample is 0: with 100 frames the left side runs from 0.005 to 0.5. A gap of silence
  // therefore cannot pass for part of the clip, and a shift by one frame shows.
  std::vector<float> s;
  for (int i = 0; i < frames; ++i) {
    float v = 0.5f * static_cast<float>(i + 1) / static_cast<float>(frames);
    s.push_back(v);
    s.push_back(-v);
  }
  return std::make_shared<AudioClip>(std::move(s));
}

std::shared_ptr<AudioClip> Constant(float value, int frames) {
  return std::make_shared<AudioClip>(std::vector<float>(2 * static_cast<size_t>(frames), value));
}

// Output is interleaved, left sample first, so frame n starts at index 2n.
float Left(const std::vector<float>& out, int frame) {
  return out[2 * static_cast<size_t>(frame)];
}

// Compares with exact zero: a faint remainder of a fade does not count as silence.
bool Silent(const std::vector<float>& out) {
  for (float v : out)
    if (v != 0) return false;
  return true;
}

TEST(Mixer, OverlappingVoicesSumAndTheMixIsClamped) {
  Mixer mixer;
  mixer.Play(Constant(0.25f, 100));
  mixer.Play(Constant(0.5f, 50));
  auto out = mixer.RenderForTest(100);
  EXPECT_FLOAT_EQ(Left(out, 0), 0.75f);
  EXPECT_FLOAT_EQ(Left(out, 49), 0.75f);
  EXPECT_FLOAT_EQ(Left(out, 50), 0.25f);  // the shorter one ended; the other goes on

  // Both earlier voices are over after 100 frames, so these three alone sum to -1.5, which must
  // come out as -1.
  for (int i = 0; i < 3; ++i) mixer.Play(Constant(-0.5f, 10));
  out = mixer.RenderForTest(10);
  EXPECT_FLOAT_EQ(Left(out, 0), -1.0f);
  mixer.Play(Constant(0.75f, 10));
  mixer.Play(Constant(0.75f, 10));
  // 0.75 twice makes 1.5, held at the upper limit.
  out = mixer.RenderForTest(10);
  EXPECT_FLOAT_EQ(Left(out, 0), 1.0f);
}

TEST(Mixer, PauseAndResumeGlideWithoutAClickAndKeepTheExactPlace) {
  Mixer mixer;
  auto clip = Constant(0.8f, 48000);
  auto id = mixer.Play(clip);
  mixer.RenderForTest(300);
  mixer.Pause(id);
  EXPECT_TRUE(mixer.IsActive(id));
  EXPECT_TRUE(mixer.IsPaused(id));
  EXPECT_DOUBLE_EQ(mixer.Position(id), 300.0 / Mixer::RATE);
  // Down to silence in small steps, never a jump from full level.
  auto out = mixer.RenderForTest(2 * Mixer::RAMP_FRAMES);
  float previous = 0.8f;
  for (int f = 0; f < 2 * Mixer::RAMP_FRAMES; ++f) {
    ASSERT_LE(previous - Left(out, f), 0.8f / Mixer::RAMP_FRAMES + 1e-5f) << f;
    previous = Left(out, f);
  }
  EXPECT_EQ(previous, 0.0f);
  EXPECT_TRUE(Silent(mixer.RenderForTest(200)));
  EXPECT_DOUBLE_EQ(mixer.Position(id), 300.0 / Mixer::RATE) << "the fade-out moved the place";

  mixer.Resume(id);
  out = mixer.RenderForTest(2 * Mixer::RAMP_FRAMES);
  EXPECT_FALSE(mixer.IsPaused(id));
  previous = 0.0f;
  for (int f = 0; f < 2 * Mixer::RAMP_FRAMES; ++f) {
    ASSERT_LE(Left(out, f) - previous, 0.8f / Mixer::RAMP_FRAMES + 1e-5f) << f;
    previous = Left(out, f);
  }
  EXPECT_FLOAT_EQ(previous, 0.8f);
  EXPECT_DOUBLE_EQ(mixer.Position(id), (300.0 + 2 * Mixer::RAMP_FRAMES) / Mixer::RATE);

  // The samples after the fade-in are the ones that follow the pause point.
  Mixer ramp;
  auto rising = Ramp(2000);
  auto r = ramp.Play(rising);
  ramp.RenderForTest(300);
  ramp.Pause(r);
  ramp.RenderForTest(2 * Mixer::RAMP_FRAMES);
  ramp.Resume(r);
  out = ramp.RenderForTest(Mixer::RAMP_FRAMES + 10);
  for (int f = Mixer::RAMP_FRAMES; f < Mixer::RAMP_FRAMES + 10; ++f)
    EXPECT_FLOAT_EQ(Left(out, f), rising->Sample(2 * (300 + f))) << f;
}

TEST(Mixer, LoudOverlapsAreLimitedNotClipped) {
  // Two full-scale tones at once (the doubled result sound at both volumes 1): the limiter turns the
  // whole mix down and keeps the wave's shape, where clamping would flatten the top of every wave.
  std::vector<float> tone;
  // A 440 Hz sine with a peak of 0.9, so two of them together reach 1.8.
  for (int f = 0; f < 48000; ++f) {
    float v = 0.9f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(f) / 48000.0f);
    tone.insert(tone.end(), {v, v});
  }
  // The clip gets a copy, since the tone is needed again below to work out the unlimited sum.
  auto clip = std::make_shared<engine::AudioClip>(std::vector<float>(tone));
  Mixer mixer;
  mixer.Play(clip);
  mixer.Play(clip);
  auto out = mixer.RenderForTest(24000);
  float lowest = 10, highest = 0;
  for (int f = 0; f < 24000; ++f) {
    ASSERT_LE(std::fabs(Left(out, f)), 1.0f) << f;
    const float in = 2 * tone[2 * static_cast<size_t>(f)];
    // The 480 frames skipped are 10 ms, a little over four waves. Samples near a zero crossing are
    // left out because dividing by them would magnify rounding errors.
    if (f < 480 || std::fabs(in) < 0.1f) continue;  // after the first wave has set the level
    lowest = std::min(lowest, Left(out, f) / in);
    highest = std::max(highest, Left(out, f) / in);
  }
  // The ratio is the gain used at each sample. Clamping would leave quiet samples at 1 and bring
  // the peaks to 1 / 1.8, a spread of 1.8; one steady gain keeps it near 1.
  EXPECT_LT(highest / lowest, 1.01f) << "the wave changed shape: clipped, not limited";
}

TEST(Mixer, ALoopWrapsWithNoGapAndANonLoopEnds) {
  Mixer mixer;
  auto clip = Ramp(100);
  auto looped = mixer.Play(clip, 1, true);
  auto once = mixer.Play(Constant(0.001f, 100));
  auto out = mixer.RenderForTest(250);  // across two seams, inside one buffer
  for (int f = 0; f < 250; ++f) {
    float expected = clip->Sample(2 * static_cast<size_t>(f % 100)) + (f < 100 ? 0.001f : 0.0f);
    ASSERT_FLOAT_EQ(Left(out, f), expected) << f;
  }
  EXPECT_TRUE(mixer.IsActive(looped));
  EXPECT_DOUBLE_EQ(mixer.Position(looped), 50.0 / Mixer::RATE);
  EXPECT_FALSE(mixer.IsActive(once));

  // A seam that falls on a buffer boundary, and turning the loop off mid-play.
  Mixer second;
  auto id = second.Play(clip, 1, true);
  second.RenderForTest(100);
  auto after = second.RenderForTest(1);
  EXPECT_FLOAT_EQ(Left(after, 0), clip->Sample(0));
  second.SetLoop(id, false);
  auto tail = second.RenderForTest(200);
  EXPECT_FLOAT_EQ(Left(tail, 98), clip->Sample(2 * 99));
  EXPECT_EQ(Left(tail, 99), 0.0f);
  EXPECT_FALSE(second.IsActive(id));
}

TEST(Mixer, VolumeScalesAndAChangeGlidesWithoutAJump) {
  Mixer mixer;
  auto id = mixer.Play(Constant(0.8f, 48000), 0.5f);
  auto out = mixer.RenderForTest(10);
  EXPECT_FLOAT_EQ(Left(out, 0), 0.4f);  // the starting volume applies from the first sample

  mixer.SetVolume(id, 0.0f);
  out = mixer.RenderForTest(2 * Mixer::RAMP_FRAMES);
  float previous = 0.4f;
  for (int f = 0; f < 2 * Mixer::RAMP_FRAMES; ++f) {
    ASSERT_LE(Left(out, f), previous) << f;
    // A volume change may move the gain by at most 1 / RAMP_FRAMES a frame, which is 0.8 /
    // RAMP_FRAMES for this clip.
    ASSERT_LE(previous - Left(out, f), 0.8f / Mixer::RAMP_FRAMES + 1e-6f) << f;
    previous = Left(out, f);
  }
  EXPECT_EQ(Left(out, 2 * Mixer::RAMP_FRAMES - 1), 0.0f);

  mixer.SetVolume(id, 5.0f);  // clamped to 1
  mixer.RenderForTest(2 * Mixer::RAMP_FRAMES);
  // The clip's own level, 0.8, where a gain of 5 would have driven the mix to its limit.
  EXPECT_FLOAT_EQ(Left(mixer.RenderForTest(1), 0), 0.8f);
}

TEST(Mixer, StopFadesOutAndReleasesTheVoice) {
  Mixer mixer;
  // The loop keeps this voice from ending by itself, so only the stop can silence it.
  auto a = mixer.Play(Constant(0.3f, 48000), 1, true);
  auto b = mixer.Play(Constant(0.2f, 48000));
  mixer.RenderForTest(64);
  mixer.Stop(a);
  EXPECT_FALSE(mixer.IsActive(a));  // seen at once on the main thread
  auto out = mixer.RenderForTest(Mixer::RAMP_FRAMES + 1);
  // The other voice alone gives 0.2; anything above shows that the stopped one is still fading and
  // was not cut.
  EXPECT_GT(Left(out, 0), 0.2f);
  EXPECT_FLOAT_EQ(Left(out, Mixer::RAMP_FRAMES), 0.2f);  // faded within 5 ms; the other plays on
  mixer.Stop(b);
  mixer.Stop(b);  // twice, and an unknown id, are harmless
  mixer.Stop(12345);
  mixer.RenderForTest(Mixer::RAMP_FRAMES);
  EXPECT_TRUE(Silent(mixer.RenderForTest(64)));
  EXPECT_EQ(mixer.HeldVoices(), 0u);
  // A voice that is gone reports place 0, not its last one.
  EXPECT_EQ(mixer.Position(a), 0.0);
}

// A tone such as the music holds, loud enough that a cut would be heard.
std::shared_ptr<AudioClip> Tone(float amplitude, int frames) {
  std::vector<float> s;
  for (int f = 0; f < frames; ++f) {
    float v = amplitude * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(f) / Mixer::RATE);
    // The right channel mirrors the left, so both have steps of the same size.
    s.insert(s.end(), {v, -v});
  }
  return std::make_shared<AudioClip>(std::move(s));
}

// The largest change from one sample to the next, on either channel.
float LargestStep(const std::vector<float>& out) {
  float step = 0;
  // Channels are interleaved, so the sample before on the same channel is two back. Less than two
  // frames gives 0.
  for (size_t i = 2; i < out.size(); ++i) step = std::max(step, std::fabs(out[i] - out[i - 2]));
  return step;
}

TEST(Mixer, EveryStopFadesWithNoStepLargerThanTheSignalsOwn) {
  constexpr float AMPLITUDE = 0.3f;
  auto tone = Tone(AMPLITUDE, 48000);
  const float own = LargestStep(tone->FloatSamples());
  // A 5 ms fade adds at most the amplitude over the fade's length to any step.
  const float allowed = own + AMPLITUDE / Mixer::RAMP_FRAMES + 1e-6f;
  struct Case {
    const char* what;
    std::function<void(Mixer&, Mixer::VoiceId)> before;  // just before the stop
  };
  const Case cases[] = {
      {"a looping piece stopped mid-wave", [](Mixer&, Mixer::VoiceId) {}},
      {"a stop while a resume fades in",
       [](Mixer& m, Mixer::VoiceId id) {
         m.Pause(id);
         m.RenderForTest(2 * Mixer::RAMP_FRAMES);
         m.Resume(id);
         m.RenderForTest(Mixer::RAMP_FRAMES / 2);
       }},
      {"a stop while a pause fades out",
       [](Mixer& m, Mixer::VoiceId id) {
         m.Pause(id);
         m.RenderForTest(Mixer::RAMP_FRAMES / 3);
       }},
      {"a stop while the volume glides", [](Mixer& m, Mixer::VoiceId id) { m.SetVolume(id, 0.2f); }},
  };
  for (const Case& c : cases)
    for (bool loop : {true, false}) {
      Mixer mixer;
      auto id = mixer.Play(tone, 1, loop);
      mixer.RenderForTest(1013);  // somewhere up the wave
      c.before(mixer, id);
      auto last = mixer.RenderForTest(1);
      mixer.Stop(id);
      EXPECT_FALSE(mixer.IsActive(id)) << c.what;  // seen at once by the game
      auto after = mixer.RenderForTest(2 * Mixer::RAMP_FRAMES);
      after.insert(after.begin(), last.begin(), last.end());
      EXPECT_LE(LargestStep(after), allowed) << c.what << (loop ? ", looping" : "");
      EXPECT_EQ(after.back(), 0.0f) << c.what;
      EXPECT_EQ(mixer.HeldVoices(), 0u) << c.what << ": the faded voice is let go";
    }
}

TEST(Mixer, SeekIsSeenAtOnceAndNotUndoneByAnOlderReport) {
  Mixer mixer;
  auto clip = Ramp(1000);
  auto id = mixer.Play(clip);
  mixer.RenderForTest(100);
  mixer.Seek(id, 500.0 / Mixer::RATE);
  EXPECT_DOUBLE_EQ(mixer.Position(id), 500.0 / Mixer::RATE);
  auto out = mixer.RenderForTest(1);
  EXPECT_FLOAT_EQ(Left(out, 0), clip->Sample(2 * 500));
  mixer.Seek(id, -3);  // clamped to the start
  EXPECT_FLOAT_EQ(Left(mixer.RenderForTest(1), 0), clip->Sample(0));
}

TEST(Mixer, PlayWithoutAClipPlaysNothing) {
  Mixer mixer;
  // Id 0 means that no voice was started.
  EXPECT_EQ(mixer.Play(nullptr), 0u);
  EXPECT_TRUE(Silent(mixer.RenderForTest(16)));
}

TEST(Mixer, TooManyVoicesDropTheNewestNotThePlayingOnes) {
  Mixer mixer;
  std::vector<Mixer::VoiceId> ids;
  // One voice more than the mixer takes. Each adds 0.001, so an extra one let in would miss the
  // sum below by far more than its tolerance.
  for (int i = 0; i < Mixer::MAX_VOICES + 1; ++i) ids.push_back(mixer.Play(Constant(0.001f, 1000)));
  auto out = mixer.RenderForTest(1);
  EXPECT_NEAR(Left(out, 0), 0.001f * Mixer::MAX_VOICES, 1e-5);
  EXPECT_TRUE(mixer.IsActive(ids.front()));
  EXPECT_FALSE(mixer.IsActive(ids.back()));
}

TEST(Mixer, ADeviceThreadAndTheGameThreadRunTogether) {
  Mixer mixer;
  std::atomic<bool> running{true};
  // Stands in for the audio device: it keeps calling Render while the loop below issues commands
  // from this thread.
  std::thread device([&] {
    std::vector<float> buffer(2 * 512);
    while (running) mixer.Render(buffer.data(), 512);
  });
  auto clip = Constant(0.1f, 4800);
  std::vector<Mixer::VoiceId> kept;
  for (int i = 0; i < 2000; ++i) {
    // Even rounds loop and are stopped at once; odd rounds play to their end unless paused. Round
    // 3, for example, is paused without a stop and goes into kept, while round 1 runs out by
    // itself.
    auto id = mixer.Play(clip, 0.5f, i % 2 == 0);
    if (i % 3 == 0) mixer.Pause(id);
    mixer.SetVolume(id, 1);
    mixer.Position(id);
    if (i % 2 == 0)
      mixer.Stop(id);
    else if (i % 3 == 0)
      kept.push_back(id);  // paused: it would wait for ever
  }
  for (auto id : kept) mixer.Stop(id);
  running = false;
  // After the join this thread alone renders. The 20 renders below last 2 s in all, far longer
  // than the 0.1 s clips, so voices still playing have time to end.
  device.join();
  // Whatever was in flight is settled by a few more buffers, and nothing is held for ever.
  for (int i = 0; i < 20; ++i) mixer.RenderForTest(4800);
  EXPECT_EQ(mixer.HeldVoices(), 0u);
}

TEST(Mixer, AdvanceMovesVoicesOnWithoutADevice) {
  Mixer mixer;
  auto id = mixer.Play(Constant(0.1f, 4800));  // 0.1 s
  mixer.Advance(0.05);
  EXPECT_NEAR(mixer.Position(id), 0.05, 1e-4);
  mixer.Advance(0.06);
  // 0.05 + 0.06 s goes past the clip's 0.1 s, so the voice ends without any output being asked
  // for.
  EXPECT_FALSE(mixer.IsActive(id));
  EXPECT_EQ(mixer.HeldVoices(), 0u);
}

TEST(Mixer, WhatIsHeardFollowsTheDeviceOwnCallsAtItsOwnRate) {
  constexpr int BUFFER = 512;
  struct Case {
    const char* what;
    double pace, late;  // the device's rate over the nominal one; how late its calls may come
  };
  for (Case c :
       {Case{"exact", 1.0, 0}, Case{"4 % fast", 1.04, 0}, Case{"5 % slow, late calls", 0.95, 0.003}}) {
    SCOPED_TRACE(c.what);
    Mixer mixer;
    mixer.SetDeviceBufferFrames(BUFFER);
    EXPECT_EQ(mixer.HeardOffset(5.0), -1.5 * BUFFER / Mixer::RATE)
        << "before any call: a report's average lag";
    auto id = mixer.Play(Constant(0.1f, 10 * Mixer::RATE), 1, true);
    std::vector<float> out(2 * BUFFER);
    const double period = BUFFER / (Mixer::RATE * c.pace);
    double due = 1;
    for (int call = 0; call < 200; ++call, due += period)
      mixer.Render(out.data(), BUFFER, due + (call % 4 == 1 ? c.late : 0));
    const double last = due - period;  // the last call was on time
    const double reported = mixer.Position(id);
    EXPECT_NEAR(mixer.DeviceRate(), Mixer::RATE * c.pace, Mixer::RATE * 0.001);
    // The device began playing the buffer before the last one at the last call.
    for (double after : {0.0, 0.004, 0.012}) {
      const double heard = reported + mixer.HeardOffset(last + after);
      EXPECT_NEAR(heard, reported - 2.0 * BUFFER / Mixer::RATE + after * c.pace, 1e-4) << after;
    }
    // A device that has stopped calling is not followed past a tenth of a second.
    EXPECT_NEAR(mixer.HeardOffset(last + 5), mixer.HeardOffset(last + 0.1), 1e-9);
  }
  Mixer silent;
  EXPECT_EQ(silent.HeardOffset(), 0) << "without a device, what is rendered is what is heard";
}

// A page's device says when each buffer will be heard, far after its call (the browser's output
// latency), and some of those times come late; the heard position is reckoned from the times kept on
// schedule, even for a moment before the last buffer is heard.
TEST(Mixer, ADeviceThatSaysWhenEachBufferIsHeardIsFollowedFromThose) {
  constexpr int BUFFER = 512;
  struct Case {
    const char* what;
    double pace, late;  // the device's rate over the nominal one; how late some of its times come
  };
  for (Case c : {Case{"exact", 1.0, 0}, Case{"0.13 % fast, late times", 1.0013, 0.0029}}) {
    SCOPED_TRACE(c.what);
    Mixer mixer;
    mixer.SetDeviceBufferFrames(BUFFER);
    auto id = mixer.Play(Constant(0.1f, 10 * Mixer::RATE), 1, true);
    std::vector<float> out(2 * BUFFER);
    const double period = BUFFER / (Mixer::RATE * c.pace);
    double heardAt = 1.06;  // called at 1 s, heard 60 ms later
    // The last buffer's time comes late, as every third does.
    for (int call = 0; call < 200; ++call, heardAt += period)
      mixer.Render(out.data(), BUFFER, 0, heardAt + (call % 3 == 1 ? c.late : 0));
    const double last = heardAt - period;
    const double reported = mixer.Position(id);
    const double lastStart = reported - static_cast<double>(BUFFER) / Mixer::RATE;
    // The rate is measured from the calls' own times, the last one late.
    EXPECT_NEAR(mixer.DeviceRate(), Mixer::RATE * c.pace, Mixer::RATE * 0.003);
    for (double after : {-0.05, -0.01, 0.0, 0.008}) {
      const double heard = reported + mixer.HeardOffset(last + after);
      EXPECT_NEAR(heard, lastStart + after * c.pace, 1.5e-4) << after;
    }
  }
}

// ---- clips from files ----

TEST(AudioClip, AStreamPlaysTheSameSamplesAsTheDecodedClipAndLoopsSeamlessly) {
  std::string error;
  auto decoded = AudioClip::Load(AUDIO + "tone_48k.ogg", false, error);
  auto streamed = AudioClip::Load(AUDIO + "tone_48k.ogg", true, error);
  ASSERT_TRUE(decoded) << error;
  ASSERT_TRUE(streamed) << error;
  EXPECT_TRUE(streamed->IsStream());
  EXPECT_TRUE(streamed->FloatSamples().empty() && streamed->Pcm16().empty());
  const int length = static_cast<int>(decoded->Frames());
  EXPECT_EQ(length, 12000);  // 0.25 s
  EXPECT_EQ(streamed->Frames(), length);

  Mixer mixer;
  auto id = mixer.Play(streamed, 1, true);
  std::vector<float> out;
  for (int rendered = 0; rendered < length + 3000; rendered += 700) {  // buffers that straddle the seam
    auto part = mixer.RenderForTest(700);
    out.insert(out.end(), part.begin(), part.end());
  }
  // The decoded clip keeps 16-bit samples (half the bytes of floats): the same sound within their
  // rounding.
  EXPECT_TRUE(decoded->FloatSamples().empty());
  EXPECT_EQ(decoded->Pcm16().size(), 2 * static_cast<size_t>(length));
  for (size_t i = 0; i < static_cast<size_t>(length + 3000) * 2; ++i)
    ASSERT_NEAR(out[i], decoded->Sample(i % (2 * static_cast<size_t>(length))), 0.5f / 32767 + 1e-6f)
        << "frame " << i / 2;
  EXPECT_TRUE(mixer.IsActive(id));

  auto once = mixer.Play(streamed);
  mixer.Stop(id);
  mixer.RenderForTest(length + 1);
  mixer.RenderForTest(1);
  EXPECT_FALSE(mixer.IsActive(once));
  EXPECT_EQ(mixer.HeldVoices(), 0u);
}

TEST(AudioClip, LoadIsSharedForTheSamePath) {
  std::string error;
  auto a = AudioClip::Load(AUDIO + "tone_48k.ogg", false, error);
  auto b = AudioClip::Load(AUDIO + "tone_48k.ogg", false, error);
  // Compares pointers: both calls must return the same clip object, not just equal samples.
  EXPECT_EQ(a, b);
}

TEST(AudioClip, OtherRatesAreResampledWhenDecodedAndRefusedWhenStreamed) {
  std::string error, notice;
  auto mono = AudioClip::Load(AUDIO + "mono_44k.ogg", false, error, &notice);
  ASSERT_TRUE(mono) << error;
  EXPECT_NEAR(static_cast<double>(mono->Frames()), 4800, 2);  // 0.1 s at 48 kHz
  EXPECT_NE(notice.find("44100 Hz"), std::string::npos) << notice;
  double energy = 0;
  for (int64_t f = 0; f < mono->Frames(); ++f) {
    ASSERT_FLOAT_EQ(mono->Sample(2 * f), mono->Sample(2 * f + 1));  // mono is doubled
    energy += std::abs(mono->Sample(2 * f));
  }
  EXPECT_GT(energy, 100);  // it is the tone, not silence

  EXPECT_FALSE(AudioClip::Load(AUDIO + "mono_44k.ogg", true, error));
  EXPECT_NE(error.find("44100 Hz"), std::string::npos) << error;
}

TEST(AudioClip, AMissingOrDamagedFileGivesNoClipAndSaysWhich) {
  // A damaged file has to be found out at loading in both modes, not later while a stream is
  // playing.
  for (const char* name : {"nothing_here.ogg", "broken.ogg"})
    for (bool stream : {false, true}) {
      std::string error;
      EXPECT_EQ(AudioClip::Load(AUDIO + name, stream, error), nullptr) << name;
      EXPECT_NE(error.find(name), std::string::npos) << error;
    }
}

}  // namespace
