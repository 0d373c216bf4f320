#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "GameHarness.h"
#include "LabelFit.h"
#include "ScreenCheck.h"
#include "engine/Ads.h"
#include "engine/Widgets.h"
#include "platform/DesktopShareService.h"
#include "platform/FontLibrary.h"
#include "platform/HeadlessCanvas.h"
#include "platform/HouseAds.h"
#include "platform/PlatformTexts.h"
#include "platform/TextLayout.h"
#include "platform/TextRenderer.h"
#include "platform/WebShareService.h"

namespace zolvani::testing {
namespace {

TEST(PlatformTexts, EntriesByLanguageWithVariantsAndValues) {
  std::string why;
  const auto texts = platform::PlatformTexts::Parse(R"({ "comment": "ignored",
      "Plain_en": "Hello", "Plain_jp": "こんにちは", "OnlyEnglish_en": "Only",
      "Fact_1_en": "one", "Fact_1_jp": "いち", "Fact_2_en": "two", "Fact_3_jp": "さん",
      "Fact_5_en": "after a gap", "Where_en": "at {picture}, {picture}" })",
                                                    why);
  EXPECT_EQ(why, "");
  struct Case {
    const char* stem;
    bool japanese;
    const char* expected;
  };
  const Case cases[] = {{"Plain", false, "Hello"},     {"Plain", true, "こんにちは"},
                        {"OnlyEnglish", true, "Only"}, {"Missing", false, ""},
                        {"Fact_2", true, "two"},       {"comment", false, ""}};
  for (const auto& c : cases) EXPECT_EQ(texts.Get(c.stem, c.japanese), c.expected) << c.stem << c.japanese;
  EXPECT_EQ(texts.Variants("Fact"), 3u);  // counted up to the first number missing
  EXPECT_EQ(texts.Variants("Plain"), 0u);
}

TEST(PlatformTexts, ADamagedFileSaysWhyAndKeepsWhatIsGood) {
  struct Case {
    const char* json;
    const char* why;
    const char* keptStem;
  };
  const Case cases[] = {{"{ \"A_en\": \"a\", ", "not a JSON object", nullptr},
                        {"[\"A_en\"]", "not a JSON object", nullptr},
                        {R"({ "A_en": "a", "B_en": 3 })", "\"B_en\" is not a text", "A"}};
  for (const auto& c : cases) {
    std::string why;
    const auto texts = platform::PlatformTexts::Parse(c.json, why);
    EXPECT_EQ(why, c.why) << c.json;
    if (c.keptStem) {
      EXPECT_EQ(texts.Get(c.keptStem, false), "a") << c.json;
    }
  }
}

