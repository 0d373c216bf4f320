#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "core/PrefsKeys.h"
#include "engine/Widgets.h"
#include "play/MissListPanel.h"

namespace zolvani::testing {
namespace {

std::string NameOf(const engine::Object* o) {
  return o ? o->Name() : "nothing";
}

// Counts the presses of every button on show, apart for those inside the panel and those beneath it,
// after whatever each press does.
class Presses {
 public:
  Presses(GameHarness& h, const std::string& panel) {
    h.Engine().VisitDrawable([&](engine::Object& o) {
      auto* b = o.GetComponent<engine::Button>();
      if (!b || o.Destroyed()) return;
      const bool in = Inside(&o, panel);
      (in ? insideKeys : beneathKeys).insert(b->keys.begin(), b->keys.end());
      auto counts = this->counts;
      std::string name = o.Name();
      b->onClickListener = [counts, in, name, then = b->onClickListener] {
        (*counts)[(in ? "inside " : "beneath ") + name]++;
        if (then) then();
      };
    });
  }
  std::vector<std::string> Beneath() const {
    std::vector<std::string> out;
    for (auto& [name, n] : *counts)
      if (name.rfind("beneath ", 0) == 0) out.push_back(name);
    return out;
  }
  int Of(const std::string& what) const {
    auto it = counts->find(what);
    return it == counts->end() ? 0 : it->second;
  }
  // The keys a button beneath binds and none inside does: each must do nothing while the panel is up.
  // (A pad button unbound on the panel acts as its keyboard key there: B goes back.)
  std::set<std::string> KeysOnlyBeneath() const {
    std::set<std::string> out;
    for (const auto& k : beneathKeys)
      if (!insideKeys.count(k) && k != "Return" && k != "Space" && k.rfind("Pad", 0) != 0) out.insert(k);
    return out;
  }

