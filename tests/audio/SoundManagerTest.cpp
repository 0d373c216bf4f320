#include <gtest/gtest.h>

#include "GameHarness.h"
#include "audio/MusicSelectStatus.h"
#include "audio/SoundManager.h"
#include "core/Music.h"
#include "core/SettingsData.h"
#include "engine/Engine.h"
#include "engine/audio/Mixer.h"

namespace zolvani {
namespace {

using engine::AudioClip;
using engine::AudioSource;
using testing::GameHarness;

constexpr float SE = 0.3f;
constexpr float BGM = 0.8f;
constexpr int SETTLE = 2 * engine::Mixer::RAMP_FRAMES;  // a volume change has glided home

std::shared_ptr<AudioClip> Constant(float value, int frames = 48000) {
  return std::make_shared<AudioClip>(std::vector<float>(2 * static_cast<size_t>(frames), value));
}

std::shared_ptr<AudioClip> Ramp(int frames) {
  std::vector<float> s;
  for (int i = 0; i < frames; ++i) {
    float v = 0.5f * static_cast<float>(i + 1) / static_cast<float>(frames);
    s.insert(s.end(), {v, v});
  }
  return std::make_shared<AudioClip>(std::move(s));
}

class FakeMusicSelect : public engine::Component, public MusicSelectStatus {
 public:
  const char* TypeName() const override { return "FakeMusicSelect"; }
  MUSIC_SELECT_STATUS GetMusicSelectStatus() const override { return status; }
  MUSIC_SELECT_STATUS status = MUSIC_SELECT_STATUS::SELECTING;
};

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SettingsData::Entity().SEVolume = SE;
    SettingsData::Entity().BGMVolume = BGM;
  }

  // A "SoundManager" object with its effects source; each clip a distinct level so that a mix
  // tells which ones are sounding.
  SoundManager& MakeManager() {
    auto& object = Eng().CreateObject("SoundManager");
    object.AddComponent<AudioSource>();
    auto manager = std::make_unique<SoundManager>();
    manager->correctSE = Constant(0.01f);
    manager->musicChangeSE = Constant(0.02f);
    manager->musicDecideSE = Constant(0.04f);
    manager->vitalAmountChargeSE = Constant(0.08f);
    manager->resultParameterDisplaySE = Constant(0.1f);
    manager->resultNotClearJingle = Constant(0.2f);
    manager->resultClearJingle = Constant(0.25f);
    manager->newMusicJingle = Constant(0.3f);
    auto& ref = *manager;
    object.Attach(std::move(manager));
    ref.Awake();
    return ref;
  }

  Music& MakeMusic(const std::string& name, std::shared_ptr<AudioClip> clip) {
    auto& object = Eng().CreateObject(name);
    object.AddComponent<AudioSource>().clip = std::move(clip);
    return object.AddComponent<Music>();
  }

  engine::Engine& Eng() { return game.Engine(); }
  engine::Mixer& Mixer() { return game.Engine().GetMixer(); }
  float Level(int frames = 1) { return Mixer().RenderForTest(frames)[2 * static_cast<size_t>(frames - 1)]; }

  GameHarness game;
};

TEST_F(SoundManagerTest, EffectsPlayAtTheEffectsVolumeAndOverlap) {
  SoundManager& sm = MakeManager();
  ASSERT_EQ(sm.EffectsSource(), Eng().Find("SoundManager")->GetComponent<AudioSource>());
  EXPECT_FLOAT_EQ(sm.EffectsSource()->Volume(), SE);
  sm.CorrectSE();
  sm.VitalAmountChargeSE();
  sm.ResultParameterDisplaySE();
  sm.ResultParameterDisplaySE();
  EXPECT_FLOAT_EQ(Level(), SE * (0.01f + 0.08f + 0.1f + 0.1f));
  sm.ChangeSEVolume(1.0f);
  EXPECT_FLOAT_EQ(Level(SETTLE), 0.29f);
}

