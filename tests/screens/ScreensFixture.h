#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "GameHarness.h"
#include "audio/SoundManager.h"
#include "core/Music.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"

namespace zolvani::testing {

// The game's front screens on a fresh store, with a folder of our own searched before the game's
// assets (stand-in scenes, damaged files).
class Screens {
 public:
  static constexpr float DT = 1.0f / 60.0f;

  explicit Screens(GameHarness::Options options = {}) {
    options.extraRoots.insert(options.extraRoots.begin(), roots.Path());
    harness = std::make_unique<GameHarness>(options);
  }

  GameHarness& H() { return *harness; }
  engine::Engine& Eng() { return harness->Engine(); }

  void Write(const std::string& relative, const std::string& text) {
    std::filesystem::path p = std::filesystem::path(roots.Path()) / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  // An empty scene under that name, as a screen built elsewhere would be.
  void StandIn(const std::string& scene) {
    Write("scenes/" + scene + ".json", R"({ "name": ")" + scene + R"(", "objects": [] })");
  }

  // Loads a scene and runs its first frame (its Start calls).
  bool Open(const std::string& scene) {
    if (!harness->LoadScene(scene)) return false;
    harness->Step(1, DT);
    return true;
  }
  // Steps until the scene is `scene` (at most `limit` seconds); whether it got there.
  bool StepUntilScene(const std::string& scene, float limit = 5) {
    for (int i = 0; i < static_cast<int>(limit / DT) && harness->SceneName() != scene; ++i)
      harness->Step(1, DT);
    return harness->SceneName() == scene;
  }

  // The sound manager a lookup by name finds (the scene's own before the one kept alive).
  SoundManager* Sound() {
    engine::Object* o = harness->Find(SoundManager::OBJECT_NAME);
    return o ? o->GetComponent<SoundManager>() : nullptr;
  }
  // How often the sound managers alive have played the clip `clip` of theirs.
  int Played(std::shared_ptr<engine::AudioClip> SoundManager::*clip) {
    int n = 0;
    auto count = [&](engine::Object& o) {
      if (o.Destroyed()) return;
      if (auto* sm = o.GetComponent<SoundManager>(); sm && sm->EffectsSource())
        n += sm->EffectsSource()->OneShotCount(sm->*clip);
    };
    Eng().ActiveScene().Visit(count);
    Eng().PersistentObjects().Visit(count);
    return n;
  }
  int CountNamed(const std::string& name) {
    int n = 0;
    auto count = [&](engine::Object& o) { n += !o.Destroyed() && o.Name() == name; };
    Eng().ActiveScene().Visit(count);
    Eng().PersistentObjects().Visit(count);
    return n;
  }
  engine::AudioSource* SourceOf(const std::string& name) {
    engine::Object* o = harness->Find(name);
    return o ? o->GetComponent<engine::AudioSource>() : nullptr;
  }
  // Lets the sound play on for a while, as the device would.
  void Listen(double seconds) { Eng().GetMixer().Advance(seconds); }

 private:
  TempDir roots;
  std::unique_ptr<GameHarness> harness;
};

}  // namespace zolvani::testing
