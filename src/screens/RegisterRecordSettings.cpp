/*
 * Fills the registry with component factories and with button handlers, both looked up by text
 * names. The Make functions build a component, overwrite its defaults with values from the scene's
 * JSON and throw std::runtime_error for a value they cannot accept. They read through four small
 * helpers that share one rule: an absent key keeps the fallback, while a key of the wrong kind
 * throws. RegisterRecordSettings ties it together, passing a Make function where properties are
 * checked and the bare type elsewhere.
 */
#include "screens/RegisterRecordSettings.h"

#include <stdexcept>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Registry.h"
#include "screens/CameraStableAspect.h"
#include "screens/DailyBarChart.h"
#include "screens/IceKunController.h"
#include "screens/MainCameraController.h"
#include "screens/PenguinController.h"
#include "screens/PractiseListManager.h"
#include "screens/RecordManager.h"
#include "screens/RectScalerWithViewport.h"
#include "screens/ScrollObject.h"
#include "screens/SettingsManager.h"
#include "screens/StarKunController.h"
#include "screens/StudyListManager.h"

namespace zolvani {

namespace {

using nlohmann::json;

// Works on any JSON value: find on something that is not an object gives end(), so null props keep
// every default. A key that is present but null is not absent and throws. Both 5 and 5.5 pass, as
// is_number covers integers too.
float Number(const json& props, const char* name, float fallback) {
  auto it = props.find(name);
  if (it == props.end()) return fallback;
  if (!it->is_number()) throw std::runtime_error(std::string("\"") + name + "\" must be a number");
  return it->get<float>();
}

int Whole(const json& props, const char* name, int fallback) {
  auto it = props.find(name);
  if (it == props.end()) return fallback;
  // Decided by how the number was parsed, not by its value: 720 passes, but 720.0 is stored as a
  // float and is refused.
  if (!it->is_number_integer())
    throw std::runtime_error(std::string("\"") + name + "\" must be a whole number");
  return it->get<int>();
}

engine::Vec2 Pair(const json& props, const char* name, engine::Vec2 fallback) {
  auto it = props.find(name);
  if (it == props.end()) return fallback;
  // The order matters: the array and size tests come first because indexing a const JSON array
  // past its end is undefined. [9] and [9, "16"] both throw.
  if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
    throw std::runtime_error(std::string("\"") + name + "\" must be two numbers [x, y]");
  return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

// An empty text counts as given and is returned in place of the fallback.
std::string Word(const json& props, const char* name, const std::string& fallback) {
  auto it = props.find(name);
  if (it == props.end()) return fallback;
  if (!it->is_string()) throw std::runtime_error(std::string("\"") + name + "\" must be a text");
  return it->get<std::string>();
}

std::unique_ptr<engine::Component> MakeCamera(const json& props) {
  auto camera = std::make_unique<engine::Camera>();
  // The component's own initial value serves as the fallback, so a default is changed in its class
  // and not here. The other Make functions do the same.
  camera->orthographicSize = Number(props, "orthographicSize", camera->orthographicSize);
  // The negated comparison refuses NaN along with zero and negative sizes; a plain "<= 0" would
  // let NaN through.
  if (!(camera->orthographicSize > 0)) throw std::runtime_error("\"orthographicSize\" must be above 0");
  return camera;
}

std::unique_ptr<engine::Component> MakeMainCameraController(const json& props) {
  auto c = std::make_unique<MainCameraController>();
  c->maxWidth = Number(props, "maxWidth", c->maxWidth);
  c->maxHeight = Number(props, "maxHeight", c->maxHeight);
  c->maxAspect = Pair(props, "maxAspect", c->maxAspect);
  c->minAspect = Pair(props, "minAspect", c->minAspect);
  if (!(c->maxWidth > 0) || !(c->maxHeight > 0))
    throw std::runtime_error("the largest resolution must be above 0");
  // Both numbers of both aspects must pass: [9, 0] is refused just as [-9, 16] is.
  for (engine::Vec2 a : {c->maxAspect, c->minAspect})
    if (!(a.x > 0) || !(a.y > 0)) throw std::runtime_error("an aspect must be two numbers above 0");
  return c;
}

std::unique_ptr<engine::Component> MakeCameraStableAspect(const json& props) {
  auto c = std::make_unique<CameraStableAspect>();
  c->width = Whole(props, "width", c->width);
  c->height = Whole(props, "height", c->height);
  c->pixelPerUnit = Number(props, "pixelPerUnit", c->pixelPerUnit);
  // width and height are integers, so a plain comparison is enough; pixelPerUnit is a float and
  // gets the negated form.
  if (c->width <= 0 || c->height <= 0 || !(c->pixelPerUnit > 0))
    throw std::runtime_error("width, height and pixelPerUnit must be above 0");
  return c;
}

std::unique_ptr<engine::Component> MakeRectScaler(const json& props) {
  auto c = std::make_unique<RectScalerWithViewport>();
  // No range is checked here because ScaleFor copes with odd values: it clamps the weight, so 1.5
  // acts as 1, and it declines to fit when either reference side is 0.
  c->referenceResolution = Pair(props, "referenceResolution", c->referenceResolution);
  c->matchWidthOrHeight = Number(props, "matchWidthOrHeight", c->matchWidthOrHeight);
  return c;
}

std::unique_ptr<engine::Component> MakeRecordManager(const json& props) {
  auto m = std::make_unique<RecordManager>();
  // The name is stored before the lookup, so the default is checked as well as a name from the
  // scene. Without a running engine there are no resources to ask, and the name goes unchecked.
  m->dailyElementTemplate = Word(props, "dailyElementTemplate", m->dailyElementTemplate);
  // Without its row template the screen could show no day: refuse the scene instead.
  if (engine::Engine::Exists() && !engine::Engine::Get().GetResources().FindTemplate(m->dailyElementTemplate))
    throw std::runtime_error("daily row template \"" + m->dailyElementTemplate + "\" not found");
  return m;
}

std::unique_ptr<engine::Component> MakeDailyBarChart(const json& props) {
  auto c = std::make_unique<DailyBarChart>();
  // The scene's key is "list", although the field is called listName.
  c->listName = Word(props, "list", c->listName);
  return c;
}

// A figure's tap goes to the figure that was tapped, not to the first of its kind in the scene.
template <class T>
void RegisterFigure(engine::Registry& registry, const std::string& type) {
  registry.RegisterComponent<T>(type);
  // T needs an Onclick that can be called without arguments. The static_cast is unchecked, so this
  // relies on the registry passing a component of type T as first; it is used when there is no
  // self or self carries no T.
  registry.RegisterHandler(type + ".Onclick", [](engine::Component& first, const engine::HandlerArgs& args) {
    T* own = args.self ? args.self->GetComponent<T>() : nullptr;
    (own ? *own : static_cast<T&>(first)).Onclick();
  });
}

}  // namespace

// RegisterScreens lists these same names, apart from "Camera", without the Make functions. A
// handler added here for one of these screens is not known there until it is added to that list
// too.
void RegisterRecordSettings(engine::Registry& registry) {
  registry.RegisterComponent("Camera", MakeCamera);
  registry.RegisterComponent("MainCameraController", MakeMainCameraController);
  registry.RegisterComponent("CameraStableAspect", MakeCameraStableAspect);
  registry.RegisterComponent("RectScalerWithViewport", MakeRectScaler);
  // Takes its speed and its end positions from SettingsData, so there is no scene property to
  // check.
  registry.RegisterComponent<ScrollObject>("ScrollObject");
  RegisterFigure<IceKunController>(registry, "IceKunController");
  RegisterFigure<PenguinController>(registry, "PenguinController");
  RegisterFigure<StarKunController>(registry, "StarKunController");

  registry.RegisterComponent("RecordManager", MakeRecordManager);
  registry.RegisterComponent("DailyBarChart", MakeDailyBarChart);
  // The text is what a scene must match. Renaming the method breaks the build here, but a misspelt
  // text still compiles.
  registry.RegisterHandler("RecordManager.OnTitleButton", &RecordManager::OnTitleButton);
  registry.RegisterComponent<PractiseListManager>("PractiseListManager");
  registry.RegisterHandler("PractiseListManager.OnPractiseListButton",
                           &PractiseListManager::OnPractiseListButton);
  registry.RegisterHandler("RecordManager.OnPreviousDay", &RecordManager::OnPreviousDay);
  registry.RegisterHandler("RecordManager.OnNextDay", &RecordManager::OnNextDay);
  registry.RegisterHandler("RecordManager.OnStudyList", &RecordManager::OnStudyList);
  registry.RegisterHandler("RecordManager.OnSaveReport", &RecordManager::OnSaveReport);
  registry.RegisterHandler("RecordManager.OnReportClose", &RecordManager::OnReportClose);
  registry.RegisterComponent<StudyListManager>("StudyListManager");
  registry.RegisterHandler("StudyListManager.OnPreviousPage", &StudyListManager::OnPreviousPage);
  registry.RegisterHandler("StudyListManager.OnNextPage", &StudyListManager::OnNextPage);
  registry.RegisterHandler("StudyListManager.OnBack", &StudyListManager::OnBack);

  registry.RegisterComponent<SettingsManager>("SettingsManager");
  // The volume handlers take no value: each reads its own slider when called.
  registry.RegisterHandler("SettingsManager.ChangeBGMVolume", &SettingsManager::ChangeBGMVolume);
  registry.RegisterHandler("SettingsManager.ChangeSEVolume", &SettingsManager::ChangeSEVolume);
  registry.RegisterHandler("SettingsManager.OnVibration", &SettingsManager::OnVibration);
  registry.RegisterHandler("SettingsManager.OnLanguageButton", &SettingsManager::OnLanguageButton);
  registry.RegisterHandler("SettingsManager.OnShare", &SettingsManager::OnShare);
  registry.RegisterHandler("SettingsManager.OnOtherApp", &SettingsManager::OnOtherApp);
  registry.RegisterHandler("SettingsManager.OnPrivacyPolicy", &SettingsManager::OnPrivacyPolicy);
  registry.RegisterHandler("SettingsManager.OnTitle", &SettingsManager::OnTitle);
  registry.RegisterHandler("SettingsManager.OnTiming", &SettingsManager::OnTiming);
  // Opening and closing are separate handlers. The credits panel covers the screen while open, so
  // its close button needs the second one to work.
  registry.RegisterHandler("SettingsManager.OnCreditButton", &SettingsManager::OnCreditButton);
  registry.RegisterHandler("SettingsManager.OnCreditCloseButton", &SettingsManager::OnCreditCloseButton);
}

}  // namespace zolvani
