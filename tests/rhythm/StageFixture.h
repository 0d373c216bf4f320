#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "GameHarness.h"
#include "core/SettingsData.h"
#include "engine/Widgets.h"
#include "play/TargetPoint.h"
#include "quiz/QuizMakerChemicalQuiz.h"
#include "rhythm/GameManager.h"

namespace zolvani::testing {

// Whether the object is `ancestor` or lies under it.
inline bool Inside(const engine::Object* o, const std::string& ancestor) {
  for (; o; o = o->Parent())
    if (o->Name() == ancestor) return true;
  return false;
}

// What a stage is played on besides its chart.
struct StageSetup {
  int music = 0;
  float initTime = -1;  // below 0: the scene's own
};

// A rhythm stage on a chart of our own, played as a player plays it: through its buttons and keys,
// with the frame clock, reading what is on screen and what is stored. The selected piece gets the
// given chart text; the rest of the game's assets stay as they are.
class Stage {
 public:
  static constexpr float DT = 1.0f / 60.0f;
  using Status = AbstractGameManager::GAME_STATUS;

  explicit Stage(const std::string& chart, GameHarness::Options options = {}, StageSetup setup = {}) {
    const std::string n = std::to_string(setup.music);
    Write("Music/Music_" + n + ".json",
          R"({ "name": "Music_)" + n + R"(", "components": [ { "type": "Music", "musicNo": ")" + n +
              R"(", "musicName": "Test piece", "musicDetail": "", "difficulty": 1 } ] })");
    Write("JustPoint/Music_" + n + ".txt", chart);
    if (setup.initTime >= 0) {
      auto scene = nlohmann::json::parse(
          std::ifstream(std::string(ZOLVANI_ASSETS_DIR) + "/scenes/" + GameManager::SCENE_NAME + ".json"));
      for (auto& object : scene["objects"])
        if (object.value("name", "") == "GameManager") object["components"][0]["initTime"] = setup.initTime;
      Write(std::string("scenes/") + GameManager::SCENE_NAME + ".json", scene.dump());
    }
    options.extraRoots.insert(options.extraRoots.begin(), roots.Path());
    harness = std::make_unique<GameHarness>(options);
    auto& settings = SettingsData::Entity();
    settings.selectedMusicNo = setup.music;
    settings.selectedQuizType = 1;
    settings.interstitialPoint = 0;
  }

  GameHarness& H() { return *harness; }
  bool Load() {
    clock = 0;
    return harness->LoadScene(GameManager::SCENE_NAME);
  }
  GameManager* Manager() {
    engine::Object* o = harness->Find("GameManager");
    return o ? o->GetComponent<GameManager>() : nullptr;
  }
  GameManager& Gm() { return *Manager(); }
  Status State() {
    GameManager* gm = Manager();
    return gm ? gm->GetGameStatus() : Status::INIT;
  }
  bool Playing() { return State() == Status::PLAY; }

  // Frames of play, keeping count of the play clock as the stage's own: it runs in every frame that
  // ends in play, and in the one in which play ends.
  void Step(int frames = 1, float dt = DT) {
    for (int i = 0; i < frames; ++i) Track([&] { harness->Step(1, dt); });
  }
  void StepSeconds(float seconds, float dt = DT) {
    Step(static_cast<int>(std::ceil(seconds / dt - 1e-4f)), dt);
  }
  bool Tap(const std::string& name) {
    bool shown = false;
    Track([&] { shown = harness->Tap(name); });
    return shown;
  }
  void Key(const std::string& key) {
    Track([&] { harness->Key(key); });
  }
  void AppPause(bool paused) {
    Track([&] { harness->AppPause(paused); });
  }
  float Clock() const { return clock; }

  // Steps until play has started (at most `limit` seconds).
  void StepUntilPlay(float limit = 10) {
    for (int i = 0; i < static_cast<int>(limit / DT) && !Playing(); ++i) Step();
  }
  // Steps until the play clock is as close to t as a frame allows (a press in the next frame is
  // judged at that clock).
  void StepToClock(float t) {
    while (clock + DT * 0.5f < t && State() != Status::RESULT) Step();
  }

  // The answer on show that the question bank gives for the question on show.
  std::string RightAnswer() {
    QuizMakerChemicalQuiz bank(SettingsData::Entity().selectedQuizType);
    const std::string shown = harness->Label("Question");
    for (const char* name : {"OptionLeft", "OptionRight"})
      for (const auto& entry : bank.List())
        if (entry.sentence == shown && entry.answer == harness->Label(name)) return entry.answer;
    return "";
  }
  std::string OptionName(bool right) {
    const std::string answer = RightAnswer();
    for (const char* name : {"OptionLeft", "OptionRight"})
      if ((harness->Label(name) == answer) == right) return name;
    return "";
  }
  // Taps the button with the right (or a wrong) answer; judged in the frame the tap runs.
  void Press(bool right) { Tap(OptionName(right)); }

  // The gauge as its overlay shows it: the overlay covers the part not yet earned of 50.
  float Vital() { return GameManager::VITAL_FULL * (1 - harness->Fill("NonVitalGage")); }
  // The ice creams on the lane still to be eaten or missed.
  int LiveTargets() {
    int live = 0;
    for (const auto& child : harness->Find("TargetPointRow")->Children())
      if (auto* point = child->Destroyed() ? nullptr : child->GetComponent<TargetPoint>())
        live += point->Collapsed() ? 0 : 1;
    return live;
  }
  // The ice cream of beat `index`, wherever it is drawn, or nullptr once it is gone.
  engine::Object* Target(int index) {
    engine::Object* found = nullptr;
    harness->Engine().VisitDrawable([&](engine::Object& o) {
      auto* point = o.Destroyed() ? nullptr : o.GetComponent<TargetPoint>();
      if (point && point->Index() == index) found = &o;
    });
    return found;
  }

  // A file under the fixture's own asset folder (searched before the game's).
  void Write(const std::string& relative, const std::string& text) {
    std::filesystem::path p = std::filesystem::path(roots.Path()) / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }

 private:
  template <class F>
  void Track(F&& frame) {
    const Status before = State();
    const GameManager* stage = Manager();
    frame();
    const Status after = State();
    if (Manager() != stage || after == Status::INIT) clock = 0;  // a new stage (started again)
    if (after == Status::PLAY || (after == Status::RESULT && before == Status::PLAY))
      clock += harness->Engine().DeltaTime();
  }

  TempDir roots;
  std::unique_ptr<GameHarness> harness;
  float clock = 0;
};

}  // namespace zolvani::testing
