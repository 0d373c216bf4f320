#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/KeyboardFocus.h"
#include "engine/Object.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/Tween.h"
#include "engine/Widgets.h"

namespace engine {

class Mixer;
class Button;
class Text;
class ContractScope;

// A scene being loaded in the background. `progress` reads 0.9 once only the activation is
// outstanding; set `allowSceneActivation` to let it replace the current scene at the end of a frame.
struct AsyncLoad {
  std::string sceneName;
  float progress = 0;
  bool allowSceneActivation = true;
  bool isDone = false;
  bool failed = false;
};

// The runtime: scenes, the frame clock and its phases, and the services. One exists at a time; the
// game reaches it through Engine::Get().
//
// One frame (Frame()) runs in this fixed order:
//   0. pending Start calls (objects of a new scene, objects created since the last frame)
//   1. input: app pause/resume, pointer and key events, button, slider and list handlers
//   2. every active component's Update
//   3. step sequences (routines waiting for the next frame or a condition)
//   4. tweens
//   5. trigger contacts (enter, then leave events)
//   6. delayed calls (unscaled time) and tasks posted to the main thread
//   7. destruction of objects destroyed during the frame, then a pending scene change, then the
//      Start calls of what is new (the new scene's objects, objects made or shown in this frame):
//      nothing is drawn before its Awake and Start have run
//   8. the keyboard focus follows panels opened or closed (KeyboardFocus), render (the caller's),
//      then routines waiting for the end of the frame
class Engine {
 public:
  explicit Engine(std::unique_ptr<Device> device);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  static Engine& Get();
  static bool Exists();

  Registry& GetRegistry() { return registry; }
  Resources& GetResources() { return resources; }
  Tweens& GetTweens() { return tweens; }
  Random& GetRandom() { return random; }
  Device& GetDevice() { return *device; }
  MainThreadQueue& GetMainThread() { return mainThread; }
  // The preferences store; open one before the game reads settings (OpenPrefs).
  PlayerPrefs& Prefs();
  void OpenPrefs(const std::string& path);
  bool HasPrefs() const { return prefs != nullptr; }
  // The mixer; the platform connects it to a sound device (or nothing, when headless).
  Mixer& GetMixer();
  void SetMixer(std::unique_ptr<Mixer> m);

  // Frame clock.
  float DeltaTime() const { return deltaTime; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime; }
  float TimeScale() const { return timeScale; }
  void SetTimeScale(float scale) { timeScale = scale < 0 ? 0 : scale; }
  double Time() const { return time; }
  double UnscaledTime() const { return unscaledTime; }
  long FrameCount() const { return frameCount; }
  // When the frame being made is expected on screen (SteadySeconds()), as the window's loop measures
  // its recent frames; 0 when nothing is shown in real time (headless). What plays to music shows
  // the music as it will be heard then, not as it is heard while the frame is made.
  double PresentAt() const { return presentAt; }
  void SetPresentAt(double steadySeconds) { presentAt = steadySeconds; }
  // Runs `call` after `seconds` of unscaled time. Dropped with the scene that was active when asked
  // (unless `owner` is given and survives), so a call never outlives what it refers to.
  void Delay(float seconds, std::function<void()> call, Object* owner = nullptr);
  // Starts a step sequence; it ends when `owner` is destroyed (at the latest with its scene).
  void StartRoutine(Object& owner, Routine routine);
  size_t RoutineCount() const { return routines.size(); }

  // Scenes.
  // Replaces the active scene with assets/scenes/NAME.json at the end of this frame. False (and the
  // reason in LastError()) when the file is missing or bad; the current scene then stays.
  bool LoadScene(const std::string& name);
  // Loads now, without waiting for the frame's end (start-up and tests).
  bool LoadSceneNow(const std::string& name);
  std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
  const std::string& ActiveSceneName() const;
  Scene& ActiveScene() { return *scene; }
  Scene& PersistentObjects() { return *persistent; }
  // Keeps the object (a root) alive across scene changes.
  void DontDestroyOnLoad(Object& object);
  const std::string& LastError() const { return lastError; }

  // Objects. Lookups search the active scene, then the objects that survive scene changes.
  Object* Find(std::string_view name) const;
  std::vector<Object*> FindWithTag(std::string_view tag) const;
  Component* FindComponentByType(std::string_view typeName) const;
  template <class T>
  T* FindComponent() const {
    T* found = nullptr;
    auto look = [&](Object& o) {
      if (!found && !o.Destroyed()) found = o.GetComponent<T>();
    };
    scene->Visit(look);
    persistent->Visit(look);
    return found;
  }
  // Creates the objects of a template file ("Music/Music_0") at a world position, optionally under a
  // parent; their Awake runs before this returns. nullptr (and LastError()) if missing or bad.
  Object* Instantiate(const std::string& templatePath, Vec3 worldPosition, Object* parent = nullptr);
  // A new empty object in the active scene.
  Object& CreateObject(const std::string& name, Object* parent = nullptr);
  // Adds a component, resolves what it declares it needs (SceneContract.h; a miss is logged) and runs
  // its Awake (Start follows before its first Update).
  template <class T, class... Args>
  T& AddComponent(Object& object, Args&&... args) {
    T& c = object.AddComponent<T>(std::forward<Args>(args)...);
    ResolveAdded(c);
    c.Awake();
    return c;
  }

