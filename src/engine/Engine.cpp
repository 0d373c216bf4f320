#include "engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <filesystem>
#include <stdexcept>

#include "engine/Camera.h"
#include "engine/SceneContract.h"
#include "engine/SceneLoader.h"
#include "engine/Widgets.h"
#include "engine/audio/Mixer.h"

namespace engine {

namespace {
// Set by the constructor and cleared at the end of the destructor; Get and Exists read it.
Engine* current = nullptr;

// A snapshot of objects, so that phases may create, destroy or move objects while they run.
std::vector<std::shared_ptr<Object>> Snapshot(std::initializer_list<const Scene*> scenes) {
  // The shared pointers keep each object alive through the pass, but an earlier call may have
  // marked one destroyed, so a pass that must skip those tests the flag itself.
  std::vector<std::shared_ptr<Object>> out;
  for (const Scene* s : scenes) s->Visit([&](Object& o) { out.push_back(o.shared_from_this()); });
  return out;
}

// Needs are looked up in what is being built (a template's own objects), then in the scenes given,
// in order.
class SearchOrder : public ContractScope {
 public:
  SearchOrder(const Engine& engine, Object* root, std::initializer_list<const Scene*> scenes)
      : engine(engine), root(root), scenes(scenes) {}
  Object* Find(std::string_view name) const override {
    // The template's own objects come first, so a need is met by its own child even when the scene
    // holds another object of the same name.
    if (root && !root->Destroyed()) {
      if (root->Name() == name) return root;
      if (Object* o = root->FindDescendant(name); o && !o->Destroyed()) return o;
    }
    for (const Scene* s : scenes)
      if (Object* o = s->Find(name)) return o;
    return nullptr;
  }
  std::vector<Object*> FindWithTag(std::string_view tag) const override {
    std::vector<Object*> out;
    for (size_t i = 0; i < scenes.size(); ++i) {
      if (std::find(scenes.begin(), scenes.begin() + static_cast<long>(i), scenes[i]) !=
          scenes.begin() + static_cast<long>(i))
        continue;  // a template built into the survivors names them twice
      auto more = scenes[i]->FindWithTag(tag);
      out.insert(out.end(), more.begin(), more.end());
    }
    return out;
  }
  void BindEntry(Text& label, const std::string& stem) const override {
    label.entry = stem;
    label.text = engine.TextFor(stem);
  }

