// The lookups kept for large scenes (the name index, remembered component types, the start pass
// that skips quiet frames, the contact sweep kept in order) answer as a plain walk of the scene would.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"

using namespace engine;
using zolvani::testing::GameHarness;

namespace {

// Leaves the game's own types unregistered, so these tests work with the engine's objects and the
// components defined here.
GameHarness::Options Plain() {
  GameHarness::Options o;
  o.registerGame = false;
  return o;
}

// The first object of that name, depth first, shown or hidden, not destroyed: what Find must return.
Object* Walk(Engine& e, const std::string& name) {
  // Visit has no early stop here, so the guard on found is what keeps the first match and ignores
  // later ones. The active scene is walked before the persistent objects, so of two objects with
  // one name the scene's own wins.
  Object* found = nullptr;
  auto look = [&](Object& o) {
    if (!found && !o.Destroyed() && o.Name() == name) found = &o;
  };
  e.ActiveScene().Visit(look);
  e.PersistentObjects().Visit(look);
  return found;
}

// Runs the same list of names through Find and Walk after each change. Some names exist only for
// part of the test and "Nobody" at no point, so misses are asked for as well as hits, and an
// answer remembered from before a change would show.
TEST(ScaleTest, FindByNameAnswersAsAWalkWouldThroughEveryChange) {
  GameHarness game(Plain());
  Engine& e = game.Engine();
  Object& a = e.CreateObject("A");
  Object& b = e.CreateObject("B");
  Object& child = e.CreateObject("Child", &a);
  e.CreateObject("Twin", &b);
  Object& firstTwin = e.CreateObject("Twin", &a);  // earlier depth first, created later
  const char* names[] = {"A", "B", "Child", "Twin", "Renamed", "Kept", "Nobody"};
  auto check = [&](const std::string& when) {
    for (const char* n : names) EXPECT_EQ(e.Find(n), Walk(e, n)) << n << " " << when;
  };
  check("at first");
  EXPECT_EQ(e.Find("Twin"), &firstTwin);
  child.SetName("Renamed");
  check("after a rename");
  EXPECT_EQ(e.Find("Child"), nullptr);
  Object& kept = e.CreateObject("Kept");
  e.DontDestroyOnLoad(kept);
  // The name "Child" was freed by the rename and has already been looked up without success, so
  // this checks that an earlier miss does not outlive the new object.
  e.CreateObject("Child", &kept);  // made under an object that survives scene changes
  check("after a move to the surviving objects");
  child.SetParent(&kept);
  check("after a move to another parent");
  // Checked before the frame ends: Walk skips destroyed objects, so Find must at once give up this
  // twin and answer with the one under B.
  e.Destroy(firstTwin);
  check("after a destroy");
  game.Step();
  check("after the frame");
}

class Counter : public Component {
 public:
  const char* TypeName() const override { return "Counter"; }
  void Start() override { ++starts; }
  void Update() override { ++updates; }
  int starts = 0, updates = 0;
};
class Special : public Counter {
 public:
  const char* TypeName() const override { return "Special"; }
};

TEST(ScaleTest, ComponentsAreFoundByTypeAlsoWhenAddedAfterALookup) {
  GameHarness game(Plain());
  Engine& e = game.Engine();
  Object& o = e.CreateObject("O");
  // Both lookups miss while the object has no components. A remembered "none" must give way once
  // Special and Image are added below.
  EXPECT_EQ(o.GetComponent<Counter>(), nullptr);
  EXPECT_EQ(o.GetComponent<Image>(), nullptr);
  auto& special = e.AddComponent<Special>(o);
  EXPECT_EQ(o.GetComponent<Counter>(), &special) << "a derived component answers for its base";
  EXPECT_EQ(o.GetComponent<Special>(), &special);
  auto& image = e.AddComponent<Image>(o);
  EXPECT_EQ(o.GetComponent<Image>(), &image);
  EXPECT_EQ(o.GetComponent<Counter>(), &special);
  EXPECT_EQ(o.GetComponent<Text>(), nullptr);
}

TEST(ScaleTest, ComponentsStartWhenShownAndWhenAddedOnQuietFrames) {
  GameHarness game(Plain());
  Engine& e = game.Engine();
  Object& panel = e.CreateObject("Panel");
  Object& hidden = e.CreateObject("Hidden", &panel);
  auto& waiting = e.AddComponent<Counter>(hidden);
  panel.SetActive(false);
  auto& shown = e.AddComponent<Counter>(e.CreateObject("Shown"));
  game.Step(5);
  EXPECT_EQ(shown.starts, 1);
  EXPECT_EQ(waiting.starts, 0);
  panel.SetActive(true);  // its parent shown, after many quiet frames
  game.Step();
  EXPECT_EQ(waiting.starts, 1);
  EXPECT_EQ(waiting.updates, 1) << "started and updated in the frame it was shown";
  auto& late = e.AddComponent<Counter>(shown.GetObject());  // onto an object that started long ago
  game.Step();
  EXPECT_EQ(late.starts, 1);
  game.Step(3);
  // Each count was 1 when checked above, so a sum of 3 after three more frames means nothing was
  // started a second time.
  EXPECT_EQ(shown.starts + waiting.starts + late.starts, 3) << "each starts once";
}

// Holds the objects now in contact, as told by the enter and exit calls alone. A missed exit
// leaves a stale entry and a missed enter leaves a gap, so either shows when the set is compared.
class Contacts : public Component {
 public:
  const char* TypeName() const override { return "Contacts"; }
  void OnTriggerEnter2D(Object& other) override { touching.insert(&other); }
  void OnTriggerExit2D(Object& other) override { touching.erase(&other); }
  std::set<Object*> touching;
};

TEST(ScaleTest, ContactsStayRightAsCollidersOvertakeEachOther) {
  GameHarness game(Plain());
  Engine& e = game.Engine();
  struct Mover {
    Object* o;
    Collider2D* c;
    Contacts* seen;
    float speed;
  };
  std::vector<Mover> movers;
  // The fixed seed repeats the same layout and speeds on each run, so a failure at a given frame
  // can be reproduced.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> place(-5, 5), speed(-0.2f, 0.2f);
  for (int i = 0; i < 120; ++i) {
    Object& o = e.CreateObject("M" + std::to_string(i));
    // Heights stay within -0.5 to 0.5 while the colliders are 0.5 tall, so the order along x
    // largely decides who touches whom.
    o.SetLocalPosition({place(random), place(random) * 0.1f, 0});
    auto& c = e.AddComponent<Collider2D>(o);
    c.size = {0.3f + 0.01f * static_cast<float>(i % 7), 0.5f};
    // Colliders 0, 3, 6 and so on are solid. A pair of two solid ones raises no trigger calls,
    // which the expected set below allows for.
    c.isTrigger = i % 3 != 0;
    movers.push_back({&o, &c, &e.AddComponent<Contacts>(o), speed(random)});
  }
  for (int frame = 0; frame < 120; ++frame) {
    for (auto& m : movers) m.o->Translate({m.speed, 0, 0});
    // Hidden for the steps of frames 40 to 59. Its contacts must end on both sides and come back
    // at frame 60.
    if (frame == 40) movers[5].o->SetActive(false);
    if (frame == 60) movers[5].o->SetActive(true);
    if (frame == 80) {
      e.Destroy(*movers[9].o);
      // The entry has to go before the comparison below, which reads through the raw pointers of
      // each mover left in the list.
      movers.erase(movers.begin() + 9);
    }
    game.Step();
    for (auto& m : movers) {
      // Tests each pair directly, with no ordering to rely on, so it stays right however the
      // colliders have passed each other.
      std::set<Object*> expected;
      for (auto& n : movers)
        if (&n != &m && m.o->ActiveInHierarchy() && n.o->ActiveInHierarchy() &&
            (m.c->isTrigger || n.c->isTrigger) && m.c->Overlaps(*n.c))
          expected.insert(n.o);
      ASSERT_EQ(m.seen->touching, expected) << m.o->Name() << " at frame " << frame;
    }
  }
}

}  // namespace
