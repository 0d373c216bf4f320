/*
 * Runs the engine on scene files from the fixtures folder and checks when things happen in a frame
 * and what outlives a scene change. Probe components write each call they receive into one shared
 * journal, and the tests read order and counts back from it. Work is set off either between frames
 * or from inside a Probe's Update, and then frames are stepped until its effects should show. The
 * journal also fills while scenes load and start, so tests clear it just before the part they
 * measure.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GameHarness.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"

using namespace engine;
using zolvani::testing::GameHarness;

namespace {

// Shared by the tests and free functions here, so the fixture empties it before each test.
// Routines and lambdas can then write to it without holding a pointer to the fixture.
std::vector<std::string> journal;

// Writes down what the engine calls, so a test can read the order back.
class Probe : public Component {
 public:
  const char* TypeName() const override { return "Probe"; }
  void Start() override { journal.push_back("start:" + GetObject().Name()); }
  void Update() override {
    ++updates;
    // Lets a test run code in the middle of the update phase, where a handler or manager would
    // run. Left empty, it does nothing.
    if (onUpdate) onUpdate();
  }
  void OnTriggerEnter2D(Object& other) override {
    // The receiver comes first and the other object after the sign, so "enter:Mover<Area" is the
    // call made on Mover about Area. The opposite side has its own line.
    journal.push_back("enter:" + GetObject().Name() + "<" + other.Name());
  }
  void OnTriggerExit2D(Object& other) override {
    journal.push_back("exit:" + GetObject().Name() + "<" + other.Name());
  }
  void OnDestroy() override { journal.push_back("destroy:" + GetObject().Name()); }
  void OnApplicationPause(bool p) override { journal.push_back(p ? "pause" : "resume"); }
  // The pressed object may be null and is then written as "?", so the handler can be called
  // without one.
  void OnPress(Object* self) { journal.push_back("press:" + (self ? self->Name() : std::string("?"))); }
  int updates = 0;
  std::function<void()> onUpdate;
};

GameHarness::Options FixtureOptions() {
  GameHarness::Options o;
  o.registerGame = false;
  o.extraRoots = {std::string(ZOLVANI_FIXTURES_DIR) + "/engine"};
  return o;
}

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() : game(FixtureOptions()) {
    journal.clear();
    auto& reg = game.Engine().GetRegistry();
    reg.RegisterComponent<Probe>("Probe");
    // Types and handlers have to be registered before a scene that names them is loaded, because
    // an unknown name makes the load fail.
    reg.RegisterHandler("Probe.OnPress", &Probe::OnPress);
  }
  Engine& eng() { return game.Engine(); }
  Probe& ProbeOn(const std::string& name) { return *game.Find(name)->GetComponent<Probe>(); }
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
  }
  // Gives -1 for an entry that is missing. That is below any real place, so a "less than" check
  // with a missing left side would pass; tests of order need a count as well.
  long IndexOf(const std::string& entry) const {
    auto it = std::find(journal.begin(), journal.end(), entry);
    return it == journal.end() ? -1 : it - journal.begin();
  }
  GameHarness game;
};

// Leaves one line when it resumes in the next frame and another at that frame's end, so its two
// places in the frame can be read back.
Routine LogAfterFrames() {
  co_await WaitForNextFrame{};
  journal.push_back("routine");
  co_await WaitForEndOfFrame{};
  journal.push_back("endframe");
}

// The condition is false for good, so this routine can end only by the engine dropping it.
Routine WaitForever() {
  co_await WaitUntil{[] { return false; }};
}

TEST_F(SceneTest, OneFrameRunsItsPhasesInTheDocumentedOrder) {
  ASSERT_TRUE(game.LoadScene("Probe"));
  // Starts at x 5, outside the area, so that the contact can be made to happen in the measured
  // frame.
  Object* mover = eng().Instantiate("Prefabs/Mover", {5, 0, 0});
  ASSERT_NE(mover, nullptr);
  Object& victim = eng().CreateObject("Victim");
  eng().AddComponent<Probe>(victim);
  // The routine below is started on this object, because one owned by the scene would end with the
  // scene change and not reach its second frame.
  Object& keeper = eng().CreateObject("Keeper");
  eng().DontDestroyOnLoad(keeper);
  game.Step();  // starts
  // Drops the lines from loading and starting, so places are counted from the measured frame on.
  journal.clear();

  bool fired = false;
  ProbeOn("Manager").onUpdate = [&] {
    // Update may run again, so the flag queues the work just once. It is set before the work
    // starts.
    if (fired) return;
    fired = true;
    journal.push_back("update");
    // The calls are made in an order unlike the one expected, so the result shows the engine's
    // phases and not the order of the calls. The load only queues the change, and the victim's
    // OnDestroy comes after the delay.
    eng().StartRoutine(keeper, LogAfterFrames());
    eng().GetTweens().Sequence()->AppendCallback([] { journal.push_back("tween"); });
    mover->SetWorldPosition({0, 0, 0});
    eng().Delay(0, [] { journal.push_back("delay"); });
    eng().Destroy(victim);
    eng().LoadScene("Other");
  };
  game.Step();  // the routine waits for the next frame
  // The second frame is run with a render callback that notes the active scene, which shows that
  // the change was complete before drawing.
  eng().Frame(1.0f / 60, [&] { journal.push_back("render:" + eng().ActiveSceneName()); });

  std::vector<std::string> order = {"update",         "tween",   "enter:Mover<Area", "delay",
                                    "destroy:Victim", "routine", "render:Other",     "endframe"};
  // Everything but the routine happens in the first frame; the routine in the second, before render.
  EXPECT_LT(IndexOf("update"), IndexOf("tween"));
  EXPECT_LT(IndexOf("tween"), IndexOf("enter:Mover<Area"));
  EXPECT_LT(IndexOf("enter:Mover<Area"), IndexOf("delay"));
  EXPECT_LT(IndexOf("delay"), IndexOf("destroy:Victim"));
  EXPECT_LT(IndexOf("destroy:Victim"), IndexOf("destroy:Manager"));  // the scene change comes last
  EXPECT_LT(IndexOf("destroy:Manager"), IndexOf("routine"));
  EXPECT_LT(IndexOf("routine"), IndexOf("render:Other"));
  EXPECT_LT(IndexOf("render:Other"), IndexOf("endframe"));
  // Guards the comparisons above, where a missing entry counts as -1 and could pass. It also
  // catches a phase that ran twice.
  for (auto& e : order) EXPECT_EQ(Count(e), 1) << e;
}

TEST_F(SceneTest, StepSequencesEndWithTheirOwnersScene) {
  ASSERT_TRUE(game.LoadScene("Probe"));
  game.Step();
  // One routine belongs to an object of the scene and one to a survivor. Neither can finish by
  // itself, so a drop from 2 to 1 must come from the scene change.
  eng().StartRoutine(*game.Find("Manager"), WaitForever());
  Object& keeper = eng().CreateObject("Keeper");
  eng().DontDestroyOnLoad(keeper);
  eng().StartRoutine(keeper, WaitForever());
  EXPECT_EQ(eng().RoutineCount(), 2u);
  ASSERT_TRUE(eng().LoadScene("Other"));
  game.Step(2);
  EXPECT_EQ(eng().RoutineCount(), 1u);  // the survivor's goes on
}

TEST_F(SceneTest, TriggerAreasRaiseEnterAndLeaveAlsoOnHideAndDestroy) {
  ASSERT_TRUE(game.LoadScene("Probe"));
  // Gives the area a Probe of its own, so both sides of each contact are written down and can be
  // checked.
  eng().AddComponent<Probe>(*game.Find("Area"));
  Object* mover = eng().Instantiate("Prefabs/Mover", {3, 0, 0});
  game.Step();
  journal.clear();
  struct Case {
    const char* what;
    std::function<void()> act;
    int enters, exits;
  };
  // The cases run in order, each from where the last one left the mover. Contact holds at x 0.6
  // and is gone at 0.8. Hiding, showing and destroying leave the position at 0, so those calls
  // come from the change of state alone.
  std::vector<Case> cases = {
      {"moves in",
       [&] {
         mover->SetWorldPosition({0.6f, 0, 0});
       },
       1, 0},
      {"stays", [] {}, 0, 0},
      {"moves out",
       [&] {
         mover->SetWorldPosition({0.8f, 0, 0});
       },
       0, 1},
      {"back in",
       [&] {
         mover->SetWorldPosition({0, 0, 0});
       },
       1, 0},
      {"hidden", [&] { mover->SetActive(false); }, 0, 1},
      {"shown", [&] { mover->SetActive(true); }, 1, 0},
      {"destroyed inside", [&] { eng().Destroy(*mover); }, 0, 1},
      {"gone", [] {}, 0, 0},
  };
  for (auto& c : cases) {
    // Cleared before acting, so the counts cover one action and one frame. The two cases that do
    // nothing then prove that no call is repeated while nothing changes.
    journal.clear();
    c.act();
    game.Step();
    EXPECT_EQ(Count("enter:Mover<Area"), c.enters) << c.what;
    EXPECT_EQ(Count("exit:Mover<Area"), c.exits) << c.what;
    EXPECT_EQ(Count("enter:Area<Mover"), c.enters) << c.what << " (the area's side)";
    EXPECT_EQ(Count("exit:Area<Mover"), c.exits) << c.what << " (the area's side)";
  }
}

TEST_F(SceneTest, LoadingByNameHappensAtTheEndOfTheFrame) {
  ASSERT_TRUE(game.LoadScene("Probe"));
  game.Step();
  ASSERT_TRUE(eng().LoadScene("Other"));
  // The call has accepted the new scene, but the old one stays active until the frame is over, so
  // code later in the same frame still finds its objects.
  EXPECT_EQ(game.SceneName(), "Probe");
  game.Step();
  EXPECT_EQ(game.SceneName(), "Other");
  EXPECT_NE(game.Find("Marker"), nullptr);
  EXPECT_EQ(game.Find("Manager"), nullptr);

  // An unknown scene is refused at the call itself. The step after it shows that no change was
  // left queued.
  EXPECT_FALSE(eng().LoadScene("NoSuchScene"));
  EXPECT_NE(eng().LastError().find("NoSuchScene"), std::string::npos);
  game.Step();
  EXPECT_EQ(game.SceneName(), "Other");
}

TEST_F(SceneTest, BackgroundLoadWaitsAtNinetyPercentForActivation) {
  ASSERT_TRUE(game.LoadScene("Probe"));
  game.Step();
  auto op = eng().LoadSceneAsync("Other");
  // Set before any frame runs. Once the load were ready with this still true, it would be free to
  // switch scenes.
  op->allowSceneActivation = false;
  game.Step(10);
  // Ten frames are given to the load, and the progress rests at 0.9 for as long as activation is
  // held back. One frame after release it reads 1 and the scene has changed.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(game.SceneName(), "Probe");
  op->allowSceneActivation = true;
  game.Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(game.SceneName(), "Other");
}

TEST_F(SceneTest, SurvivorsKeepTheirObjectsAndHandlesAcrossSceneChanges) {
  ASSERT_TRUE(game.LoadScene("Probe"));
  game.Step();
  Object* manager = game.Find("Manager");
  Handle kept = manager->GetHandle();
  // Taken from an object that is not kept, as the contrast: after the change this handle is empty
  // while the manager's still leads to the same object.
  Handle dropped = game.Find("Panel")->GetHandle();
  eng().DontDestroyOnLoad(*manager);
  eng().LoadScene("Other");
  game.Step();
  EXPECT_EQ(kept.Get(), game.Find("Manager"));
  EXPECT_FALSE(dropped);
  int before = ProbeOn("Manager").updates;
  game.Step();
  // Exactly one more update in one more frame: the survivor is neither forgotten nor updated twice
  // after its move out of the scene.
  EXPECT_EQ(ProbeOn("Manager").updates, before + 1);
}

TEST_F(SceneTest, HandlesReadAsGoneAsSoonAsTheObjectIsDestroyed) {
  ASSERT_TRUE(game.LoadScene("Probe"));
  game.Step();
  Object* panel = game.Find("Panel");
  Handle h = panel->GetHandle();
  Handle child = game.Find("Front")->GetHandle();
  eng().Destroy(*panel);
  // Checked before a frame has run, so handles must not wait for the end of the frame. The same
  // checks after the step show that the answer does not change back.
  EXPECT_FALSE(h);
  EXPECT_FALSE(child);  // children go with their parent
  EXPECT_EQ(game.Find("Front"), nullptr);
  game.Step();
  EXPECT_FALSE(h);
  // The manager is not under the panel, so destroying the panel must leave it alone.
  EXPECT_EQ(Count("destroy:Manager"), 0);
}

TEST_F(SceneTest, UiObjectsLiveInDesignPixelsAndReportWorldUnits) {
  ASSERT_TRUE(game.LoadScene("Probe"));
  // "Panel" hangs 200 px below the top edge of the 1280 px design area.
  Vec3 panel = game.WorldPosition("Panel");
  // Half of 1280 is 640, less 200 gives 440 pixels above the centre. At 100 pixels to a world unit
  // that is 4.4.
  EXPECT_FLOAT_EQ(panel.y, (640.0f - 200.0f) / 100.0f);
  Vec3 front = game.WorldPosition("Front");
  EXPECT_FLOAT_EQ(front.x, 0.5f);
  Rect r = game.Find("Front")->ScreenRect();
  EXPECT_FLOAT_EQ(r.w, 100);
  // The screen rectangle stays in design pixels, so the same height reads 440 here and 4.4 as a
  // world position.
  EXPECT_FLOAT_EQ(r.cy, 440);

  Object* mover = eng().Instantiate("Prefabs/Mover", {1, 2, 0});
  // The new parent measures in pixels and the mover in world units. Its local values have to be
  // converted so that it stays at (1, 2) in the world.
  mover->SetParent(game.Find("Panel"));
  EXPECT_NEAR(mover->WorldPosition().x, 1, 1e-5);
  EXPECT_NEAR(mover->WorldPosition().y, 2, 1e-5);
  game.Find("Panel")->SetWorldPosition({0, 0, 0});
  // The panel went from 4.4 down to 0 and carried its child along by the same distance, so 2
  // becomes -2.4.
  EXPECT_NEAR(mover->WorldPosition().y, 2 - 4.4f, 1e-5);
}

TEST_F(SceneTest, TemplatesCanBeUsedInScenesWithOverrides) {
  ASSERT_TRUE(game.LoadScene("Templated"));
  Object* o = game.Find("FromTemplate");
  ASSERT_NE(o, nullptr);
  EXPECT_NE(o->GetComponent<Probe>(), nullptr);
  EXPECT_FLOAT_EQ(o->WorldPosition().x, 3);
  Object* nested = eng().Instantiate("Prefabs/Nested", {0, -1, 0});
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(nested->Name(), "NestedMover");
  // The position given to Instantiate counts in the world for a template built on another one too.
  EXPECT_FLOAT_EQ(nested->WorldPosition().y, -1);
}

TEST_F(SceneTest, PressesGoToTheTopmostButtonAndKeysMoveTheFocus) {
  ASSERT_TRUE(game.LoadScene("Probe"));
  game.Step();
  journal.clear();
  game.Tap("Front");  // "Front" lies over "Back"
  // Compares the whole journal, so a second press passed on to "Back" underneath would fail the
  // test.
  EXPECT_EQ(journal, std::vector<std::string>{"press:Front"});
  journal.clear();
  // Front is 100 pixels wide around x 50, so it covers 0 to 100. A press at -100 on the same
  // height misses it and lands on Back.
  eng().PushInput({InputEvent::Type::POINTER_DOWN, {-100, 440}});
  eng().PushInput({InputEvent::Type::POINTER_UP, {-100, 440}});
  game.Step();
  EXPECT_EQ(journal, std::vector<std::string>{"press:Back"});
  journal.clear();
  // A press that slides off the button before release does nothing.
  eng().PushInput({InputEvent::Type::POINTER_DOWN, {-100, 440}});
  eng().PushInput({InputEvent::Type::POINTER_MOVE, {-100, 0}});
  // The release comes 440 pixels below the press. Both ends have to be on the button for its
  // handler to run.
  eng().PushInput({InputEvent::Type::POINTER_UP, {-100, 0}});
  game.Step();
  EXPECT_TRUE(journal.empty());

  // The key presses Front directly, with no pointer involved and no focus asked for first.
  game.Key("F");
  EXPECT_EQ(journal, std::vector<std::string>{"press:Front"});
  journal.clear();
  game.Key("Tab");
  EXPECT_EQ(eng().FocusedButton(), game.Find("Back")->GetComponent<Button>());
  game.Key("Tab");
  EXPECT_EQ(eng().FocusedButton(), game.Find("Front")->GetComponent<Button>());
  // The focus goes from Front to Back again, which shows only through the press that Return sends.
  game.Key("Tab", true);
  game.Key("Return");
  EXPECT_EQ(journal, std::vector<std::string>{"press:Back"});
  journal.clear();
  // Hiding the parent is enough. Front's own flag is not touched, yet neither a tap nor its key
  // may reach it.
  game.Find("Panel")->SetActive(false);
  game.Tap("Front");
  game.Key("F");
  EXPECT_TRUE(journal.empty()) << "hidden buttons take no input";
}

TEST_F(SceneTest, AppPauseReachesEveryComponentOnce) {
  ASSERT_TRUE(game.LoadScene("Probe"));
  game.Step();
  journal.clear();
  game.AppPause(true);
  // Repeats the state the app is already in, so it must not be passed on. The journal then holds
  // one pause and one resume.
  game.AppPause(true);
  game.AppPause(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"pause", "resume"}));
}

// Whatever is drawn has had its Awake and Start, so a new scene never flashes up half set up.
TEST_F(SceneTest, NothingIsDrawnBeforeItsStartRan) {
  // Filled anew in each turn of the loop. The last case captures it by reference and so acts on
  // that turn's object.
  Object* late = nullptr;
  struct Case {
    const char* what;
    std::function<void()> act;  // run in an Update, as a handler or a manager would
    const char* drawn;          // an object that shows once it has happened
  };
  const Case cases[] = {
      {"a scene loaded by name", [&] { eng().LoadScene("Probe"); }, "Manager"},
      {"a scene loaded in the background", [&] { eng().LoadSceneAsync("Probe"); }, "Manager"},
      {"a template made in an update",
       [&] {
         eng().Instantiate("Prefabs/Mover", {0, 0, 0});
       },
       "Mover"},
      {"an object shown in an update", [&] { late->SetActive(true); }, "Late"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(game.LoadScene("Other"));
    Object& hidden = eng().CreateObject("Late");
    // Hidden before the Probe is added, so that component has had no chance to start until the
    // case shows the object.
    hidden.SetActive(false);
    eng().AddComponent<Probe>(hidden);
    late = &hidden;
    Probe& trigger = eng().AddComponent<Probe>(*game.Find("Marker"));
    bool done = false;
    trigger.onUpdate = [&] {
      // The act runs in the first update only. Repeating it would queue the same load or make
      // another template on each later frame.
      if (!done) c.act();
      done = true;
    };
    std::vector<std::string> unstarted;
    bool seen = false;
    // Stops at the first frame in which the awaited object is drawn. The limit of ten leaves a
    // background load time to finish but keeps a failure from looping on.
    for (int frame = 0; frame < 10 && !seen; ++frame)
      eng().Frame(1.0f / 60, [&] {
        eng().VisitDrawable([&](Object& o) {
          // The visit may pass hidden or destroyed objects. They are not on screen, so they are
          // allowed to be unstarted.
          if (o.Destroyed() || !o.ActiveInHierarchy()) return;
          if (o.Name() == c.drawn) seen = true;
          for (auto& component : o.Components())
            if (!component->Started()) unstarted.push_back(o.Name() + "/" + component->TypeName());
        });
      });
    // Without this a case whose object never appeared would pass, having found nothing unstarted.
    EXPECT_TRUE(seen);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(unstarted.empty()) << unstarted.front();
  }
}

// Scene files with a fault: each must fail with a message naming the file, the object and the fault.
TEST_F(SceneTest, BadSceneFilesFailWithAClearMessage) {
  zolvani::testing::TempDir dir;
  std::filesystem::create_directories(dir.Path() + "/scenes");
  // Adds the folder to the places already searched, so the Probe scene from the fixtures can still
  // be loaded.
  eng().GetResources().AddRoot(dir.Path());
  struct Case {
    const char* file;
    const char* content;
    std::vector<std::string> mentions;
  };
  // Faults inside an object must name that object, and for a nested one the child itself: the bad
  // scale is reported for 'G', not for its parent 'F'. Broken JSON and a missing name leave no
  // object to name, so there the file is asked for.
  std::vector<Case> cases = {
      {"BadJson", "{ \"objects\": [ ", {"BadJson.json", "JSON"}},
      {"UnknownComponent", R"({"objects":[{"name":"A","components":["Nope"]}]})", {"'A'", "Nope"}},
      {"UnknownHandler",
       R"({"objects":[{"name":"B","button":{"onClick":"Probe.Missing"}}]})",
       {"'B'", "Probe.Missing"}},
      {"MissingPicture",
       R"({"objects":[{"name":"C","image":{"picture":"images/none.svg"}}]})",
       {"'C'", "images/none.svg"}},
      {"NoName", R"({"objects":[{"pos":[0,0]}]})", {"NoName.json", "name"}},
      {"BadAnchor", R"({"objects":[{"name":"D","rect":{"anchor":"middle"}}]})", {"'D'", "middle"}},
      {"UnknownKey", R"({"objects":[{"name":"E","colour":"#fff"}]})", {"'E'", "colour"}},
      {"BadChild", R"({"objects":[{"name":"F","children":[{"name":"G","scale":"big"}]}]})", {"'G'", "scale"}},
      {"BadKey", R"({"objects":[{"name":"H","button":{"keys":["Enter!"]}}]})", {"'H'", "Enter!"}},
  };
  ASSERT_TRUE(game.LoadScene("Probe"));
  for (auto& c : cases) {
    // The stream is a temporary, so it is closed and the file complete before the next line tries
    // to load it.
    std::ofstream(dir.Path() + "/scenes/" + c.file + ".json") << c.content;
    EXPECT_FALSE(eng().LoadScene(c.file)) << c.file;
    for (auto& m : c.mentions)
      EXPECT_NE(eng().LastError().find(m), std::string::npos) << c.file << ": " << eng().LastError();
  }
  // A frame is run because changes of scene take effect at its end. Still being in "Probe" shows
  // that none of the failed loads left one waiting.
  game.Step();
  EXPECT_EQ(game.SceneName(), "Probe");
}

}  // namespace
