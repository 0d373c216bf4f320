#include "GameHarness.h"

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "app/RegisterGameTypes.h"
#include "core/SettingsData.h"
#include "text/LocalizeManager.h"

namespace zolvani::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zolvani-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(Options options) {
  auto dev = std::make_unique<platform::HeadlessDevice>(data.Path(), options.language);
  device = dev.get();
  engine = std::make_unique<engine::Engine>(std::move(dev));
  for (auto& root : options.extraRoots) engine->GetResources().AddRoot(root);
  engine->GetResources().AddRoot(ZOLVANI_ASSETS_DIR);
  engine->GetResources().AddRoot(ZOLVANI_GENERATED_ASSETS);
  engine->GetRandom().Seed(options.seed);
  engine->OpenPrefs(data.Path() + "/prefs.sqlite3");
  SettingsData::ResetForTests();
  if (options.registerGame) RegisterGameTypes(engine->GetRegistry());
  // Entry labels show the game's catalogue, as in the game; a test may install its own source.
  engine->SetTextSource([](const std::string& stem) { return LocalizeManager::GetText(stem); });
}

GameHarness::~GameHarness() {
  engine.reset();
  SettingsData::ResetForTests();
}

void GameHarness::ReopenPrefs() {
  engine->OpenPrefs(data.Path() + "/prefs.sqlite3");
}

bool GameHarness::LoadScene(const std::string& name) {
  return engine->LoadSceneNow(name);
}

void GameHarness::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) engine->Frame(dt);
}

void GameHarness::StepSeconds(float seconds, float dt) {
  int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
  Step(frames, dt);
}

bool GameHarness::IsShown(const std::string& name) const {
  auto* o = Find(name);
  return o && o->ActiveInHierarchy();
}

std::string GameHarness::Label(const std::string& name) const {
  auto* o = Find(name);
  if (!o) return "<missing " + name + ">";
  if (auto* t = o->GetComponent<engine::Text>()) return t->text;
  if (auto* child = o->FindChild("Text"))
    if (auto* t = child->GetComponent<engine::Text>()) return t->text;
  return "<no text on " + name + ">";
}

engine::Vec3 GameHarness::Scale(const std::string& name) const {
  auto* o = Find(name);
  return o ? o->LocalScale() : engine::Vec3{-1, -1, -1};
}

engine::Vec3 GameHarness::WorldPosition(const std::string& name) const {
  auto* o = Find(name);
  return o ? o->WorldPosition() : engine::Vec3{};
}

float GameHarness::Fill(const std::string& name) const {
  auto* o = Find(name);
  auto* img = o ? o->GetComponent<engine::Image>() : nullptr;
  return img ? img->FillAmount() : -1;
}

bool GameHarness::Tap(const std::string& name) {
  auto* o = Find(name);
  if (!o || !o->ActiveInHierarchy()) return false;
  engine::Rect r = o->ScreenRect();
  engine::InputEvent down{engine::InputEvent::Type::POINTER_DOWN, {r.cx, r.cy}};
  engine::InputEvent up{engine::InputEvent::Type::POINTER_UP, {r.cx, r.cy}};
  engine->PushInput(down);
  engine->PushInput(up);
  Step(1);
  return true;
}

bool GameHarness::Click(const std::string& name) {
  auto* o = Find(name);
  auto* b = o ? o->GetComponent<engine::Button>() : nullptr;
  if (!b) return false;
  b->Click();
  return true;
}

void GameHarness::Key(const std::string& key, bool shift) {
  engine::InputEvent e{engine::InputEvent::Type::KEY_DOWN};
  e.key = key;
  e.shift = shift;
  engine->PushInput(e);
  Step(1);
}

bool GameHarness::Slide(const std::string& name, float value) {
  auto* o = Find(name);
  if (!o || !o->ActiveInHierarchy()) return false;
  auto* slider = o->GetComponent<engine::Slider>();
  if (!slider) return false;
  // Where the knob is drawn at that value, as a player would aim.
  engine::Rect r = o->ScreenRect();
  const engine::Slider::Track t = engine::Slider::TrackIn(r.Left(), r.w, r.h);
  engine::Vec2 p{t.left + t.width * value, r.cy};
  engine->PushInput({engine::InputEvent::Type::POINTER_DOWN, p});
  engine->PushInput({engine::InputEvent::Type::POINTER_UP, p});
  Step(1);
  return true;
}

void GameHarness::AppPause(bool paused) {
  engine->PushInput({paused ? engine::InputEvent::Type::APP_PAUSE : engine::InputEvent::Type::APP_RESUME});
  Step(1);
}

}  // namespace zolvani::testing
