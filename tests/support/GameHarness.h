#pragma once
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "platform/HeadlessDevice.h"

namespace zolvani::testing {

// Noon, local time, on the given day: a "today" for tests that set the calendar's clock.
inline std::time_t LocalNoon(int year, int month, int day) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 12;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

// A temporary folder, removed with everything in it when this goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path; }

 private:
  std::string path;
};

// The game, headless, on a temporary data folder: load a scene, step frames, press buttons by name,
// read labels and the preferences store. The store is a real SQLite file in that folder.
class GameHarness {
 public:
  struct Options {
    std::string language = "ja";  // the system language the device reports
    uint64_t seed = 1;
    bool registerGame = true;             // register the game's components and handlers
    std::vector<std::string> extraRoots;  // searched before the game's assets (fixtures)
  };
  GameHarness();
  explicit GameHarness(Options options);
  ~GameHarness();

  engine::Engine& Engine() { return *engine; }
  platform::HeadlessDevice& Device() { return *device; }
  const std::string& DataDir() const { return data.Path(); }
  engine::PlayerPrefs& Prefs() { return engine->Prefs(); }
  // Closes and opens the store again, as the next run of the game would.
  void ReopenPrefs();

  // Loads a scene at once; its Start calls run in the next Step.
  bool LoadScene(const std::string& name);
  std::string SceneName() const { return engine->ActiveSceneName(); }
  void Step(int frames = 1, float dt = 1.0f / 60.0f);
  // Steps whole frames until at least `seconds` have passed.
  void StepSeconds(float seconds, float dt = 1.0f / 60.0f);

  engine::Object* Find(const std::string& name) const { return engine->Find(name); }
  bool IsShown(const std::string& name) const;
  std::string Label(const std::string& name) const;  // its Text, or the Text of a child "Text"
  engine::Vec3 Scale(const std::string& name) const;
  engine::Vec3 WorldPosition(const std::string& name) const;
  float Fill(const std::string& name) const;

  // Presses the named button as a tap at its centre would (goes to the topmost button there); false
  // if the object is missing or hidden. The press is handled in the next Step, which Tap runs.
  bool Tap(const std::string& name);
  // Calls the named button's handlers directly (ignores what lies over it); false if missing.
  bool Click(const std::string& name);
  void Key(const std::string& key, bool shift = false);
  // Drags the named slider to a value (0..1).
  bool Slide(const std::string& name, float value);
  void AppPause(bool paused);

 private:
  TempDir data;
  platform::HeadlessDevice* device = nullptr;
  std::unique_ptr<engine::Engine> engine;
};

}  // namespace zolvani::testing