 private:
  std::shared_ptr<std::map<std::string, int>> counts = std::make_shared<std::map<std::string, int>>();
  std::set<std::string> insideKeys, beneathKeys;
};

// A panel that covers a screen, reached as a player reaches it.
struct PanelCase {
  const char* name;
  const char* panel;                              // the object the focus must stay inside
  std::function<std::unique_ptr<Stage>()> reach;  // the screen beneath, with the focus on one of its buttons
  std::function<void(Stage&)> open;               // opens the panel over it
  std::function<void(Stage&)> close;              // closes it again (none: it stays till the scene goes)
};

void TabTo(Stage& s, const std::string& name) {
  for (int i = 0; i < 40 && NameOf(s.H().Engine().Focused()) != name; ++i) s.Key("Tab");
  ASSERT_EQ(NameOf(s.H().Engine().Focused()), name);
}

std::unique_ptr<Stage> OnScreen(const char* scene, const char* focus) {
  auto s = std::make_unique<Stage>("2.0");
  s->H().Prefs().SetInt(PrefsKeys::MusicUnlock(0), 1);
  EXPECT_TRUE(s->H().LoadScene(scene)) << s->H().Engine().LastError();
  s->StepSeconds(0.5f);
  TabTo(*s, focus);
  return s;
}

// A stage played to its end with one miss, and the result shown whole.
std::unique_ptr<Stage> AtResult() {
  auto s = std::make_unique<Stage>("2.0");
  EXPECT_TRUE(s->Load());
  s->StepUntilPlay();
  TabTo(*s, "OptionLeft");
  s->StepToClock(2.0f);
  s->Press(false);
  for (int i = 0; i < 20 * 60 && !(s->H().IsShown("RetryButton") && !s->H().IsShown("ResultSkipButton")); ++i)
    s->Step();
  EXPECT_TRUE(s->H().IsShown("RetryButton"));
  EXPECT_FALSE(s->H().IsShown("ResultSkipButton"));
  return s;
}

std::vector<MissListPanel::Line> SevenLines() {
  std::vector<MissListPanel::Line> lines;
  for (int i = 0; i < 7; ++i) lines.push_back({"Na", "Sodium", "x" + std::to_string(i + 1)});
  return lines;
}

// Every panel that covers a screen holds the keyboard inside itself while it is open: Tab, Shift+Tab
// and the arrows go round its own buttons only, Enter presses one of them, no key reaches a button
// beneath; closed, it gives the focus back where it was.
TEST(CoveringPanels, HoldTheKeyboardWhileOpenAndGiveTheFocusBack) {
  const PanelCase cases[] = {
      {"record's words to practise", "MissListPanel", [] { return OnScreen("Record", "TitleButton"); },
       [](Stage& s) { s.H().Find("MissList")->GetComponent<MissListPanel>()->Open(SevenLines()); },
       [](Stage& s) { s.Key("Escape"); }},
      {"credits", "CreditPanel", [] { return OnScreen("Settings", "CreditButton"); },
       [](Stage& s) { s.Key("Return"); }, [](Stage& s) { s.Key("Escape"); }},
      {"question types", "QuizTypeSelectPanel",
       [] { return OnScreen("MusicSelect", "BackDecidePanelDecideButton"); },
       [](Stage& s) { s.Key("Return"); }, [](Stage& s) { s.Key("Escape"); }},
      {"advert card", "HouseAdInterstitial", [] { return OnScreen("Title", "RecordButton"); },
       [](Stage& s) {
         ASSERT_NE(s.H().Engine().Instantiate("Prefabs/HouseAdInterstitial", {}), nullptr);
         s.Step();
       },
       [](Stage& s) {
         s.H().Engine().Destroy(*s.H().Find("HouseAdInterstitial"));
         s.Step();
       }},
      {"the question whether to close the game", "QuitPanel",
       [] { return OnScreen("Title", "TutorialButton"); }, [](Stage& s) { s.Key("Escape"); },
       [](Stage& s) { s.Key("Escape"); }},
      {"pause", "PausePanel",
       [] {
         auto s = std::make_unique<Stage>("3.0,6.0");
         EXPECT_TRUE(s->Load());
         s->StepUntilPlay();
         TabTo(*s, "OptionRight");
         return s;
       },
       [](Stage& s) { s.Key("P"); }, [](Stage& s) { s.Key("Escape"); }},
      {"result", "ResultPanel", [] { return std::unique_ptr<Stage>(); }, nullptr, nullptr},
      {"the stage's misses", "MissListPanel",
       [] {
         auto s = AtResult();
         TabTo(*s, "MissListButton");
         return s;
       },
       [](Stage& s) { s.Key("Return"); }, [](Stage& s) { s.Key("Escape"); }},
  };
  for (const PanelCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The result comes over the stage by itself: the focus was on an answer.
    std::unique_ptr<Stage> s = c.open ? c.reach() : AtResult();
    ASSERT_TRUE(s);
    engine::Engine& eng = s->H().Engine();
    engine::Object* before = c.open ? eng.Focused() : nullptr;
    ASSERT_TRUE(!c.open || before);
    if (c.open) c.open(*s);
    s->Step();
    ASSERT_TRUE(s->H().IsShown(c.panel));
    ASSERT_TRUE(eng.CoveringPanel() != nullptr && Inside(eng.CoveringPanel(), c.panel))
        << NameOf(eng.CoveringPanel());
    EXPECT_TRUE(!eng.Focused() || Inside(eng.Focused(), c.panel)) << NameOf(eng.Focused());
    auto presses = std::make_unique<Presses>(s->H(), c.panel);

    std::set<std::string> stops;
    for (bool back : {false, true})
      for (int i = 0; i < 12; ++i) {
        s->H().Key("Tab", back);
        EXPECT_TRUE(Inside(eng.Focused(), c.panel)) << "Tab: " << NameOf(eng.Focused());
        stops.insert(NameOf(eng.Focused()));
      }
    EXPECT_GE(stops.size(), 1u);
    for (const char* arrow : {"Up", "Down", "Left", "Right", "Down", "Up"}) {
      s->Key(arrow);
      EXPECT_TRUE(Inside(eng.Focused(), c.panel)) << arrow << ": " << NameOf(eng.Focused());
    }
    for (const std::string& key : presses->KeysOnlyBeneath()) s->Key(key);
    EXPECT_EQ(presses->Beneath(), std::vector<std::string>{});
    ASSERT_TRUE(s->H().IsShown(c.panel));

    if (c.close) {
      c.close(*s);
      s->Step();
      EXPECT_FALSE(s->H().IsShown(c.panel));
      EXPECT_EQ(NameOf(eng.Focused()), NameOf(before)) << "the focus comes back where it was";
      c.open(*s);
      s->Step();
      presses = std::make_unique<Presses>(s->H(), c.panel);
    }
    // Enter presses the button the focus stands on, inside the panel.
    s->H().Key("Tab");
    const std::string pressed = NameOf(eng.Focused());
    ASSERT_TRUE(Inside(eng.Focused(), c.panel)) << pressed;
    s->H().Key("Return");
    EXPECT_EQ(presses->Of("inside " + pressed), 1) << pressed;
    EXPECT_EQ(presses->Beneath(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace zolvani::testing