TEST_F(SoundManagerTest, AJingleLeavesTheEffectsSourceAtTheMusicVolume) {
  struct Case {
    const char* name;
    void (SoundManager::*jingle)();
    float level;
  };
  const Case cases[] = {{"ResultClearJingle", &SoundManager::ResultClearJingle, 0.25f},
                        {"ResultNotClearJingle", &SoundManager::ResultNotClearJingle, 0.2f},
                        {"NewMusicJingle", &SoundManager::NewMusicJingle, 0.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundManager& sm = MakeManager();
    (sm.*c.jingle)();
    EXPECT_FLOAT_EQ(Level(), BGM * c.level);  // the jingle starts at the music volume
    sm.EffectsSource()->Stop();               // so that the next effect is heard alone
    sm.ResultParameterDisplaySE();
    EXPECT_FLOAT_EQ(Level(SETTLE), BGM * 0.1f);  // not SE * 0.1 (once the jingle has faded out)
    sm.ChangeSEVolume(SE);
    EXPECT_FLOAT_EQ(Level(SETTLE), SE * 0.1f);
    sm.EffectsSource()->Stop();
    Eng().Destroy(sm.GetObject());
    game.Step();
    Level(SETTLE);  // what was stopped has faded out
  }
}

TEST_F(SoundManagerTest, MusicDecideCutsOffWhatTheEffectsSourcePlays) {
  SoundManager& sm = MakeManager();
  sm.ResultClearJingle();
  sm.CorrectSE();
  sm.ChangeSEVolume(SE);
  Level(SETTLE);
  sm.MusicDecideSE();
  EXPECT_FLOAT_EQ(Level(SETTLE), SE * 0.04f);  // the others faded out
  // Music is on its own source and goes on.
  Music& piece = MakeMusic("Music_0", Constant(0.5f));
  sm.PlayMusic(piece, true);
  sm.MusicDecideSE();
  EXPECT_FLOAT_EQ(Level(SETTLE), SE * 0.04f + BGM * 0.5f);
}

TEST_F(SoundManagerTest, PlayMusicStartsFromTheBeginningAtTheMusicVolumeAndLoops) {
  SoundManager& sm = MakeManager();
  auto clip = Ramp(4800);
  Music& piece = MakeMusic("Music_0", clip);
  AudioSource& source = *piece.GetObject().GetComponent<AudioSource>();
  EXPECT_EQ(sm.PlayingMusic(), nullptr);
  sm.PlayMusic(piece, true);
  EXPECT_EQ(sm.PlayingMusic(), &piece);
  EXPECT_TRUE(source.Loop());
  EXPECT_FLOAT_EQ(source.Volume(), BGM);
  Mixer().RenderForTest(3000);
  EXPECT_NEAR(source.Time(), 3000.0f / 48000, 1e-6);

  sm.PlayMusic(piece, true);  // already playing: from the top again (the old voice fades out)
  EXPECT_FLOAT_EQ(Level(SETTLE), BGM * clip->Sample(2 * (SETTLE - 1)));
  Mixer().RenderForTest(4800 - SETTLE);  // past the end: it loops
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_FLOAT_EQ(Level(), BGM * clip->Sample(0));

  // A later change of the music volume does not reach a piece already playing.
  SettingsData::Entity().BGMVolume = 0.1f;
  EXPECT_FLOAT_EQ(source.Volume(), BGM);

  // PlayMusic does not stop the piece before; StopMusic does, and playingMusic stays.
  Music& other = MakeMusic("Music_1", Constant(0.25f));
  sm.PlayMusic(other, true);
  EXPECT_TRUE(source.IsPlaying());
  sm.StopMusic(piece);
  EXPECT_FALSE(source.IsPlaying());
  sm.StopMusic(other);
  EXPECT_EQ(sm.PlayingMusic(), &other);
}

TEST_F(SoundManagerTest, PauseAndUnPauseMusicKeepThePlace) {
  SoundManager& sm = MakeManager();
  auto clip = Ramp(48000);
  Music& piece = MakeMusic("Music_0", clip);
  AudioSource& source = *piece.GetObject().GetComponent<AudioSource>();
  sm.PlayMusic(piece, true);
  Mixer().RenderForTest(9600);
  sm.PauseMusic();
  EXPECT_EQ(Level(4800), 0.0f);
  EXPECT_NEAR(source.Time(), 0.2f, 1e-6);
  sm.UnPauseMusic();
  // It fades back in from the very sample where it paused.
  EXPECT_FLOAT_EQ(Level(SETTLE), BGM * clip->Sample(2 * (9600 + SETTLE - 1)));
}

TEST_F(SoundManagerTest, PauseAndUnPauseWithNoPieceOrAGonePieceDoNothing) {
  SoundManager& sm = MakeManager();
  Music& piece = MakeMusic("Music_0", Constant(0.5f));
  piece.GetObject().GetComponent<AudioSource>()->Play();  // not through the sound manager
  sm.PauseMusic();
  EXPECT_FLOAT_EQ(Level(), 0.5f);
  sm.UnPauseMusic();

  // The piece goes with its scene while the sound manager lives on.
  sm.PlayMusic(piece, true);
  Eng().Destroy(piece.GetObject());
  game.Step();
  EXPECT_EQ(sm.PlayingMusic(), nullptr);
  sm.PauseMusic();
  sm.UnPauseMusic();
  EXPECT_EQ(Level(SETTLE), 0.0f);
}

TEST_F(SoundManagerTest, MusicChangeSoundsOnlyWhileSelecting) {
  auto& selectorObject = Eng().CreateObject("MusicSelectManager");
  auto& selector = selectorObject.AddComponent<FakeMusicSelect>();
  SoundManager& sm = MakeManager();
  sm.ChangeSEVolume(1);
  sm.MusicChangeSE();
  EXPECT_FLOAT_EQ(Level(), 0.02f);
  sm.EffectsSource()->Stop();

  selector.status = MUSIC_SELECT_STATUS::SELECTED;
  sm.MusicChangeSE();
  EXPECT_EQ(Level(SETTLE), 0.0f);
  sm.VibrationChangeSE();  // the same clip, with no condition
  EXPECT_FLOAT_EQ(Level(), 0.02f);
}

TEST_F(SoundManagerTest, MusicChangeIsSilentWithoutAMusicSelectManager) {
  SoundManager& sm = MakeManager();
  sm.MusicChangeSE();
  EXPECT_EQ(Level(), 0.0f);
}

TEST_F(SoundManagerTest, TheTemplateCarriesTheEffectsSourceAndTheEightClips) {
  engine::Object* object = Eng().Instantiate("Prefabs/SoundManager", {});
  ASSERT_TRUE(object) << Eng().LastError();
  auto* sm = object->GetComponent<SoundManager>();
  ASSERT_TRUE(sm);
  ASSERT_TRUE(sm->EffectsSource());
  EXPECT_FLOAT_EQ(sm->EffectsSource()->Volume(), SE);
  for (auto* clip : {&sm->correctSE, &sm->musicChangeSE, &sm->musicDecideSE, &sm->vitalAmountChargeSE,
                     &sm->resultParameterDisplaySE, &sm->resultNotClearJingle, &sm->resultClearJingle,
                     &sm->newMusicJingle}) {
    ASSERT_TRUE(*clip);
    EXPECT_FALSE((*clip)->IsStream());
    EXPECT_GT((*clip)->Frames(), 0);
  }
}

TEST_F(SoundManagerTest, BadPropertiesAreRefusedByName) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"type": "SoundManager", "correctSE": 3})", "correctSE"},
      {R"({"type": "SoundManager", "corectSE": "audio/correct.ogg"})", "corectSE"},
  };
  for (auto& [json, part] : cases) {
    try {
      SoundManager::FromJson(nlohmann::json::parse(json));
      ADD_FAILURE() << json;
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
    }
  }
  auto empty = SoundManager::FromJson(nlohmann::json::parse(R"({"type": "SoundManager"})"));
  ASSERT_TRUE(empty);
  empty->CorrectSE();  // unset clips and no effects source: nothing plays, nothing breaks
  empty->ResultClearJingle();
  empty->MusicDecideSE();
}

TEST_F(SoundManagerTest, AMissingOrBrokenClipPlaysNothingWithOneLogLine) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"type": "SoundManager", "correctSE": "audio/nothing.ogg"})", "audio/nothing.ogg"},
      {R"({"type": "SoundManager", "correctSE": "../../etc/passwd"})", "correctSE"},
  };
  for (auto& [json, part] : cases) {
    game.Device().errors.clear();
    std::unique_ptr<SoundManager> sm;
    EXPECT_NO_THROW(sm = SoundManager::FromJson(nlohmann::json::parse(json))) << json;
    ASSERT_TRUE(sm);
    EXPECT_FALSE(sm->correctSE);
    ASSERT_EQ(game.Device().errors.size(), 1u) << json;
    EXPECT_NE(game.Device().errors[0].find(part), std::string::npos) << game.Device().errors[0];
    sm->CorrectSE();
  }
}

}  // namespace
}  // namespace zolvani
