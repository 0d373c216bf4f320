/*
 * Checks AudioSource as a component on top of the engine's mixer: loading from scene JSON,
 * playing, pausing, one-shots and clean-up with its object. Most tests give the source a clip of
 * one constant value, render an exact number of frames and read the level, which shows which
 * voices sound and how loud. Levels glide over RAMP_FRAMES after a change, so the tests render at
 * least one ramp before they expect a settled value.
 */
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using zolvani::testing::GameHarness;

// Samples are interleaved stereo, two values a frame, and 48000 frames last one second.
std::shared_ptr<AudioClip> Constant(float value, int frames) {
  return std::make_shared<AudioClip>(std::vector<float>(2 * static_cast<size_t>(frames), value));
}

// The game itself is not registered; the fixture folder is added as a root so that paths such as
// audio/tone_48k.ogg resolve.
GameHarness::Options WithFixtures() {
  GameHarness::Options o;
  o.registerGame = false;
  o.extraRoots = {ZOLVANI_FIXTURES_DIR};
  return o;
}

struct Case {
  const char* json;
  const char* errorPart;  // nullptr: loads
};

TEST(AudioSource, FromJsonReadsTheSceneKeyAndNamesWhatIsWrong) {
  GameHarness game(WithFixtures());
  // An empty object loads, since every key is optional, but an unknown key such as clips is
  // refused, so a misspelling cannot pass unnoticed.
  const Case cases[] = {
      {R"({})", nullptr},
      {R"({"clip": "audio/tone_48k.ogg", "loop": true, "volume": 0.25, "stream": true})", nullptr},
      {R"({"clip": "audio/Music_77.ogg"})", "audio/Music_77.ogg"},
      {R"({"clip": "audio/broken.ogg"})", "broken.ogg"},
      {R"({"clip": "audio/tone_48k.ogg", "volume": 2})", "volume"},
      {R"({"loop": "yes"})", "loop"},
      {R"({"clips": "audio/tone_48k.ogg"})", "clips"},
      {R"([1])", "object"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto source = AudioSource::FromJson(nlohmann::json::parse(c.json), error);
    if (!c.errorPart) {
      EXPECT_TRUE(source) << c.json << ": " << error;
    } else {
      EXPECT_FALSE(source) << c.json;
      EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.json << ": " << error;
    }
  }
  std::string error;
  // Loads the full case again to see that the values arrive, not just that loading succeeds.
  auto music = AudioSource::FromJson(nlohmann::json::parse(cases[1].json), error);
  ASSERT_TRUE(music && music->clip);
  EXPECT_TRUE(music->clip->IsStream());
  EXPECT_TRUE(music->Loop());
  EXPECT_FLOAT_EQ(music->Volume(), 0.25f);
}

TEST(AudioSource, PlayRestartsAndPauseKeepsThePlace) {
  GameHarness game(WithFixtures());
  auto& mixer = game.Engine().GetMixer();
  auto& source = game.Engine().AddComponent<AudioSource>(game.Engine().CreateObject("Music"));
  source.clip = Constant(0.5f, 48000);
  EXPECT_FALSE(source.IsPlaying());
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  mixer.RenderForTest(4800);
  // 4800 frames at 48000 a second are 0.1 s.
  EXPECT_NEAR(source.Time(), 0.1f, 1e-4);

  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  mixer.RenderForTest(4800);
  // Neither the fade-out nor the silence after it moves the place.
  EXPECT_NEAR(source.Time(), 0.1f, 1e-4);
  source.UnPause();
  mixer.RenderForTest(2400);
  // 0.1 s kept from before the pause plus 2400 / 48000 = 0.05 s.
  EXPECT_NEAR(source.Time(), 0.15f, 1e-4);

  source.Play();  // from the beginning again, and only one voice once the old one has faded out
  // The restart shows at once, before anything is rendered.
  EXPECT_NEAR(source.Time(), 0.0f, 1e-6);
  auto out = mixer.RenderForTest(engine::Mixer::RAMP_FRAMES + 1);
  // One frame past the ramp the new voice sounds alone; a leftover of the old one would lift the
  // level above 0.5.
  EXPECT_FLOAT_EQ(out.back(), 0.5f);
  EXPECT_NEAR(source.Time(), (engine::Mixer::RAMP_FRAMES + 1) / 48000.0f, 1e-6);

  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.Time(), 0.0f);
  EXPECT_EQ(mixer.RenderForTest(2 * engine::Mixer::RAMP_FRAMES).back(), 0.0f);
}

