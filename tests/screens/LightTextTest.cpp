#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "core/PrefsKeys.h"
#include "engine/Widgets.h"

namespace {

using zolvani::testing::Screens;

// White or near-white lettering sits on coloured buttons and pictures; thin, faded or without an
// edge it melts into them at phone size. Each such label on show must be opaque, bold and outlined.
std::vector<std::string> FaintLightLabels(Screens& s) {
  std::vector<std::string> faint;
  s.Eng().VisitDrawable([&](engine::Object& o) {
    if (o.Destroyed() || !o.ActiveInHierarchy()) return;
    const auto* t = o.GetComponent<engine::Text>();
    if (!t || t->text.empty()) return;
    const engine::Color& c = t->color;
    if (c.r < 230 || c.g < 230 || c.b < 230) return;  // dark lettering reads on the light panels
    if (c.a < 255 || !t->bold || t->outline.a == 0 || t->outlineWidth <= 0)
      faint.push_back(o.Name() + " \"" + t->text + "\"");
  });
  return faint;
}

TEST(LightText, LettersOnColourAreBoldOpaqueAndOutlined) {
  struct Case {
    const char* scene;
    std::function<void(Screens&)> prepare;  // brings the answer buttons on show where there are some
  };
  const Case cases[] = {
      {"Title", {}},
      {"MusicSelect", {}},
      {"Record", {}},
      {"Settings", {}},
      {"ModeAScene",
       [](Screens& s) {
         s.H().Key("1");
         s.H().StepSeconds(1);
       }},
      {"Tutorial",
       [](Screens& s) {
         for (int i = 0; i < 40 && !s.H().IsShown("Option1"); ++i) {
           s.H().Key("Space");
           s.H().StepSeconds(0.5f);
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Screens s;
    s.H().Prefs().SetInt(zolvani::PrefsKeys::MusicUnlock(0), 1);
    ASSERT_TRUE(s.Open(c.scene)) << s.Eng().LastError();
    s.H().StepSeconds(1);
    if (c.prepare) c.prepare(s);
    EXPECT_EQ(FaintLightLabels(s), std::vector<std::string>{});
  }
}

}  // namespace
