/*
 * Plays through the title screen: what it loads at the start, where its buttons lead, what becomes
 * of its music, and the notices and the quit question it can show. A test prepares preferences,
 * files or scenes first, opens the title, then presses buttons and steps time until the scene
 * changes. A press takes effect in two stages, sound and music at once and the scene about a
 * second later, and many checks depend on that gap. The settings entity and the question bank are
 * static, so tests that change them put them back.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "ScreenCheck.h"
#include "ScreensFixture.h"
#include "core/PrefsKeys.h"
#include "core/SettingsData.h"
#include "platform/SdlInput.h"
#include "platform/Viewport.h"
#include "quiz/QuestionBank.h"
#include "screens/TitleManager.h"
#include "text/LocalizeManager.h"

namespace {

using zolvani::LocalizeManager;
using zolvani::SettingsData;
using zolvani::SoundManager;
using zolvani::TitleManager;
using zolvani::testing::GameHarness;
using zolvani::testing::Screens;
namespace PrefsKeys = zolvani::PrefsKeys;

// A text object on the title and the stem of its entry, to which "_jp" or "_en" is added.
struct Label {
  const char* object;
  const char* stem;
};
constexpr Label TITLE_LABELS[] = {{"SubTitle", "subtitle"},
                                  {"RhythmButtonText", "rhythmButtonText"},
                                  {"NormalCalcButtonText", "normalCalcButtonText"},
                                  {"TutorialButtonText", "tutorialButtonText"},
                                  {"RecordButtonText", "recordButtonText"},
                                  {"SettingsButtonText", "settingsButtonText"}};

// Sets the system language only. What the title then shows still depends on the stored language.
GameHarness::Options English() {
  GameHarness::Options o;
  o.language = "en";
  return o;
}

TitleManager& Manager(Screens& s) {
  return *s.H().Find("TitleManager")->GetComponent<TitleManager>();
}

// A first start on an English system: nothing is stored, so the stored defaults decide.
TEST(TitleStart, FirstStartTakesTheStoredDefaultsUnlocksPieceZeroAndStartsTheTitleMusic) {
  Screens s(English());
  // Makes sure the run really begins in English; otherwise the check for Japanese after loading
  // would prove nothing.
  ASSERT_FALSE(SettingsData::Entity().isJapanese);
  ASSERT_TRUE(s.Open("Title")) << s.Eng().LastError();
  const auto& settings = SettingsData::Entity();
  EXPECT_TRUE(settings.isJapanese);
  EXPECT_FLOAT_EQ(settings.BGMVolume, 0.5f);
  EXPECT_FLOAT_EQ(settings.SEVolume, 0.5f);
  EXPECT_TRUE(settings.isVibrationEnable);
  ASSERT_TRUE(s.Sound());
  EXPECT_FLOAT_EQ(s.Sound()->EffectsSource()->Volume(), 0.5f);
  // The fallback -1 means that no key was written. Only piece 0 may have one, so the others must
  // be left unwritten and not stored as locked.
  for (int n : settings.musicOrder)
    EXPECT_EQ(s.H().Prefs().GetInt(PrefsKeys::MusicUnlock(n), -1), n == 0 ? 1 : -1) << "piece " << n;
  for (const Label& l : TITLE_LABELS)
    EXPECT_EQ(s.H().Label(l.object), LocalizeManager::GetEntry(std::string(l.stem) + "_jp"));

  // The title music and the sound manager outlive the scene; the music plays from its start.
  engine::AudioSource* bgm = s.SourceOf("Music_99");
  ASSERT_TRUE(bgm);
  // Belonging to the persistent objects is what lets both survive the next scene load.
  EXPECT_EQ(s.H().Find("Music_99")->GetScene(), &s.Eng().PersistentObjects());
  EXPECT_EQ(s.H().Find("SoundManager")->GetScene(), &s.Eng().PersistentObjects());
  EXPECT_TRUE(bgm->IsPlaying());
  EXPECT_TRUE(bgm->Loop());
  EXPECT_FLOAT_EQ(bgm->Time(), 0.0f);
  EXPECT_FLOAT_EQ(bgm->Volume(), 0.5f);
  EXPECT_EQ(Manager(s).GetTitleSelectStatus(), TitleManager::TITLE_SELECT_STATUS::SELECTING);
  EXPECT_EQ(s.H().Device().errors, std::vector<std::string>{});
}

TEST(TitleStart, StoredSettingsReachTheEntityTheSoundAndTheLabels) {
  Screens s;  // a Japanese system that the stored English overrides
  auto& prefs = s.H().Prefs();
  // Each stored value differs from its default, and the two volumes differ from each other, so
  // swapped keys would show.
  prefs.SetFloat(PrefsKeys::BGM_VOLUME, 0.2f);
  prefs.SetFloat(PrefsKeys::SE_VOLUME, 0.3f);
  prefs.SetInt(PrefsKeys::VIBRATION, 0);
  prefs.SetInt(PrefsKeys::LANGUAGE, 0);
  ASSERT_TRUE(s.Open("Title"));
  const auto& settings = SettingsData::Entity();
  EXPECT_FALSE(settings.isJapanese);
  EXPECT_FALSE(settings.isVibrationEnable);
  EXPECT_FLOAT_EQ(settings.BGMVolume, 0.2f);
  EXPECT_FLOAT_EQ(s.Sound()->EffectsSource()->Volume(), 0.3f);
  EXPECT_FLOAT_EQ(s.SourceOf("Music_99")->Volume(), 0.2f);
  for (const Label& l : TITLE_LABELS)
    EXPECT_EQ(s.H().Label(l.object), LocalizeManager::GetEntry(std::string(l.stem) + "_en"));
}

TEST(TitleMusic, PlaysOnThroughTheSettingsScreenAndStartsAfreshAfterMusicSelect) {
  Screens s;
  s.StandIn("Settings");
  ASSERT_TRUE(s.Open("Title"));
  // Kept to compare identity later: the same object must still be there, not a new one with the
  // same name.
  engine::Object* first = s.H().Find("Music_99");
  s.Listen(2.0);
  ASSERT_TRUE(s.H().Tap("SettingsButton"));
  ASSERT_TRUE(s.StepUntilScene("Settings"));
  EXPECT_TRUE(s.SourceOf("Music_99")->IsPlaying());
  ASSERT_TRUE(s.Open("Title"));  // the settings screen's back button loads the title at once
  // Loading the title again must find the surviving music and not add a second one.
  EXPECT_EQ(s.CountNamed("Music_99"), 1);
  EXPECT_EQ(s.H().Find("Music_99"), first);
  // Two seconds were heard before leaving, so a smaller time would mean that the music had begun
  // again.
  EXPECT_GE(s.SourceOf("Music_99")->Time(), 2.0f) << "restarted";
  EXPECT_EQ(s.CountNamed("SoundManager"), 1);

  // Into music select the title music goes at once; back on the title a new one starts.
  s.Listen(1.0);
  ASSERT_TRUE(s.H().Tap("RhythmButton"));
  // Checked straight after the tap, while the title is still the current scene.
  EXPECT_EQ(s.CountNamed("Music_99"), 0);
  ASSERT_TRUE(s.StepUntilScene("MusicSelect"));
  ASSERT_TRUE(s.H().Tap("BackDecidePanelBackButton"));
  ASSERT_TRUE(s.StepUntilScene("Title"));
  s.H().Step(1);
  EXPECT_EQ(s.CountNamed("Music_99"), 1);
  EXPECT_TRUE(s.SourceOf("Music_99")->IsPlaying());
  // Time zero shows a new start, in contrast to the return from the settings above.
  EXPECT_FLOAT_EQ(s.SourceOf("Music_99")->Time(), 0.0f);
  EXPECT_EQ(s.CountNamed("SoundManager"), 1);
  EXPECT_EQ(s.H().Device().errors, std::vector<std::string>{});
}

TEST(TitleButtons, EachLeadsToItsSceneWithItsSoundAndMusic) {
  struct Case {
    const char* button;
    const char* scene;
    bool decideSound;
    bool musicStays;
  };
  // The settings and record screens keep the title music and make no decide sound. The other three
  // stop the music, and the tutorial does so without the sound.
  const Case cases[] = {{"RhythmButton", "Loading", true, false},
                        {"TutorialButton", "Tutorial", false, false},
                        {"NormalCalcButton", "ModeAScene", true, false},
                        {"RecordButton", "Record", false, true},
                        {"SettingsButton", "Settings", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // A new game for each button, so sound counts and music objects start clean.
    Screens s;
    for (const char* scene : {"Tutorial", "ModeAScene", "Record", "Settings"}) s.StandIn(scene);
    ASSERT_TRUE(s.Open("Title"));
    ASSERT_TRUE(s.H().Tap(c.button));
    EXPECT_EQ(s.Played(&SoundManager::musicDecideSE), c.decideSound ? 1 : 0);
    EXPECT_EQ(s.CountNamed("Music_99"), c.musicStays ? 1 : 0);
    // The three waits add up to 0.2, 0.9 and 1.05 s: the button is blinking at the first, the
    // title is still there at the second, and the scene has changed by the third.
    s.H().StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(s.H().Scale(c.button).x, 0.0f) << "blinks while the scene change is pending";
    s.H().StepSeconds(0.7f);
    EXPECT_EQ(s.H().SceneName(), "Title");
    s.H().StepSeconds(0.15f);
    // The loading scene may already have handed over to music select within the last wait, so
    // either counts as arrived.
    const bool loadingPassed = std::string(c.scene) == "Loading" && s.H().SceneName() == "MusicSelect";
    EXPECT_TRUE(s.H().SceneName() == c.scene || loadingPassed) << s.H().SceneName();
    EXPECT_EQ(s.CountNamed("Music_99"), c.musicStays ? 1 : 0);
  }
}

TEST(TitleButtons, OnlyTheFirstOfTwoQuickPressesActs) {
  Screens s;
  s.StandIn("Record");
  s.StandIn("Settings");
  ASSERT_TRUE(s.Open("Title"));
  ASSERT_TRUE(s.H().Tap("RecordButton"));
  // The tap does reach the button, as the returned true shows, but the title must ignore it
  // because a choice is already pending.
  ASSERT_TRUE(s.H().Tap("SettingsButton"));
  // Looks at every frame, since a blink could fall between two widely spaced checks.
  for (int i = 0; i < 30; ++i) {
    s.H().Step(1);
    ASSERT_FLOAT_EQ(s.H().Scale("SettingsButton").x, 1.0f) << "the second button blinks";
  }
  ASSERT_TRUE(s.StepUntilScene("Record", 1.0f));
  EXPECT_EQ(s.H().Device().errors, std::vector<std::string>{});
}

// A screen whose file is damaged costs the player one log line, not the title: the button stops
// blinking, the title music comes back and every button works again.
TEST(TitleButtons, ASceneThatDoesNotLoadLeavesTheTitleWorking) {
  Screens s;
  // JSON that breaks off in the middle, so the file exists but cannot be parsed.
  s.Write("scenes/Tutorial.json", "{ \"name\": \"Tutorial\", \"objects\": [ { \"name\": ");
  ASSERT_TRUE(s.Open("Title"));
  ASSERT_TRUE(s.H().Tap("TutorialButton"));
  EXPECT_EQ(s.CountNamed("Music_99"), 0);
  s.H().StepSeconds(1.1f);
  EXPECT_EQ(s.H().SceneName(), "Title");
  // Exactly one entry: the failure is reported, but not again in each frame.
  ASSERT_EQ(s.H().Device().errors.size(), 1u);
  EXPECT_NE(s.H().Device().errors[0].find("Tutorial"), std::string::npos) << s.H().Device().errors[0];
  EXPECT_EQ(Manager(s).GetTitleSelectStatus(), TitleManager::TITLE_SELECT_STATUS::SELECTING);
  for (int i = 0; i < 30; ++i) {
    s.H().Step(1);
    ASSERT_FLOAT_EQ(s.H().Scale("TutorialButton").x, 1.0f) << "still blinking";
  }
  // The press had already removed the music, so the title has to make it anew after the failed
  // load.
  EXPECT_EQ(s.CountNamed("Music_99"), 1);
  EXPECT_TRUE(s.SourceOf("Music_99")->IsPlaying());

  ASSERT_TRUE(s.H().Tap("RhythmButton"));
  EXPECT_TRUE(s.StepUntilScene("Loading", 1.2f));
  // Still the one error from before, so the second scene change added none.
  EXPECT_EQ(s.H().Device().errors.size(), 1u);
}

}  // namespace

namespace {

TEST(TitleBank, NamesAClassBankInUseAndNothingOtherwise) {
  Screens s(English());
  ASSERT_TRUE(s.Open("Title"));
  EXPECT_FALSE(s.H().IsShown("BankName"));

  const std::string path = s.H().DataDir() + "/week 12.txt";
  std::ofstream(path) << "1,Sodium,ナトリウム,Na\n1,Potassium,カリウム,K\n";
  std::ostringstream why;
  ASSERT_TRUE(zolvani::QuestionBank::UseFile(path, why)) << why.str();
  for (int japanese : {0, 1}) {
    // The title takes its language from the preferences when it loads, so it is opened again after
    // each change.
    s.H().Prefs().SetInt(PrefsKeys::LANGUAGE, japanese);
    ASSERT_TRUE(s.Open("Title"));
    EXPECT_TRUE(s.H().IsShown("BankName"));
    EXPECT_EQ(s.H().Label("BankName"),
              LocalizeManager::GetEntry(japanese ? "classBankText_jp" : "classBankText_en") + "week 12.txt");
  }
  // The bank in use is static and would otherwise stay in force for later tests.
  zolvani::QuestionBank::UseShipped();
}

// A browser that refused its storage: the title says, in the player's language, that nothing is
// kept, and still names the class bank after it.
TEST(TitleBank, SaysWhenProgressWillNotBeKept) {
  Screens s(English());
  SettingsData::Entity().progressKept = false;
  const std::string path = s.H().DataDir() + "/week 12.txt";
  std::ofstream(path) << "1,Sodium,ナトリウム,Na\n1,Potassium,カリウム,K\n";
  std::ostringstream why;
  // Without a bank first, then with one. The order matters, because nothing in the loop switches
  // back to the shipped bank.
  for (bool bank : {false, true}) {
    if (bank) {
      ASSERT_TRUE(zolvani::QuestionBank::UseFile(path, why)) << why.str();
    }
    for (int japanese : {0, 1}) {
      s.H().Prefs().SetInt(PrefsKeys::LANGUAGE, japanese);
      ASSERT_TRUE(s.Open("Title"));
      const std::string lang = japanese ? "_jp" : "_en";
      std::string expected = LocalizeManager::GetEntry("progressNotKeptText" + lang);
      // When both notices apply they share one label, the storage notice first and two spaces
      // between them.
      if (bank) expected += "  " + LocalizeManager::GetEntry("classBankText" + lang) + "week 12.txt";
      EXPECT_TRUE(s.H().IsShown("BankName"));
      EXPECT_EQ(s.H().Label("BankName"), expected);
    }
  }
  // Both pieces of static state are restored before the last load, which then also shows that the
  // notice goes away.
  SettingsData::Entity().progressKept = true;
  zolvani::QuestionBank::UseShipped();
  ASSERT_TRUE(s.Open("Title"));
  EXPECT_FALSE(s.H().IsShown("BankName"));
}

}  // namespace

namespace {

TEST(TitlePad, TheDPadAndAPressTheTitlesButtons) {
  Screens s(English());
  ASSERT_TRUE(s.Open("Title"));
  platform::SdlInput input;
  const platform::Viewport view = platform::Viewport::Fit(720, 1280);
  // Sends a real SDL controller event through the input translation and feeds the resulting engine
  // events to the game, so the mapping from pad to action is tested too.
  auto press = [&](Uint8 button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = button;
    std::vector<engine::InputEvent> out;
    input.Translate(e, view, out);
    for (auto& ev : out) s.Eng().PushInput(ev);
    s.H().Step(1, Screens::DT);
  };
  press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // the focus comes to the first button, the rhythm game's
  press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(s.StepUntilScene("Loading", 2)) << "A pressed the focused button";
}

}  // namespace

namespace {

// Escape (or a pad's B) on the title asks in the mascot's voice whether to close the game. Staying
// leaves the title as it was; closing asks the loop to end, which saves as the window's close does.
TEST(TitleQuit, EscapeAsksAndStayingOrClosingDoWhatTheySay) {
  struct Case {
    const char* how;
    std::function<void(Screens&)> stay;
  };
  const Case cases[] = {
      {"Escape again", [](Screens& s) { s.H().Key("Escape"); }},
      {"the stay button", [](Screens& s) { ASSERT_TRUE(s.H().Tap("QuitStayButton")); }},
      {"a tap beside the window",
       [](Screens& s) {
         // One on the window itself keeps the question.
         for (engine::Vec2 at : {engine::Vec2{0, 100}, engine::Vec2{0, -500}}) {
           // The first point, at y = 100, lies on the window and must leave the question open. The
           // second, at y = -500, lies beside it and closes it, so it has to come last.
           s.Eng().PushInput({engine::InputEvent::Type::POINTER_DOWN, at});
           s.Eng().PushInput({engine::InputEvent::Type::POINTER_UP, at});
           s.H().Step(1);
           EXPECT_EQ(s.H().IsShown("QuitPanel"), at.y > 0);
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Screens s(English());
    // Needed although the system is English: with nothing stored, the title falls back to
    // Japanese.
    s.H().Prefs().SetInt(PrefsKeys::LANGUAGE, 0);
    s.StandIn("Record");
    ASSERT_TRUE(s.Open("Title"));
    EXPECT_FALSE(s.H().IsShown("QuitPanel"));
    s.H().Key("Escape");
    ASSERT_TRUE(s.H().IsShown("QuitPanel"));
    EXPECT_EQ(s.H().Label("QuitAskText"), LocalizeManager::GetEntry("quitAskText_en"));
    // The title's buttons lie under the question and do nothing while it is open.
    s.H().Click("RecordButton");
    // Longer than the delay before a scene change, so a press that got through to the button would
    // show.
    s.H().StepSeconds(1.2f);
    ASSERT_TRUE(s.H().IsShown("QuitPanel"));
    EXPECT_EQ(s.H().SceneName(), "Title");
    c.stay(s);
    EXPECT_FALSE(s.H().IsShown("QuitPanel"));
    EXPECT_FALSE(s.Eng().QuitRequested());
    // The press ignored under the question must not have left the title waiting for a scene.
    ASSERT_TRUE(s.H().Tap("RecordButton"));
    EXPECT_TRUE(s.StepUntilScene("Record", 1.2f)) << "the title works as before";
  }

  // A second game with no stored language, so the question is expected in Japanese. Here the pad's
  // B opens it, and it is answered with close.
  Screens s;
  ASSERT_TRUE(s.Open("Title"));
  s.H().Key("PadB");
  ASSERT_TRUE(s.H().IsShown("QuitPanel"));
  EXPECT_EQ(s.H().Label("QuitAskText"), LocalizeManager::GetEntry("quitAskText_jp"));
  ASSERT_TRUE(s.H().Tap("QuitCloseButton"));
  EXPECT_TRUE(s.Eng().QuitRequested());
}

class TitleQuitScreens : public zolvani::testing::ScreensInLanguage {};

TEST_P(TitleQuitScreens, TheQuestionFitsItsWindow) {
  GameHarness::Options options;
  options.language = GetParam();
  Screens s(options);
  // The stored language has to match the parameter, because it overrides the system language when
  // the title loads.
  s.H().Prefs().SetInt(PrefsKeys::LANGUAGE, std::string(GetParam()) == "ja" ? 1 : 0);
  ASSERT_TRUE(s.Open("Title"));
  s.H().Key("Escape");
  s.H().StepSeconds(0.3f);
  // The language is part of the picture's name, so the two runs do not share one.
  zolvani::testing::ShootAndCheck(s.H(), std::string("title_quit_") + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Languages, TitleQuitScreens, ::testing::Values("ja", "en"));

}  // namespace
