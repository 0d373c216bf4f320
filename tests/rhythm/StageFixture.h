#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "GameHarness.h"
#include "core/SettingsData.h"
#include "rhythm/GameManager.h"
#include "core/Music.h"

namespace zolvani::testing {

// A rhythm stage on a chart of our own: piece 0 gets the given chart text, the rest of the game's
// assets stay as they are.
class Stage {
 public:
  static constexpr float DT = 1.0f / 60.0f;

  explicit Stage(const std::string& chart, GameHarness::Options options = {}) {
    Write(
        "Music/Music_0.json",
        R"({ "name": "Music_0", "components": [ { "type": "Music", "musicNo": "0", "musicName": "Test piece",
               "musicDetail": "", "difficulty": 1 } ] })");
    Write("JustPoint/Music_0.txt", chart);
    // Until the game ships its sound manager template, stand in an empty one.
    if (!std::filesystem::exists(std::string(ZOLVANI_ASSETS_DIR) + "/Prefabs/SoundManager.json"))
      Write("Prefabs/SoundManager.json", R"({ "name": "SoundManager" })");
    options.extraRoots.insert(options.extraRoots.begin(), roots.Path());
    harness = std::make_unique<GameHarness>(options);
    auto& settings = SettingsData::Entity();
    settings.selectedMusicNo = 0;
    settings.selectedQuizType = 1;
    settings.interstitialPoint = 0;
  }

  GameHarness& H() { return *harness; }
  bool Load() { return harness->LoadScene(GameManager::SCENE_NAME); }
  GameManager& Gm() {
    auto* o = harness->Find("GameManager");
    return *o->GetComponent<GameManager>();
  }
  Music& Piece() { return *Gm().GetMusic(); }
  bool Playing() { return Gm().GetGameStatus() == AbstractGameManager::GAME_STATUS::PLAY; }

  // Steps until play has started (at most `limit` seconds).
  void StepUntilPlay(float limit = 10) {
    for (int i = 0; i < static_cast<int>(limit / DT) && !Playing(); ++i) harness->Step(1, DT);
  }
  // Steps until the play clock is as close to t as a frame allows (a press in the next frame is
  // judged at that clock).
  void StepToClock(float t) {
    while (Gm().collapseTime + DT * 0.5f < t) harness->Step(1, DT);
  }
  std::string OptionName(bool right) {
    const auto& quiz = Gm().quizList.at(Gm().scoreValue);
    for (const char* name : {"OptionLeft", "OptionRight"})
      if ((harness->Label(name) == quiz.answer) == right) return name;
    return "";
  }
  // Taps the button with the right (or a wrong) answer; judged in the frame the tap runs.
  void Press(bool right) { harness->Tap(OptionName(right)); }

  // A file under the fixture's own asset folder (searched before the game's).
  void Write(const std::string& relative, const std::string& text) {
    std::filesystem::path p = std::filesystem::path(roots.Path()) / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }

 private:
  TempDir roots;
  std::unique_ptr<GameHarness> harness;
};

}  // namespace zolvani::testing