// The desktop's services, on a scene of their own.
class DesktopServices : public ::testing::Test {
 protected:
  explicit DesktopServices(const char* language = "en") {
    Write("scenes/Probe.json", R"({ "name": "Probe", "objects": [] })");
    GameHarness::Options o;
    o.language = language;
    o.extraRoots = {roots.Path()};
    h = std::make_unique<GameHarness>(o);
    EXPECT_TRUE(h->LoadScene("Probe"));
    h->Step(1);
  }
  ~DesktopServices() override { engine::AdNetwork::SetCurrent(nullptr); }
  void Write(const std::string& relative, const std::string& text) {
    auto p = std::filesystem::path(roots.Path()) / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  platform::HouseAds& Network(bool japanese) {
    platform::HouseAds::Options o;
    o.loadSeconds = 0;
    o.japanese = [japanese] { return japanese; };
    auto ads = std::make_unique<platform::HouseAds>(o);
    platform::HouseAds& network = *ads;
    engine::AdNetwork::SetCurrent(std::move(ads));
    return network;
  }
  // A loaded interstitial of the network in use.
  std::unique_ptr<engine::InterstitialAd> Loaded() {
    auto ad = engine::AdNetwork::Current()->CreateInterstitial("unit");
    ad->LoadAd({});
    for (int i = 0; i < 5000 && !ad->IsLoaded(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(ad->IsLoaded());
    return ad;
  }
  TempDir roots;
  std::unique_ptr<GameHarness> h;
};

TEST_F(DesktopServices, CardsTellTheFactsInTurnInTheLanguageAskedAndFitTheirBoxes) {
  TTF_Init();
  // Quit after the fonts below are closed (they are not once the library has quit), also on a failure.
  struct QuitAfter {
    ~QuitAfter() { TTF_Quit(); }
  } quitAfter;
  platform::HeadlessCanvas canvas;
  ASSERT_TRUE(canvas.Ok()) << canvas.Error();
  platform::FontLibrary fonts;
  platform::TextRenderer labels(canvas.Renderer(), fonts);
  for (bool japanese : {false, true}) {
    Network(japanese);
    const auto texts = platform::PlatformTexts::Load();
    const size_t facts = texts.Variants("HouseAdFact");
    ASSERT_GE(facts, 2u);
    for (size_t i = 0; i <= facts; ++i) {  // once round and back to the first
      auto ad = Loaded();
      ASSERT_TRUE(ad->Show());
      h->Step(1);
      EXPECT_EQ(h->Label("HouseAdFact"), texts.Get("HouseAdFact_" + std::to_string(i % facts + 1), japanese));
      EXPECT_EQ(h->Label("HouseAdHeadline"), texts.Get("HouseAdHeadline", japanese));
      ShootAndCheck(*h, std::string("card_") + (japanese ? "ja_" : "en_") + std::to_string(i % facts + 1));
      // A fact reads across the card, each line as full as it goes, not down a narrow column in its
      // middle: its widest line is as wide as filling the lines at the size drawn makes it.
      const engine::Object& fact = *h->Find("HouseAdFact");
      const engine::Text& text = *fact.GetComponent<engine::Text>();
      const engine::Rect box = fact.ScreenRect();
      const auto drawn = labels.Render(text, box.w, box.h, 1);
      TTF_Font* font = fonts.Get(text.font, drawn.pixelSize, text.bold);
      ASSERT_NE(font, nullptr);
      int filled = 0;
      for (const auto& line : platform::TextLayout::Lines(
               text.text, static_cast<int>(box.w), true,
               [font](const std::string& s) {
                 int w = 0, hh = 0;
                 TTF_SizeUTF8(font, s.c_str(), &w, &hh);
                 return w;
               },
               false)) {
        int w = 0, hh = 0;
        TTF_SizeUTF8(font, line.c_str(), &w, &hh);
        filled = std::max(filled, w);
      }
      EXPECT_GE(drawn.w, filled) << text.text << " takes " << drawn.w << " of " << box.w << " px";
      ad->Destroy();
      h->Step(1);
      EXPECT_EQ(h->Find("HouseAdInterstitial"), nullptr) << "the card goes with its advert";
    }
  }
}

TEST_F(DesktopServices, TheNetworkHandsOverTheCloseOfTheCardOnShow) {
  Network(false);
  EXPECT_EQ(engine::AdNetwork::CloseControlOnShow(), nullptr);
  auto ad = Loaded();
  std::atomic<int> closed{0};
  engine::AdEvents events;
  events.onAdClosed = [&] { ++closed; };
  ad->SetEvents(events);
  ASSERT_TRUE(ad->Show());
  h->Step(1);
  engine::Object* close = engine::AdNetwork::CloseControlOnShow();
  ASSERT_NE(close, nullptr);
  ASSERT_TRUE(h->Tap(close->Name()));  // pressed as a player would
  for (int i = 0; i < 5000 && closed == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(closed, 1);
  h->Step(1);
  EXPECT_EQ(h->Find("HouseAdInterstitial"), nullptr);
  EXPECT_EQ(engine::AdNetwork::CloseControlOnShow(), nullptr);
}

TEST_F(DesktopServices, BannersAndCardsFromBrokenTemplatesShowNothingAndSaySo) {
  struct Case {
    const char* name;
    const char* interstitial;  // the card's template, or nullptr for the shipped one
    const char* banner;
    bool cardShows;
  };
  const Case cases[] = {
      {"a card without a close button would trap the player",
       R"({ "name": "HouseAdInterstitial", "rect": { "anchor": "stretch" } })", nullptr, false},
      {"a card that is not JSON", "{ \"name\": ", nullptr, false},
      {"a banner with nothing on it", nullptr, R"({ "name": "HouseAdBanner", "rect": { "anchor": "top" } })",
       true},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(std::filesystem::path(roots.Path()) / "Prefabs");
    if (c.interstitial) Write("Prefabs/HouseAdInterstitial.json", c.interstitial);
    if (c.banner) Write("Prefabs/HouseAdBanner.json", c.banner);
    h->Device().errors.clear();
    Network(false);
    auto ad = Loaded();
    EXPECT_EQ(ad->Show(), c.cardShows) << c.name;
    if (!c.cardShows) {
      h->Step(1);
      EXPECT_EQ(h->Find("HouseAdInterstitial"), nullptr) << c.name;
      EXPECT_FALSE(h->Device().errors.empty()) << c.name;
      // Said once: a card is tried at every end of a stage.
      const size_t said = h->Device().errors.size();
      for (int again = 0; again < 2; ++again) EXPECT_FALSE(Loaded()->Show()) << c.name;
      EXPECT_EQ(h->Device().errors.size(), said) << c.name;
    }
    if (c.banner) {
      size_t said = 0;
      for (int again = 0; again < 3; ++again) {
        auto banner = engine::AdNetwork::Current()->CreateBanner("unit", {720, 112}, engine::AdPosition::TOP);
        std::atomic<int> failed{0};
        engine::AdEvents events;
        events.onAdFailedToLoad = [&](const std::string&) { ++failed; };
        banner->SetEvents(events);
        banner->LoadAd({});
        for (int i = 0; i < 5000 && failed == 0; ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(failed, 1) << c.name;
        EXPECT_FALSE(h->Device().errors.empty()) << c.name;
        if (again == 0) said = h->Device().errors.size();
        EXPECT_EQ(h->Device().errors.size(), said) << c.name << ": said once";
        h->Step(1);
        EXPECT_EQ(h->Find("HouseAdBanner"), nullptr) << c.name;
      }
    }
    ad->Destroy();
    h->Step(1);
  }
}

TEST_F(DesktopServices, WithoutItsTextsTheCardStillShowsAndCloses) {
  Write("text/platform.json", "{ damaged");
  Network(false);
  auto ad = Loaded();
  ASSERT_TRUE(ad->Show());
  h->Step(1);
  EXPECT_EQ(h->Label("HouseAdFact"), "");
  EXPECT_FALSE(h->Device().errors.empty());
  ASSERT_NE(engine::AdNetwork::CloseControlOnShow(), nullptr);
  ASSERT_TRUE(h->Tap(engine::AdNetwork::CloseControlOnShow()->Name()));
  h->Step(1);
  EXPECT_EQ(h->Find("HouseAdInterstitial"), nullptr);
}

TEST_F(DesktopServices, TheShareNoticeSaysWhereThePictureIsInEitherLanguageAndFits) {
  const auto texts = platform::PlatformTexts::Load();
  for (bool japanese : {false, true}) {
    platform::DesktopShareService share([japanese] { return japanese; });
    share.Share("text", "https://example.org", "/data/image.png");
    share.Share("text", "https://example.org", "/data/image.png");  // the second replaces the first
    h->Step(1);
    EXPECT_EQ(h->Device().clipboard, "text\nhttps://example.org");
    std::string expected = texts.Get("ShareNoticeText", japanese);
    expected.replace(expected.find("{picture}"), 9, "/data/image.png");
    EXPECT_EQ(h->Label("ShareNoticeText"), expected);
    int notices = 0;
    h->Engine().VisitDrawable(
        [&](engine::Object& o) { notices += o.Name() == "ShareNotice" && !o.Destroyed(); });
    EXPECT_EQ(notices, 1);
    for (const auto& misfit : LabelFit{}.Misfits(*h, "share notice")) ADD_FAILURE() << misfit;
    h->StepSeconds(platform::DesktopShareService::NOTICE_SECONDS + 0.1f);
    EXPECT_EQ(h->Find("ShareNotice"), nullptr);
  }
}

TEST_F(DesktopServices, TheBrowsersShareNoticeSaysWhetherTheSheetOpenedOrTheTextWasCopied) {
  using Outcome = platform::WebShareService::Outcome;
  const auto texts = platform::PlatformTexts::Load();
  struct Case {
    Outcome outcome;
    const char* stem;
  };
  const Case cases[] = {{Outcome::SHEET, platform::WebShareService::SHEET_STEM},
                        {Outcome::COPIED, platform::WebShareService::COPIED_STEM},
                        {Outcome::FAILED, platform::WebShareService::NOT_COPIED_STEM}};
  for (bool japanese : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.stem) + (japanese ? " jp" : " en"));
      std::vector<std::string> sent;
      platform::WebShareService share(
          [japanese] { return japanese; },
          [&](const std::string& text, const std::string& url, const std::string& image) {
            sent = {text, url, image};
            return c.outcome;
          });
      share.Share("text", "https://example.org", "/data/image.png");
      h->Step(1);
      EXPECT_EQ(sent, (std::vector<std::string>{"text", "https://example.org", "/data/image.png"}));
      const std::string expected = texts.Get(c.stem, japanese);
      ASSERT_NE(expected, "") << "no text for the notice";
      EXPECT_EQ(h->Label("ShareNoticeText"), expected);
      EXPECT_EQ(h->Device().clipboard, "") << "the page's clipboard, not the device's";
      for (const auto& misfit : LabelFit{}.Misfits(*h, "browser share notice")) ADD_FAILURE() << misfit;
      h->StepSeconds(platform::DesktopShareService::NOTICE_SECONDS + 0.1f);
      EXPECT_EQ(h->Find("ShareNotice"), nullptr);
    }
  }
  // Built without a page (the desktop), the page's own share reports that nothing happened.
  EXPECT_EQ(platform::WebShareService::PageShare("t", "", ""), Outcome::FAILED);
}

}  // namespace
}  // namespace zolvani::testing
