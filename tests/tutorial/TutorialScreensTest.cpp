#include <gtest/gtest.h>

#include "GameHarness.h"
#include "ScreenCheck.h"
#include "engine/Widgets.h"
#include "platform/HeadlessCanvas.h"
#include "platform/Renderer.h"
#include "text/LocalizeManager.h"
#include "tutorial/TutorialManager.h"

namespace zolvani::testing {
namespace {

// The tutorial at its moments in both languages (PNGs under the build folder, to look at); every
// label shown, and every sentence of the script, fits its box at a readable size.
class TutorialScreens : public ScreensInLanguage {
 protected:
  void SetUp() override {
    GameHarness::Options options;
    options.language = GetParam();
    h = std::make_unique<GameHarness>(options);
    ASSERT_TRUE(h->LoadScene(TutorialManager::SCENE_NAME)) << h->Engine().LastError();
    h->Step(1);
  }
  TutorialManager& Tm() { return *h->Find(TutorialManager::OBJECT_NAME)->GetComponent<TutorialManager>(); }
  // Taps on, answering right and waiting out the demonstration, until `index` is the next step.
  void AdvanceTo(int index) {
    for (int guard = 0; guard < 4000 && Tm().tutorialIndex < index; ++guard) {
      const int at = Tm().tutorialIndex;
      if (at == 5 || at == 12 || at == 20)
        h->Tap("Option1");
      else if (Tm().isForwardMessageDisable)
        h->Step(1);
      else
        h->Tap("HiyokoBubble");
    }
    ASSERT_EQ(Tm().tutorialIndex, index);
  }
  std::string Name(const char* moment) { return std::string("tutorial_") + GetParam() + "_" + moment; }

  std::unique_ptr<GameHarness> h;
};

TEST_P(TutorialScreens, EveryMomentFitsItsBoxes) {
  h->StepSeconds(0.1f);
  ShootAndCheck(h->Engine(), Name("greeting"));
  AdvanceTo(5);
  ShootAndCheck(h->Engine(), Name("question"));
  AdvanceTo(12);
  ShootAndCheck(h->Engine(), Name("halted"));
  AdvanceTo(16);
  h->StepSeconds(3);
  ShootAndCheck(h->Engine(), Name("meter"));
  AdvanceTo(24);
  ShootAndCheck(h->Engine(), Name("end"));
}

TEST_P(TutorialScreens, EverySentenceIsReadableInTheBubble) {
  platform::HeadlessCanvas canvas;
  platform::Renderer renderer(canvas.Renderer(), h->Engine().GetResources(), [](const std::string&) {});
  engine::Object* bubble = h->Find("HiyokoText");
  auto& label = *bubble->GetComponent<engine::Text>();
  const engine::Rect r = bubble->ScreenRect();
  for (int n = 0; n < TutorialManager::SENTENCE_COUNT; ++n) {
    label.text = LocalizeManager::GetTutorialSentence(n);
    if (label.text.empty()) continue;
    auto placed = renderer.Texts().Render(label, r.w, r.h, 1.0f);
    EXPECT_GE(placed.pixelSize, 0.75f * label.fontSize) << n << " \"" << label.text << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, TutorialScreens, ::testing::Values("ja", "en"));

}  // namespace
}  // namespace zolvani::testing