 private:
  const Engine& engine;
  Object* root;
  std::vector<const Scene*> scenes;
};
}  // namespace

Engine::Engine(std::unique_ptr<Device> d)
    : device(std::move(d)), scene(std::make_unique<Scene>("")), persistent(std::make_unique<Scene>("")) {
  // Thrown before current is touched: the destructor does not run for an engine whose constructor
  // threw, so the first engine stays current.
  if (current) throw std::logic_error("only one engine may exist at a time");
  current = this;
  tweens.SetRandom(&random);
  tweens.SetGeneration(sceneGeneration);
  // The engine's own components; the game registers its own beside them (app/RegisterGameTypes).
  registry.RegisterComponent<Camera>("Camera");
}

Engine::~Engine() {
  // Components may still reach the engine from OnDestroy.
  for (Scene* s : {scene.get(), persistent.get()}) {
    auto all = Snapshot({s});
    // The whole scene is marked before the first OnDestroy, so a component that looks at another
    // object sees it ending, whatever the order of the calls.
    for (auto& o : all) o->destroyed = true;
    for (auto& o : all)
      for (auto& c : o->components) c->OnDestroy();
  }
  // Routines and tweens end while the objects still exist. current is cleared last, so Get still
  // works while the scenes are being torn down.
  routines.clear();
  tweens.KillAll();
  scene.reset();
  persistent.reset();
  mixer.reset();
  current = nullptr;
}

Engine& Engine::Get() {
  if (!current) throw std::logic_error("no engine");
  return *current;
}

bool Engine::Exists() {
  return current != nullptr;
}

PlayerPrefs& Engine::Prefs() {
  // Created on first use when OpenPrefs has not been called. OpenPrefs replaces the store, so a
  // reference from here must not be kept across it.
  if (!prefs)
    prefs = std::make_unique<PlayerPrefs>("", [this](const std::string& m) { device->LogError(m); });
  return *prefs;
}

void Engine::OpenPrefs(const std::string& path) {
  // The old store is gone before the new one is opened, so two never work on the same file at
  // once.
  prefs.reset();
  prefs = std::make_unique<PlayerPrefs>(path, [this](const std::string& m) { device->LogError(m); });
}

Mixer& Engine::GetMixer() {
  // A mixer given to SetMixer earlier is used as it is; after SetMixer(nullptr) the next call here
  // makes a default one.
  if (!mixer) mixer = std::make_unique<Mixer>();
  return *mixer;
}

void Engine::SetMixer(std::unique_ptr<Mixer> m) {
  mixer = std::move(m);
}

void Engine::Delay(float seconds, std::function<void()> call, Object* owner) {
  // Due times run on unscaled time, so slowing or stopping the game's time does not hold a call
  // back: 0.5 seconds asked at 10.0 is due at 10.5. hasOwner is stored apart from the handle to
  // tell a call that never had an owner from one whose owner is gone.
  delayed.push_back({unscaledTime + seconds, std::move(call), owner ? owner->GetHandle() : Handle(),
                     owner != nullptr, sceneGeneration});
}

void Engine::StartRoutine(Object& owner, Routine routine) {
  if (routine.Done()) return;
  auto h = routine.Get();
  // The frame number marks the routine as already run in this frame. Started in an Update of frame
  // 7 and waiting for the next frame, it is passed over by frame 7's routine phase and resumed in
  // frame 8. The handle h was taken before the move and does not depend on the entry, which
  // matters if the first stretch starts another routine and the list grows.
  routines.push_back({std::move(routine), owner.GetHandle(), frameCount});
  h.resume();  // runs up to its first wait, as the caller expects
}

void Engine::RunRoutines(Routine::Wait phase) {
  // Index loop: a routine may start another.
  for (size_t i = 0; i < routines.size(); ++i) {
    auto& r = routines[i];
    if (r.routine.Done() || !r.owner) continue;
    auto h = r.routine.Get();
    auto& p = h.promise();
    bool ready = false;
    // Frame calls this twice: routines waiting for the end of the frame go on after drawing, the
    // other two kinds before the tweens.
    if (phase == Routine::Wait::END_OF_FRAME) {
      ready = p.wait == Routine::Wait::END_OF_FRAME;
    } else if (p.wait == Routine::Wait::NEXT_FRAME) {
      ready = r.lastRun != frameCount;
    } else if (p.wait == Routine::Wait::UNTIL) {
      // There is no lastRun test here, so a condition that already holds lets a routine go on in
      // the very frame it began waiting. A wait without a condition is ready at once.
      ready = !p.until || p.until();
    }
    if (ready) {
      // Written before the resume, because the routine may start another and the growing list
      // would leave r dangling.
      r.lastRun = frameCount;
      h.resume();
    }
  }
  // Entries are removed after the loop, so the indexes above hold while routines run.
  std::erase_if(routines, [](const RoutineEntry& r) { return r.routine.Done() || !r.owner; });
}

// Builds a scene without making it active or calling Awake, which is left to SwitchScene. Each
// failure sets lastError, logs it and returns nullptr.
std::unique_ptr<Scene> Engine::BuildScene(const std::string& name) {
  std::string path = "scenes/" + name;
  auto file = resources.FindTemplate(path);
  if (!file) {
    lastError = "scene \"" + name + "\" not found (scenes/" + name + ".json)";
    device->LogError(lastError);
    return nullptr;
  }
  auto text = resources.LoadText(path + ".json");
  // With exceptions turned off, bad JSON comes back as a discarded value. Text that could not be
  // loaded is parsed as an empty string and ends in the same error.
  nlohmann::json j = nlohmann::json::parse(text ? *text : std::string(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    lastError = *file + ": not valid JSON";
    device->LogError(lastError);
    return nullptr;
  }
  // A file without its objects would load as a blank screen that nothing can leave.
  std::string shape;
  // An empty shape means no fault so far, so the first unknown key is the one reported. A misspelt
  // "object" is refused by name here before the missing list is looked at.
  for (auto& [key, value] : j.items())
    if (shape.empty() && key != "name" && key != "objects" && key != "styles" && key != "comment")
      shape = "unknown key \"" + key + "\" (a scene has \"name\", \"objects\" and \"styles\")";
  if (shape.empty() && !j.contains("objects")) shape = "no \"objects\" list";
  if (!shape.empty()) {
    lastError = *file + ": " + shape;
    device->LogError(lastError);
    return nullptr;
  }
  auto next = std::make_unique<Scene>(name);
  std::vector<Object*> created;
  std::string error;
  nlohmann::json styles;
  if (!SceneLoader::LoadStyles(resources, j.contains("styles") ? &j["styles"] : nullptr, styles, error)) {
    lastError = *file + ": " + error;
    device->LogError(lastError);
    return nullptr;
  }
  next->SetStyles(std::move(styles));
  if (!SceneLoader::BuildList(*this, j["objects"], *file, *next, nullptr, created, error)) {
    lastError = error;
    device->LogError(lastError);
    return nullptr;
  }
  // The search covers the new scene and the survivors, not the scene still running, whose objects
  // will be gone when this one is shown. Needs are resolved before any Awake, so Awake can use
  // them.
  if (!ResolveContracts(created, SearchOrder(*this, nullptr, {next.get(), persistent.get()}),
                        "scene '" + name + "'", error)) {
    lastError = error;
    device->LogError(lastError);
    return nullptr;
  }
  return next;
}

// Stops at the first need that cannot be met and names it along with the component that declared
// it; the caller then throws away what it built.
bool Engine::ResolveContracts(const std::vector<Object*>& objects, const ContractScope& scope,
                              const std::string& where, std::string& error) {
  for (Object* o : objects)
    for (auto& c : o->components)
      for (NeedSlot* need : c->needs) {
        std::string missing;
        if (!need->Resolve(scope, missing)) {
          error = where;
          error.append(": ")
              .append(missing)
              .append(" needed by ")
              .append(c->TypeName())
              .append(" is missing");
          return false;
        }
      }
  return true;
}

void Engine::ResolveAdded(Component& component) {
  if (component.needs.empty()) return;
  // Only the new component's needs: the object's others were resolved when it was built.
  SearchOrder scope(*this, nullptr, {scene.get(), persistent.get()});
  for (NeedSlot* need : component.needs) {
    std::string missing;
    if (!need->Resolve(scope, missing)) {
      // The component is already on its object, so nothing is undone: the miss is logged and kept
      // in lastError, and the needs declared after it are not tried.
      lastError =
          "scene '" + scene->Name() + "': " + missing + " needed by " + component.TypeName() + " is missing";
      device->LogError(lastError);
      return;
    }
  }
}

void Engine::RefreshTexts() {
  auto refill = [this](Object& o) {
    for (auto& c : o.components)
      if (auto* t = dynamic_cast<Text*>(c.get()); t && !t->entry.empty()) t->text = TextFor(t->entry);
  };
  scene->Visit(refill);
  persistent->Visit(refill);
  // Scenes built but not yet shown had their labels filled when they were built, so they are
  // refilled too; otherwise they would open with the old texts.
  if (pendingScene) pendingScene->Visit(refill);
  for (auto& [op, waiting] : pendingAsync)
    if (waiting) waiting->Visit(refill);
}

bool Engine::LoadScene(const std::string& name) {
  auto next = BuildScene(name);
  if (!next) return false;
  // The switch waits for the end of the frame. A second successful call before then replaces the
  // scene, while a failed one leaves the earlier choice in place.
  pendingScene = std::move(next);
  return true;
}

bool Engine::LoadSceneNow(const std::string& name) {
  auto next = BuildScene(name);
  if (!next) return false;
  // The old scene has ended and the new one's Awake calls have run when this returns; its Start
  // calls come with the next start pass.
  SwitchScene(std::move(next));
  return true;
}

std::shared_ptr<AsyncLoad> Engine::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncLoad>();
  op->sceneName = name;
  // Nothing is read yet, so a missing scene shows up later as failed on the returned object, once
  // Frame tries to build it.
  asyncLoads.push_back(op);
  return op;
}

const std::string& Engine::ActiveSceneName() const {
  return scene->Name();
}

void Engine::SwitchScene(std::unique_ptr<Scene> next) {
  // A scene built earlier (in the background) brings components the start pass has not seen.
  startsSeenAttach = -1;
  // The old scene goes whole: no leave events, everything that belongs to it ends.
  auto old = Snapshot({scene.get()});
  // Everything is marked before the first OnDestroy, as in the destructor.
  for (auto& o : old) o->destroyed = true;
  for (auto& o : old)
    for (size_t i = 0; i < o->components.size(); ++i) o->components[i]->OnDestroy();
  tweens.KillGeneration(sceneGeneration);
  long oldGeneration = sceneGeneration;
  // Drops calls queued under the old scene that have no owner or whose owner is gone; a call owned
  // by a persistent object stays. This runs after the OnDestroy calls, so ownerless calls queued
  // in them go as well.
  std::erase_if(delayed,
                [&](const Delayed& d) { return d.generation == oldGeneration && (!d.hasOwner || !d.owner); });
  pressedButton = dragTarget = Handle();
  keyboard.Clear();
  std::unique_ptr<Scene> dying = std::move(scene);
  scene = std::move(next);
  // Raised before the Awake calls below, so the delays they ask for belong to the new scene and
  // are not taken for leftovers of the old one.
  ++sceneGeneration;
  tweens.SetGeneration(sceneGeneration);
  std::erase_if(routines, [](const RoutineEntry& r) { return !r.owner; });
  // The snapshot in old still holds the objects, so their weak pointers can lock here; the
  // destroyed flag is what tells them apart. These contacts end without exit events.
  std::erase_if(contacts, [](const Contact& c) {
    auto a = c.a.lock();
    auto b = c.b.lock();
    return !a || !b || a->destroyed || b->destroyed;
  });
  dying.reset();
  // Awake comes after the new scene is in place, so Find and ActiveSceneName already answer for
  // it. The index loop allows an Awake that adds components to its own object.
  auto fresh = Snapshot({scene.get()});
  for (auto& o : fresh)
    for (size_t i = 0; i < o->components.size(); ++i) o->components[i]->Awake();
}

void Engine::DontDestroyOnLoad(Object& object) {
  if (object.GetScene() == persistent.get()) return;
  // A child is detached first, since its old parent stays in the scene it is leaving.
  if (object.Parent()) object.SetParent(nullptr, true);
  Scene* from = object.GetScene();
  if (!from) return;
  // keep owns the object between leaving one scene and entering the other.
  auto keep = from->Release(object);
  if (keep) persistent->Adopt(keep);
}

Object* Engine::Find(std::string_view name) const {
  // An object of the active scene hides a persistent one of the same name.
  if (auto* o = scene->Find(name)) return o;
  return persistent->Find(name);
}

std::vector<Object*> Engine::FindWithTag(std::string_view tag) const {
  auto out = scene->FindWithTag(tag);
  auto more = persistent->FindWithTag(tag);
  out.insert(out.end(), more.begin(), more.end());
  return out;
}

Component* Engine::FindComponentByType(std::string_view typeName) const {
  if (auto* c = scene->FindComponentByType(typeName)) return c;
  return persistent->FindComponentByType(typeName);
}

Object* Engine::Instantiate(const std::string& templatePath, Vec3 worldPosition, Object* parent) {
  auto file = resources.FindTemplate(templatePath);
  if (!file) {
    lastError = "template \"" + templatePath + "\" not found";
    device->LogError(lastError);
    return nullptr;
  }
  auto text = resources.LoadText(templatePath + ".json");
  nlohmann::json j = nlohmann::json::parse(text ? *text : std::string(), nullptr, false);
  if (j.is_discarded()) {
    lastError = *file + ": not valid JSON";
    device->LogError(lastError);
    return nullptr;
  }
  // A template built under a parent joins the parent's scene, so a child given to a persistent
  // object survives scene switches with it.
  Scene& target = parent && parent->GetScene() ? *parent->GetScene() : *scene;
  std::vector<Object*> created;
  std::string error;
  Object* root = SceneLoader::BuildObject(*this, j, *file, target, parent, created, error);
  if (!root) {
    lastError = error;
    device->LogError(lastError);
    // Take away what was half built.
    if (!created.empty()) DestroyNow(*created.front(), false);
    return nullptr;
  }
  if (!ResolveContracts(created, SearchOrder(*this, root, {scene.get(), persistent.get()}),
                        "template '" + templatePath + "'", error)) {
    lastError = error;
    device->LogError(lastError);
    DestroyNow(*root, false);
    return nullptr;
  }
  // The object is placed, and its needs are resolved, before any Awake, so Awake can read its
  // final starting position.
  root->SetWorldPosition(worldPosition);
  for (Object* o : created)
    for (size_t i = 0; i < o->components.size(); ++i) o->components[i]->Awake();
  return root;
}

Object& Engine::CreateObject(const std::string& name, Object* parent) {
  return scene->CreateObject(name, parent);
}

void Engine::Destroy(Object& object) {
  // A marked object is already queued, itself or through an ancestor, so asking twice has no
  // further effect.
  if (object.destroyed) return;
  // The whole subtree is marked now, so later phases of this frame pass it over, while its
  // components stay intact until the flush.
  object.Visit([](Object& o) { o.destroyed = true; });
  destroyedObjects.push_back(object.shared_from_this());
}

void Engine::DestroyNow(Object& object, bool raiseExits) {
  // Unlinking at the end may drop the last other reference, so this one keeps the object alive
  // until the function returns.
  auto keep = object.shared_from_this();
  std::vector<Object*> all;
  object.Visit([&](Object& o) {
    o.destroyed = true;
    all.push_back(&o);
  });
  if (raiseExits) {
    // A contact ends when either side lies in the subtree, so the other side hears of the exit
    // too. This comes before OnDestroy, while the components are still in working order.
    std::set<Object*> members(all.begin(), all.end());
    RaiseExits([&](Object& a, Object& b) { return members.count(&a) || members.count(&b); });
  }
  for (Object* o : all)
    for (size_t i = 0; i < o->components.size(); ++i) o->components[i]->OnDestroy();
  if (object.parent) {
    auto& sibs = object.parent->children;
    sibs.erase(std::remove(sibs.begin(), sibs.end(), keep), sibs.end());
  } else if (object.scene) {
    object.scene->Release(object);
  }
}

void Engine::PushInput(const InputEvent& event) {
  inputQueue.push_back(event);
}

void Engine::RunStarts() {
  // Nothing new since the last look, and nothing that waited has been shown: nothing to start.
  if (startsSeenAttach == Object::AttachCount() &&
      std::none_of(waitingStart.begin(), waitingStart.end(), [](const Handle& h) {
        Object* o = h.Get();
        return o && o->ActiveInHierarchy();
      }))
    return;
  // Read before any Start runs, so the comparison at the end notices what the Starts themselves
  // attached.
  startsSeenAttach = Object::AttachCount();
  waitingStart.clear();
  auto all = Snapshot({scene.get(), persistent.get()});
  for (auto& o : all) {
    if (o->destroyed) continue;
    if (!o->ActiveInHierarchy()) {
      // Hidden objects are remembered while something on them has yet to start, because showing
      // them does not by itself change the attach count.
      if (std::any_of(o->components.begin(), o->components.end(), [](auto& c) { return !c->started; }))
        waitingStart.push_back(o->GetHandle());
      continue;
    }
    for (size_t i = 0; i < o->components.size(); ++i) {
      Component* c = o->components[i].get();
      if (c->started) continue;
      // Set before the call, so Started() is already true inside Start.
      c->started = true;
      c->Start();
    }
  }
  // A Start that adds components or objects leaves them for the next frame, as before; the next
  // pass must look again.
  if (startsSeenAttach != Object::AttachCount()) startsSeenAttach = -1;
}

namespace {
// What takes a press: the nearest widget at or above the hit object.
template <class T>
T* Above(Object* o) {
  for (; o; o = o->Parent())
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

Object* HitAt(const Engine& engine, Vec2 point) {
  Object* hit = nullptr;
  engine.VisitDrawable([&](Object& o) {
    if (o.Destroyed() || !o.ActiveInHierarchy()) return;
    auto* img = o.GetComponent<Image>();
    bool target = (img && img->raycastTarget) || o.GetComponent<Button>() || o.GetComponent<Slider>() ||
                  o.GetComponent<ScrollSnap>();
    // Each later match replaces the earlier one, so the last object visited wins. An image that is
    // a raycast target counts even without a button, so a plain panel shields the buttons behind
    // it.
    if (target && o.ScreenRect().Contains(point)) hit = &o;
  });
  return hit;
}
}  // namespace

Button* Engine::ButtonAt(Vec2 point) const {
  auto* b = Above<Button>(HitAt(*this, point));
  // A disabled button gives nullptr and still blocks: nothing behind it is tried.
  return b && b->interactable ? b : nullptr;
}

void Engine::PointerDown(const InputEvent& e) {
  Object* hit = HitAt(*this, e.position);
  pressStart = e.position;
  pressTime = unscaledTime;
  // A slider takes the press for itself and jumps to the pointed value at once. A list and a
  // button can both be armed by one press, so a tap on a button inside a list still clicks.
  if (auto* slider = Above<Slider>(hit)) {
    slider->dragging = true;
    dragTarget = slider->GetObject().GetHandle();
    slider->SetValue(slider->ValueAt(e.position.x));
    return;
  }
  if (auto* list = Above<ScrollSnap>(hit)) {
    list->BeginDrag(e.position.x);
    dragTarget = list->GetObject().GetHandle();
  }
  if (auto* b = Above<Button>(hit); b && b->interactable) {
    b->pressed = true;
    // The press is only noted here; the click waits for PointerUp.
    pressedButton = b->GetObject().GetHandle();
  }
}

void Engine::PointerMove(const InputEvent& e) {
  if (Object* d = dragTarget.Get()) {
    if (auto* slider = d->GetComponent<Slider>(); slider && slider->dragging) {
      slider->SetValue(slider->ValueAt(e.position.x));
    } else if (auto* list = d->GetComponent<ScrollSnap>()) {
      list->Drag(e.position.x);
      // A drag of the list is not a press of the panel's button.
      if (std::fabs(e.position.x - pressStart.x) > 20.0f)
        if (Object* p = pressedButton.Get()) {
          p->GetComponent<Button>()->pressed = false;
          pressedButton = Handle();
        }
    }
  }
  if (Object* p = pressedButton.Get()) {
    auto* b = p->GetComponent<Button>();
    // The button looks released while the pointer is off it and pressed again when it returns; it
    // stays armed either way.
    b->pressed = ButtonAt(e.position) == b;
  }
}

void Engine::PointerUp(const InputEvent& e) {
  if (Object* d = dragTarget.Get()) {
    if (auto* slider = d->GetComponent<Slider>(); slider && slider->dragging) {
      // Where it is let go is where it stays, whatever moves the platform merged on the way.
      slider->SetValue(slider->ValueAt(e.position.x));
      slider->dragging = false;
    }
    if (auto* list = d->GetComponent<ScrollSnap>())
      list->EndDrag(e.position.x, static_cast<float>(unscaledTime - pressTime));
  }
  // Both handles are cleared before Click, whose handler may change the scene or the widgets, so
  // no stale press is left behind.
  dragTarget = Handle();
  Object* p = pressedButton.Get();
  pressedButton = Handle();
  if (!p) return;
  auto* b = p->GetComponent<Button>();
  // ButtonAt is asked again at release, so sliding off, being covered or being disabled during the
  // press means no click.
  bool over = ButtonAt(e.position) == b;
  b->pressed = false;
  if (over && p->ActiveInHierarchy()) b->Click();
}

namespace {

// A pad's A confirms, B goes back, Start pauses; X and the shoulders answer left and right as the
// stage's letter keys do. A scene that wants a pad button for something else binds its name.
const char* PadFallback(const std::string& key) {
  static const std::pair<const char*, const char*> table[] = {
      {"PadA", "Return"}, {"PadB", "Escape"}, {"PadBack", "Escape"}, {"PadStart", "P"},
      {"PadX", "F"},      {"PadL", "F"},      {"PadR", "J"},
  };
  for (const auto& [pad, keyboard] : table)
    if (key == pad) return keyboard;
  return nullptr;
}

}  // namespace

void Engine::KeyDown(const InputEvent& e) {
  keysThisFrame.insert(e.key);
  keyboard.Track();
  // A focused slider takes the arrows along it.
  if (Slider* s = keyboard.FocusedSlider(); s && (e.key == "Left" || e.key == "Right")) {
    s->Step(e.key == "Left" ? -1 : 1);
    return;
  }
  // So does a focus group, among its members (the record's chart, from day to day).
  if ((e.key == "Left" || e.key == "Right") && keyboard.Step(e.key == "Left" ? -1 : 1)) return;
  // Enter and Space press the button the focus ring is on, even where another button binds them
  // (music select's Decide, the tutorial's bubble): the ring says what the key will do.
  if (e.key == "Return" || e.key == "Space") {
    if (Button* f = FocusedButton()) {
      f->Click();
      return;
    }
  }
  // Otherwise a button bound to the key takes it first (the topmost one, if several are shown);
  // behind a panel that covers the screen, none does.
  Button* bound = nullptr;
  for (Button* b : keyboard.Now().keyed)
    if (std::find(b->keys.begin(), b->keys.end(), e.key) != b->keys.end()) bound = b;
  if (bound) {
    bound->Click();
    return;
  }
  // A game controller button that no button of the scene binds acts as its keyboard key.
  if (const char* key = PadFallback(e.key)) {
    InputEvent as = e;
    as.key = key;
    KeyDown(as);
    return;
  }
  if (e.key == "Tab") {
    MoveFocus(e.shift ? -1 : 1);
  } else if (e.key == "Up" || e.key == "Left") {
    MoveFocus(-1);
  } else if (e.key == "Down" || e.key == "Right") {
    MoveFocus(1);
  }
}

void Engine::HandleInput() {
  // Cleared even when no events arrive, so a key counts for one frame.
  keysThisFrame.clear();
  // Taken out of the queue before handling, so events pushed by handlers wait for the next frame.
  auto events = std::move(inputQueue);
  inputQueue.clear();
  for (auto& e : events) {
    switch (e.type) {
      case InputEvent::Type::APP_PAUSE:
      case InputEvent::Type::APP_RESUME: {
        bool paused = e.type == InputEvent::Type::APP_PAUSE;
        // A repeated pause or resume is dropped: losing focus and then being minimised tells the
        // components once.
        if (paused == appPaused) break;
        appPaused = paused;
        for (auto& o : Snapshot({scene.get(), persistent.get()})) {
          if (o->destroyed) continue;
          for (size_t i = 0; i < o->components.size(); ++i) o->components[i]->OnApplicationPause(paused);
        }
        break;
      }
      case InputEvent::Type::POINTER_DOWN:
        PointerDown(e);
        break;
      case InputEvent::Type::POINTER_MOVE:
        PointerMove(e);
        break;
      case InputEvent::Type::POINTER_UP:
        PointerUp(e);
        break;
      case InputEvent::Type::KEY_DOWN:
        KeyDown(e);
        break;
    }
  }
}

void Engine::Invoke(const HandlerCall& call, Object* self, float value) {
  const Registry::Handler* handler = registry.FindHandler(call.handler);
  if (!handler) {
    device->LogError("no handler \"" + call.handler + "\"");
    return;
  }
  // The part before the dot names the component that receives the call: "GameManager.Play" looks
  // for a GameManager, in the active scene first.
  std::string type = call.handler.substr(0, call.handler.find('.'));
  Component* target = FindComponentByType(type);
  if (!target) {
    device->LogError("handler \"" + call.handler + "\": no " + type + " in the scene");
    return;
  }
  HandlerArgs args;
  args.self = self;
  args.value = value;
  switch (call.argKind) {
    case HandlerCall::ArgKind::SELF:
      args.object = self;
      break;
    case HandlerCall::ArgKind::TEXT:
      args.text = call.text;
      // The text is passed as it is and also tried as an object's name, so a handler can take
      // either; object is nullptr when nothing has that name.
      args.object = Find(call.text);
      break;
    case HandlerCall::ArgKind::NUMBER:
      args.number = call.number;
      // A number in the call replaces the value the widget sent.
      args.value = static_cast<float>(call.number);
      break;
    case HandlerCall::ArgKind::NONE:
      break;
  }
  (*handler)(*target, args);
}

void Engine::RaiseExits(const std::function<bool(Object&, Object&)>& ended) {
  // Ended pairs are first taken out of contacts and held here, then told, so a handler that raises
  // exits itself cannot disturb the walk or have a pair told twice.
  std::vector<std::pair<std::shared_ptr<Object>, std::shared_ptr<Object>>> left;
  for (auto it = contacts.begin(); it != contacts.end();) {
    auto a = it->a.lock();
    auto b = it->b.lock();
    if (a && b && !ended(*a, *b)) {
      ++it;
      continue;
    }
    it = contacts.erase(it);
    // A destroyed object is still whole until the end of the frame, so both sides hear of it.
    if (a && b) left.emplace_back(a, b);
  }
  for (auto& [a, b] : left) {
    for (size_t i = 0; i < a->components.size(); ++i) a->components[i]->OnTriggerExit2D(*b);
    for (size_t i = 0; i < b->components.size(); ++i) b->components[i]->OnTriggerExit2D(*a);
  }
}

// Finds the overlapping pairs of this frame by sweeping along x, then compares them with the
// contacts kept from before: pairs no longer found exit, new ones enter.
void Engine::UpdateContacts() {
  // Which colliders are shown this frame, and which are new to the sweep.
  std::vector<SweepEntry> newcomers;
  VisitDrawable([&](Object& o) {
    if (o.destroyed || !o.ActiveInHierarchy()) return;
    if (auto* c = o.GetComponent<Collider2D>()) {
      // The stamp marks the collider as shown this frame; whatever in the sweep lacks it is
      // dropped below.
      c->sweepFrame = frameCount;
      if (!c->inSweep) {
        c->inSweep = true;
        newcomers.push_back({o.shared_from_this(), c, {}});
      }
    }
  });
  // The sweep keeps last frame's order; those gone or hidden leave it, the rest take their new place.
  std::erase_if(sweep, [&](SweepEntry& e) {
    bool shown = !e.object->destroyed && e.collider->sweepFrame == frameCount;
    if (!shown) e.collider->inSweep = false;
    return !shown;
  });
  // The left edge is the sort key for every step of the sweep.
  auto left = [](const SweepEntry& e) { return e.shape.centre.x - e.shape.half.x; };
  // All shapes are worked out before sorting, so the order and the overlap tests use the same
  // positions.
  for (auto& e : sweep) e.shape = e.collider->World();
  for (auto& e : newcomers) e.shape = e.collider->World();
  // Nearly sorted already: an insertion pass moves only what overtook something.
  for (size_t i = 1; i < sweep.size(); ++i)
    for (size_t k = i; k > 0 && left(sweep[k]) < left(sweep[k - 1]); --k) std::swap(sweep[k], sweep[k - 1]);
  if (!newcomers.empty()) {
    std::sort(newcomers.begin(), newcomers.end(),
              [&](const SweepEntry& a, const SweepEntry& b) { return left(a) < left(b); });
    size_t middle = sweep.size();
    sweep.insert(sweep.end(), std::make_move_iterator(newcomers.begin()),
                 std::make_move_iterator(newcomers.end()));
    std::inplace_merge(sweep.begin(), sweep.begin() + static_cast<long>(middle), sweep.end(),
                       [&](const SweepEntry& a, const SweepEntry& b) { return left(a) < left(b); });
  }
  // Only pairs with a trigger area in them make contacts: each area is swept against what lies in
  // its x range, found by halving, so a crowd of plain colliders costs nothing among themselves.
  float widest = 0;
  for (auto& e : sweep) widest = std::max(widest, 2 * e.shape.half.x);
  std::map<std::pair<Object*, Object*>, std::pair<std::shared_ptr<Object>, std::shared_ptr<Object>>> now;
  for (auto& a : sweep) {
    if (!a.collider->isTrigger) continue;
    // A shape that reaches into a cannot begin further left than the widest shape's width. With a
    // from 10 to 12 and widest 4, the search covers left edges from 6 up to 12, which includes a
    // box from 6.5 to 10.5.
    float from = left(a) - widest, right = a.shape.centre.x + a.shape.half.x;
    auto first = std::lower_bound(sweep.begin(), sweep.end(), from,
                                  [&](const SweepEntry& e, float x) { return left(e) < x; });
    for (auto it = first; it != sweep.end() && left(*it) < right; ++it) {
      auto& b = *it;
      if (&b == &a || !Collider2D::Overlap(a.shape, b.shape)) continue;
      // Ordering by address gives a pair one key whichever side found it, so two triggers that
      // meet are entered once.
      bool order = a.object.get() < b.object.get();
      auto& one = order ? a.object : b.object;
      auto& other = order ? b.object : a.object;
      now[{one.get(), other.get()}] = {one, other};
    }
  }
  // Leaves first (hidden, destroyed or apart), then enters.
  RaiseExits([&](Object& a, Object& b) {
    if (a.destroyed || b.destroyed) return true;
    auto key = std::make_pair(&a, &b);
    // A contact that still holds is struck from now as it is checked, so what remains afterwards
    // is exactly the new pairs.
    if (now.count(key)) {
      now.erase(key);
      return false;
    }
    return true;
  });
  // All new contacts are stored before the first enter call, so a handler that destroys or
  // switches something finds the list complete.
  for (auto& [key, pair] : now) contacts.insert({pair.first, pair.second, key.first, key.second});
  for (auto& [key, pair] : now) {
    auto& [a, b] = pair;
    for (size_t i = 0; i < a->components.size(); ++i) a->components[i]->OnTriggerEnter2D(*b);
    for (size_t i = 0; i < b->components.size(); ++i) b->components[i]->OnTriggerEnter2D(*a);
  }
}

void Engine::FlushDestroyed() {
  // Exit and OnDestroy handlers may destroy more objects; those collect in the emptied list and
  // are handled in another round, so none is left for the next frame.
  while (!destroyedObjects.empty()) {
    auto batch = std::move(destroyedObjects);
    destroyedObjects.clear();
    for (auto& root : batch) DestroyNow(*root, true);
  }
}

void Engine::Frame(float dt, const std::function<void()>& render) {
  // A clock that steps backwards counts as no time passed. With dt 0.02 and timeScale 0.5, time
  // advances by 0.01 and unscaledTime by 0.02.
  if (dt < 0) dt = 0;
  unscaledDeltaTime = dt;
  deltaTime = dt * timeScale;
  time += deltaTime;
  unscaledTime += dt;
  ++frameCount;

  RunStarts();                                                 // 0
  HandleInput();                                               // 1
  for (auto& o : Snapshot({scene.get(), persistent.get()})) {  // 2
    if (o->destroyed || !o->ActiveInHierarchy()) continue;
    for (size_t i = 0; i < o->components.size(); ++i) {
      Component* c = o->components[i].get();
      // A component added during this pass waits for its Start before its first Update, and the
      // flag is read again because a component may destroy its own object.
      if (c->started && !o->destroyed) c->Update();
    }
  }
  RunRoutines(Routine::Wait::NEXT_FRAME);       // 3
  tweens.Update(deltaTime, unscaledDeltaTime);  // 4
  UpdateContacts();                             // 5
  {                                             // 6
    // Calls still in the future move to the front and stay. The due ones are moved out before any
    // runs, so a Delay of zero seconds asked from one of them runs next frame, not in this loop.
    auto due = std::partition(delayed.begin(), delayed.end(),
                              [&](const Delayed& d) { return d.due > unscaledTime; });
    std::vector<Delayed> now(std::make_move_iterator(due), std::make_move_iterator(delayed.end()));
    delayed.erase(due, delayed.end());
    std::stable_sort(now.begin(), now.end(),
                     [](const Delayed& a, const Delayed& b) { return a.due < b.due; });
    // The owner is tested just before its call, not when the batch is gathered.
    for (auto& d : now)
      if (!d.hasOwner || d.owner) d.call();
    mainThread.RunPending();
  }
  FlushDestroyed();           // 7
  if (prefs) prefs->Retry();  // a save another program held up, tried again without waiting
  // Each load takes one step a frame: 0.5 first, then the whole build to 0.9, then the handover to
  // pendingScene. It rests at 0.9 while activation is not allowed or another scene is already
  // pending.
  for (auto& op : asyncLoads) {
    if (op->isDone || op->failed) continue;
    if (op->progress < 0.5f) {
      op->progress = 0.5f;
    } else if (op->progress < 0.9f) {
      if (auto next = BuildScene(op->sceneName)) {
        pendingAsync[op.get()] = std::move(next);
        op->progress = 0.9f;
      } else {
        op->failed = true;
      }
    } else if (op->allowSceneActivation && !pendingScene) {
      pendingScene = std::move(pendingAsync[op.get()]);
      pendingAsync.erase(op.get());
      op->progress = 1.0f;
      op->isDone = true;
    }
  }
  std::erase_if(asyncLoads, [](const std::shared_ptr<AsyncLoad>& op) { return op->isDone || op->failed; });
  // The scene is moved out of pendingScene before any Awake runs, so a LoadScene called from an
  // Awake is kept for the end of the next frame.
  if (pendingScene) SwitchScene(std::move(pendingScene));
  // A new scene, or an object made or shown during the frame, is never drawn before its Start ran.
  RunStarts();
  keyboard.Track();      // a panel opened or closed this frame is drawn with the focus where it belongs
  if (render) render();  // 8
  RunRoutines(Routine::Wait::END_OF_FRAME);
}

}  // namespace engine