  // Texts by catalogue entry stem, installed by the game at start-up. Labels that name an entry
  // (a scene file's "entry", a Need<Text> with a stem) are filled from it.
  using TextSource = std::function<std::string(const std::string& stem)>;
  void SetTextSource(TextSource source) { textSource = std::move(source); }
  // The text of an entry stem; "" without a source.
  std::string TextFor(const std::string& stem) const { return textSource ? textSource(stem) : std::string(); }
  // Fills every entry label again (active scene, survivors, scenes waiting to be shown): after a
  // language change.
  void RefreshTexts();
  // Marks the object (and its children) destroyed at once; they leave trigger areas, get OnDestroy
  // and are removed at the end of the frame.
  void Destroy(Object& object);

  // Input, queued by the platform and handled in phase 1 of the next frame.
  void PushInput(const InputEvent& event);
  bool KeyPressed(const std::string& key) const { return keysThisFrame.count(key) != 0; }
  // The button under a design-pixel point that a press would go to (topmost), or nullptr.
  Button* ButtonAt(Vec2 point) const;
  // The keyboard focus: on a button or a slider, held inside a panel that covers the screen
  // (KeyboardFocus.h). Tab and the arrows move it, Enter and Space press the button, ← and → move
  // the slider, or to the next member of a focus group.
  Object* Focused() const { return keyboard.Focused(); }
  Button* FocusedButton() const { return keyboard.FocusedButton(); }
  Slider* FocusedSlider() const { return keyboard.FocusedSlider(); }
  void MoveFocus(int direction) { keyboard.Move(direction); }
  // Puts the focus on a button or slider the keyboard can reach now (a screen's first choice);
  // false, and the focus left as it was, for one it cannot.
  bool SetFocus(Object* object) { return keyboard.Set(object); }
  // Makes a member of a focus group the one Tab enters the group on (a chart's chosen day); a focus
  // inside the group follows it.
  void ChooseInFocusGroup(Object* member) { keyboard.Choose(member); }
  // The topmost panel covering the screen, or nullptr.
  Object* CoveringPanel() const {
    auto covers = keyboard.Now().covers;
    return covers.empty() ? nullptr : covers.back();
  }
  bool AppPaused() const { return appPaused; }
  // The game asks to close, as the window's close button does: the loop ends after this frame and
  // the store is saved on the way out.
  void RequestQuit() { quitRequested = true; }
  bool QuitRequested() const { return quitRequested; }

  // Calls a scene file's handler as a widget would.
  void Invoke(const struct HandlerCall& call, Object* self, float value = 0);

  void Frame(float dt, const std::function<void()>& render = {});

  // Draw order: the active scene, then the surviving objects, each depth first.
  template <class F>
  void VisitDrawable(F&& f) const {
    scene->Visit(f);
    persistent->Visit(f);
  }

 private:
  struct Delayed {
    double due;
    std::function<void()> call;
    Handle owner;
    bool hasOwner;
    long generation;
  };
  struct RoutineEntry {
    Routine routine;
    Handle owner;
    long lastRun;  // frame of the last resume: a wait for the next frame never ends in the same one
  };
  struct Contact {
    std::weak_ptr<Object> a, b;
    Object* ka;
    Object* kb;
    bool operator<(const Contact& o) const { return std::make_pair(ka, kb) < std::make_pair(o.ka, o.kb); }
  };
  void RaiseExits(const std::function<bool(Object&, Object&)>& ended);
  void RunStarts();
  void HandleInput();
  void PointerDown(const InputEvent& e);
  void PointerMove(const InputEvent& e);
  void PointerUp(const InputEvent& e);
  void KeyDown(const InputEvent& e);
  void RunRoutines(Routine::Wait phase);
  void UpdateContacts();
  void FlushDestroyed();
  void SwitchScene(std::unique_ptr<Scene> next);
  std::unique_ptr<Scene> BuildScene(const std::string& name);
  // Resolves the declared needs of every component of `objects`; false with `error` as one line
  // "WHERE: object 'X' needed by Type is missing".
  bool ResolveContracts(const std::vector<Object*>& objects, const ContractScope& scope,
                        const std::string& where, std::string& error);
  void ResolveAdded(Component& component);
  void DestroyNow(Object& object, bool raiseExits);

  std::unique_ptr<Device> device;
  Registry registry;
  Resources resources;
  Tweens tweens;
  Random random;
  MainThreadQueue mainThread;
  std::unique_ptr<PlayerPrefs> prefs;
  std::unique_ptr<Mixer> mixer;
  std::unique_ptr<Scene> scene;
  std::unique_ptr<Scene> persistent;
  std::unique_ptr<Scene> pendingScene;
  std::string pendingSceneName;
  std::vector<std::shared_ptr<AsyncLoad>> asyncLoads;
  std::map<AsyncLoad*, std::unique_ptr<Scene>> pendingAsync;
  std::vector<std::shared_ptr<Object>> destroyedObjects;
  std::vector<Delayed> delayed;
  std::vector<RoutineEntry> routines;
  std::set<Contact> contacts;
  // The shown colliders along x, as the contact pass left them: from one frame to the next they move
  // a little, so keeping the order costs a pass, not a sort.
  struct SweepEntry {
    std::shared_ptr<Object> object;
    Collider2D* collider;
    Collider2D::WorldShape shape;
  };
  std::vector<SweepEntry> sweep;
  // Objects whose components wait to start until they are shown, and the attach count when the
  // start pass last looked at every object.
  std::vector<Handle> waitingStart;
  long startsSeenAttach = -1;
  std::vector<InputEvent> inputQueue;
  std::set<std::string> keysThisFrame;
  Handle pressedButton, dragTarget;
  KeyboardFocus keyboard{*this};
  Vec2 pressStart{};
  double pressTime = 0;
  bool appPaused = false;
  bool quitRequested = false;
  long sceneGeneration = 0;
  float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
  double time = 0, unscaledTime = 0;
  double presentAt = 0;
  long frameCount = 0;
  std::string lastError;
  TextSource textSource;
};

}  // namespace engine