TEST(AudioSource, OneShotsOverlapFollowTheVolumeAndStopWithTheSource) {
  GameHarness game(WithFixtures());
  auto& mixer = game.Engine().GetMixer();
  auto& source = game.Engine().AddComponent<AudioSource>(game.Engine().CreateObject("Effects"));
  source.SetVolume(0.5f);
  auto shot = Constant(0.4f, 48000);
  source.PlayOneShot(shot);
  source.PlayOneShot(shot, 0.5f);
  EXPECT_FALSE(source.IsPlaying());  // one-shots are not the source's clip
  // The source volume multiplies each shot's own: 0.2 from the first and 0.4 * 0.5 * 0.5 = 0.1
  // from the second.
  EXPECT_FLOAT_EQ(mixer.RenderForTest(1)[0], 0.4f * 0.5f + 0.4f * 0.25f);

  source.SetVolume(1.0f);
  mixer.RenderForTest(2 * engine::Mixer::RAMP_FRAMES);
  // The new volume reaches shots already playing: 0.4 + 0.4 * 0.5 = 0.6.
  EXPECT_FLOAT_EQ(mixer.RenderForTest(1)[0], 0.4f + 0.2f);

  source.Pause();  // the clip and the one-shots fade out together, and back in
  // The index is the left sample of the last frame: frame number 2 * RAMP_FRAMES - 1, times two
  // for stereo.
  EXPECT_EQ(mixer.RenderForTest(2 * engine::Mixer::RAMP_FRAMES)[2 * (2 * engine::Mixer::RAMP_FRAMES - 1)],
            0.0f);
  source.UnPause();
  EXPECT_FLOAT_EQ(
      mixer.RenderForTest(2 * engine::Mixer::RAMP_FRAMES)[2 * (2 * engine::Mixer::RAMP_FRAMES - 1)], 0.6f);

  source.Stop();
  EXPECT_LT(mixer.RenderForTest(1)[0], 0.6f);  // fading out at once
  EXPECT_EQ(mixer.RenderForTest(2 * engine::Mixer::RAMP_FRAMES).back(), 0.0f);
  EXPECT_EQ(mixer.HeldVoices(), 0u);
}

TEST(AudioSource, DestroyingTheObjectStopsItsVoices) {
  GameHarness game(WithFixtures());
  auto& mixer = game.Engine().GetMixer();
  auto& object = game.Engine().CreateObject("Music");
  auto& source = game.Engine().AddComponent<AudioSource>(object);
  source.clip = Constant(0.5f, 48000);
  // A looping clip cannot end by itself, so the silence below can only come from the destruction.
  source.SetLoop(true);
  source.Play();
  source.PlayOneShot(Constant(0.25f, 48000));
  EXPECT_FLOAT_EQ(mixer.RenderForTest(1)[0], 0.75f);
  game.Engine().Destroy(object);
  game.Step();
  // As a scene change does: both fade out within a few ms, in steps no larger than the fade's.
  auto out = mixer.RenderForTest(2 * engine::Mixer::RAMP_FRAMES);
  // Starts from the level just rendered, so a jump at the very first faded frame is caught too.
  float previous = 0.75f;
  for (size_t f = 0; f < out.size(); f += 2) {
    // A straight fade of both voices falls by 0.75 / RAMP_FRAMES a frame; the small extra allows
    // for rounding.
    ASSERT_LE(previous - out[f], 0.75f / engine::Mixer::RAMP_FRAMES + 1e-5f) << f / 2;
    previous = out[f];
  }
  EXPECT_EQ(previous, 0.0f);
  EXPECT_EQ(mixer.HeldVoices(), 0u);
}

}  // namespace
