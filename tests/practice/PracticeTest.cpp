/*
 * Plays practice mode through the harness with taps, clicks and keys, and judges it by the labels,
 * the game state, the music playing and the stored counts. The fixture loads the scene, which
 * opens on the type panel; a test then picks a type with ChooseType and answers through Answer,
 * which finds the right or wrong button by comparing labels with the game's current answer. The
 * settings object is shared with the game, so the fixture sets known values before the scene
 * loads. A second fixture adds a fake advert network for the tests about leaving.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "../social/FakeAds.h"
#include "GameHarness.h"
#include "audio/SoundManager.h"
#include "core/Music.h"
#include "core/PrefsKeys.h"
#include "core/SettingsData.h"
#include "practice/GameManagerModeA.h"
#include "quiz/QuizMakerChemicalQuiz.h"
#include "social/AdInterstitial.h"
#include "text/LocalizeManager.h"

namespace zolvani::testing {
namespace {

using Status = AbstractGameManager::GAME_STATUS;

// In the order of the type numbers, which start at 1: type 4 is entry 3, the last.
const char* const TYPE_BUTTONS[] = {"Element2NameButton", "Formula2NameButton", "Name2ElementButton",
                                    "Name2FormulaButton"};

// Practice mode as a player meets it; "Title" is whatever the game ships under that name.
class Practice : public ::testing::Test {
 protected:
  // The values are chosen so that a change shows: music 7 belongs to no type, and
  // NumbersThatAreNoTypeAskForNothing expects the quiz type to be still 1.
  explicit Practice(GameHarness::Options options = {}) : h(options) {
    auto& settings = SettingsData::Entity();
    settings.selectedMusicNo = 7;  // practice plays its own pieces, whatever was picked elsewhere
    settings.selectedQuizType = 1;
    settings.nextSceneName.clear();
  }
  // Loading is done here and not in the constructor because ASSERT_TRUE returns from its function,
  // which a constructor does not allow.
  void SetUp() override {
    ASSERT_TRUE(h.LoadScene(GameManagerModeA::SCENE_NAME)) << h.Engine().LastError();
    h.Step(1);
  }

  // Looked up again at each call, so no pointer is kept across a scene change. The current scene
  // must hold a GameManager.
  GameManagerModeA& Gm() { return *h.Find("GameManager")->GetComponent<GameManagerModeA>(); }
  // Takes 1 to 4, and the type panel must be showing, since Tap has to reach the button.
  void ChooseType(int type) {
    ASSERT_TRUE(h.Tap(TYPE_BUTTONS[type - 1]));
    h.Step(1);
  }
  // The button holding the right answer, or the other one.
  std::string OptionName(bool right) {
    // With right false, the inner comparison must be false too. If the answer is on the left,
    // OptionLeft gives true == false and is passed over, and OptionRight gives false == false and
    // is returned.
    for (const char* name : {"OptionLeft", "OptionRight"})
      if ((h.Label(name) == Gm().Answer()) == right) return name;
    // Reached when no label fits, for example when a wrong option is wanted but both buttons hold
    // the answer.
    return "";
  }
  // The name is found before the tap, because a right answer changes both labels.
  void Answer(bool right) {
    const std::string name = OptionName(right);
    ASSERT_FALSE(name.empty()) << "no " << (right ? "right" : "wrong") << " option on screen";
    ASSERT_TRUE(h.Tap(name));
  }
  // Gives -1 for silence, whether there is no piece, no audio source or a source that is not
  // playing. The pieces of the types are numbered from 1, so the two cannot be confused.
  int PlayingMusicNo() {
    auto* sm = h.Find("SoundManager")->GetComponent<SoundManager>();
    Music* playing = sm->PlayingMusic();
    auto* source = playing ? playing->GetObject().GetComponent<engine::AudioSource>() : nullptr;
    if (!playing || !source || !source->IsPlaying()) return -1;
    return std::stoi(playing->musicNo);
  }
  // A running count of how often the decide sound was played, so tests compare it before and after
  // a press.
  int DecideSounds() {
    auto* sm = h.Find("SoundManager")->GetComponent<SoundManager>();
    return sm->EffectsSource()->OneShotCount(sm->musicDecideSE);
  }
  // A key that was never written reads as 0, the same as a stored 0.
  int Stored(const std::string& key) { return h.Prefs().GetInt(key, 0); }

  GameHarness h;
};

TEST_F(Practice, StartsOnTheTypePanelWithTheMascotsQuestionAndDeadAnswerButtons) {
  EXPECT_TRUE(h.IsShown("QuizTypeSelectPanel"));
  EXPECT_EQ(Gm().GetGameStatus(), Status::STOP);
  EXPECT_EQ(h.Label("HiyokoText"), LocalizeManager::GetNonRhythmInitHiyokoText());
  EXPECT_EQ(h.Label("ScoreValue"), "0");
  EXPECT_EQ(h.Label("MaxComboValue"), "0");
  EXPECT_EQ(h.Scale("CurrentCombo"), (engine::Vec3{0, 0, 0}));
  const std::pair<const char*, const std::string&> labels[] = {
      {"ScoreText", LocalizeManager::GetCorrectText()},
      {"MaxComboText", LocalizeManager::GetMaxComboText()},
      {"CancelButtonText", LocalizeManager::GetNonRhythmCancelText()},
      {"Element2NameButtonText", LocalizeManager::GetElement2Name()},
      {"Formula2NameButtonText", LocalizeManager::GetFormula2Name()},
      {"Name2ElementButtonText", LocalizeManager::GetName2Element()},
      {"Name2FormulaButtonText", LocalizeManager::GetName2Formula()},
      {"QuizTypeSelectPanel_ReturnButtonText", LocalizeManager::GetBackText()},
  };
  for (const auto& [name, text] : labels) {
    // Without this, a text missing from the tables would match an empty label.
    EXPECT_FALSE(text.empty()) << name;
    EXPECT_EQ(h.Label(name), text) << name;
  }
  EXPECT_EQ(PlayingMusicNo(), -1);
  // The answer buttons lie under the panel: neither their keys nor a direct press count.
  for (const char* key : {"Left", "F", "Right", "J"}) h.Key(key);
  // Click presses the button directly, where a tap would land on the panel above it.
  ASSERT_TRUE(h.Click("OptionLeft"));
  h.Step(1);
  EXPECT_EQ(Gm().Score(), 0);
  // The score alone would not notice a wrong answer, but either kind of answer changes what the
  // mascot says.
  EXPECT_EQ(h.Label("HiyokoText"), LocalizeManager::GetNonRhythmInitHiyokoText());
  // Type 1 is the type set by the fixture, so an answer that slipped through would be counted
  // here.
  EXPECT_EQ(Stored(PrefsKeys::Total(1)), 0);
}

// Each type button stores its type, asks its questions and plays the piece of its own number.
TEST_F(Practice, EachTypeAsksItsOwnQuestionsToItsOwnMusic) {
  for (int type = 1; type <= 4; ++type) {
    SCOPED_TRACE(type);
    // Click and not Tap, because in the first round the type panel still covers this button. In
    // later rounds it brings the panel back.
    ASSERT_TRUE(h.Click("CancelButton"));
    h.Step(1);
    ChooseType(type);
    EXPECT_EQ(SettingsData::Entity().selectedQuizType, type);
    EXPECT_FALSE(h.IsShown("QuizTypeSelectPanel"));
    EXPECT_EQ(Gm().GetGameStatus(), Status::PLAY);
    EXPECT_EQ(h.Label("HiyokoText"), LocalizeManager::GetNonRhythmStartHiyokoText());
    // A second quiz maker of the same type serves as the reference: the question on screen must be
    // in its list, with the same answer.
    QuizMakerChemicalQuiz bank(type);
    const auto& list = bank.List();
    ASSERT_FALSE(list.empty());
    auto entry = std::find_if(list.begin(), list.end(),
                              [&](const auto& e) { return e.sentence == h.Label("Question"); });
    // Has to stop the test on failure, as the next check reads through the iterator.
    ASSERT_NE(entry, list.end()) << h.Label("Question");
    EXPECT_EQ(Gm().Answer(), entry->answer);
    EXPECT_NE(h.Label("OptionLeft"), h.Label("OptionRight"));
    EXPECT_FALSE(OptionName(true).empty());
    EXPECT_EQ(PlayingMusicNo(), type);
  }
  // One piece at a time: each choice replaced the last one.
  int pieces = 0;
  // An object already marked as destroyed may still be visited, so it is left out of the count.
  h.Engine().ActiveScene().Visit([&](engine::Object& o) {
    if (!o.Destroyed() && o.GetComponent<Music>()) ++pieces;
  });
  EXPECT_EQ(pieces, 1);
}

// A type button of a damaged scene file, with a number that is no type, asks for nothing.
TEST_F(Practice, NumbersThatAreNoTypeAskForNothing) {
  // 0 and 5 lie just outside the range 1 to 4. The handler is called directly, because the four
  // type buttons carry valid numbers.
  for (int notAType : {0, 5, -1, 99}) {
    Gm().OnSelectedQuizType(notAType);
    h.Step(1);
    EXPECT_TRUE(h.IsShown("QuizTypeSelectPanel")) << notAType;
    EXPECT_EQ(Gm().GetGameStatus(), Status::STOP) << notAType;
    EXPECT_EQ(SettingsData::Entity().selectedQuizType, 1) << notAType;
    EXPECT_EQ(PlayingMusicNo(), -1) << notAType;
  }
}

TEST_F(Practice, AWrongAnswerKeepsTheQuestionUntilItIsAnsweredRight) {
  ChooseType(1);
  const std::string question = h.Label("Question");
  const std::string left = h.Label("OptionLeft"), right = h.Label("OptionRight");
  // The second miss shows that the question also survives a repeated wrong answer.
  for (int i = 0; i < 2; ++i) {
    Answer(false);
    EXPECT_EQ(h.Label("Question"), question);
    EXPECT_EQ(h.Label("OptionLeft"), left);
    EXPECT_EQ(h.Label("OptionRight"), right);
    EXPECT_EQ(h.Label("HiyokoText"), LocalizeManager::GetIncorrectAnswerText());
    EXPECT_EQ(h.Label("ScoreValue"), "0");
  }
  h.StepSeconds(1.1f);  // the shake has settled
  Answer(true);
  EXPECT_EQ(h.Label("ScoreValue"), "1");
  // The first right answer gets the first praise in the list, although two misses came before it.
  EXPECT_EQ(h.Label("HiyokoText"), LocalizeManager::GetHiyokoTextsOnCorrect()[0]);
}

TEST_F(Practice, ThreeInARowPopTheComboAndAMissLeavesTheMaximum) {
  ChooseType(2);
  // Answers 1 and 2 raise the counters without a popup; the third makes the combo 3 and shows it.
  for (int i = 1; i <= 3; ++i) {
    Answer(true);
    EXPECT_EQ(Gm().CurrentCombo(), i);
    EXPECT_EQ(h.Label("MaxComboValue"), std::to_string(i)) << "the maximum follows every answer";
    if (i < 3) {
      EXPECT_EQ(h.Scale("CurrentCombo"), (engine::Vec3{0, 0, 0})) << "no popup before 3";
    }
  }
  EXPECT_EQ(h.Label("CurrentCombo"), "3 Combo!");
  EXPECT_EQ(h.Scale("CurrentCombo"), (engine::Vec3{1, 1, 1}));
  h.StepSeconds(0.7f);
  EXPECT_EQ(h.Scale("CurrentCombo"), (engine::Vec3{0, 0, 0})) << "the popup is over";
  // Waiting for the popup to end first means that anything seen after this miss would come from
  // the reset to 0.
  Answer(false);
  EXPECT_EQ(Gm().CurrentCombo(), 0);
  EXPECT_EQ(h.Label("MaxComboValue"), "3");
  EXPECT_EQ(h.Label("ScoreValue"), "3");
  EXPECT_EQ(h.Scale("CurrentCombo"), (engine::Vec3{0, 0, 0})) << "a reset shows nothing";
}

TEST_F(Practice, TypeSelectAndAnotherTypeKeepTheCountersAndSwitchTheMusic) {
  ChooseType(1);
  Answer(true);
  Answer(true);
  ASSERT_EQ(PlayingMusicNo(), 1);
  // A handle turns false once its object is destroyed, so it can still be asked after the switch,
  // where a plain pointer could not.
  engine::Handle firstPiece = Gm().Piece();
  ASSERT_TRUE(h.Tap("CancelButton"));
  EXPECT_TRUE(h.IsShown("QuizTypeSelectPanel"));
  EXPECT_EQ(Gm().GetGameStatus(), Status::STOP);
  EXPECT_EQ(h.Label("HiyokoText"), LocalizeManager::GetNonRhythmInitHiyokoText());
  EXPECT_EQ(PlayingMusicNo(), 1) << "the music plays on while the player chooses";
  ChooseType(4);
  EXPECT_FALSE(firstPiece) << "the old piece is gone";
  EXPECT_EQ(PlayingMusicNo(), 4);
  EXPECT_EQ(h.Label("ScoreValue"), "2");
  EXPECT_EQ(h.Label("MaxComboValue"), "2");
  EXPECT_EQ(Gm().CurrentCombo(), 2);
  Answer(true);
  EXPECT_EQ(h.Label("CurrentCombo"), "3 Combo!") << "the streak goes on across types";
  // The counters on screen run on across types, but the stored totals are split: 2 for type 1 and
  // 1 for type 4 make up the combo of 3.
  EXPECT_EQ(Stored(PrefsKeys::Total(1)), 2);
  EXPECT_EQ(Stored(PrefsKeys::Total(4)), 1);
}

TEST_F(Practice, EachRightAnswerIsStoredAtOnce) {
  ChooseType(3);
  const std::string daily = PrefsKeys::DailyToday(3), total = PrefsKeys::Total(3);
  // The total starts at 40 and the daily count at nothing, so after three right answers they read
  // 43 and 3. A total that was overwritten instead of added to would show.
  h.Prefs().SetInt(total, 40);  // earlier play
  h.Prefs().Save();
  for (int i = 1; i <= 3; ++i) {
    Answer(true);
    EXPECT_EQ(Stored(daily), i);
    EXPECT_EQ(Stored(total), 40 + i);
    Answer(false);
    EXPECT_EQ(Stored(total), 40 + i) << "a wrong answer stores nothing";
  }
  EXPECT_EQ(Stored(PrefsKeys::Total(1)), 0);
  // Saved, not only held: the next run reads them without the player leaving properly.
  h.ReopenPrefs();
  EXPECT_EQ(Stored(daily), 3);
  EXPECT_EQ(Stored(total), 43);
}

// On the panel the arrow keys (and a pad's d-pad) walk the buttons that can be seen, and Enter
// chooses: the answers and "Type Select" lie under the panel and are out of the way.
TEST_F(Practice, ArrowKeysWalkTheTypePanel) {
  std::string focused;
  // Focus may start anywhere, so the walk is given up to 8 presses; the limit ends the loop if the
  // button is never reached, and the check after it then fails.
  for (int i = 0; i < 8 && focused != "Formula2NameButton"; ++i) {
    h.Key("Right");
    h.Step(1);
    engine::Button* button = h.Engine().FocusedButton();
    ASSERT_NE(button, nullptr);
    focused = button->GetObject().Name();
    for (const char* under : {"OptionLeft", "OptionRight", "CancelButton"}) EXPECT_NE(focused, under);
  }
  ASSERT_EQ(focused, "Formula2NameButton");
  h.Key("Return");
  h.Step(1);
  EXPECT_EQ(SettingsData::Entity().selectedQuizType, 2);
  EXPECT_EQ(Gm().GetGameStatus(), Status::PLAY);
  EXPECT_TRUE(h.IsShown("OptionLeft"));
  EXPECT_TRUE(h.IsShown("CancelButton"));
}

TEST_F(Practice, KeysChooseAnswerAndLeave) {
  h.Key("2");
  h.Step(1);
  ASSERT_EQ(SettingsData::Entity().selectedQuizType, 2);
  // The answer may be on either side, so the key is picked to match: F or Left for the left
  // button, J or Right for the right one. The first answer uses the letters and the second the
  // arrows.
  const bool rightOnLeft = OptionName(true) == "OptionLeft";
  h.Key(rightOnLeft ? "F" : "J");
  h.Step(1);
  EXPECT_EQ(Gm().Score(), 1);
  // Worked out again because the right answer above brought a new question.
  const bool nextOnLeft = OptionName(true) == "OptionLeft";
  h.Key(nextOnLeft ? "Left" : "Right");
  h.Step(1);
  EXPECT_EQ(Gm().Score(), 2);
  h.Key("Escape");
  h.Step(1);
  EXPECT_EQ(h.Label("HiyokoText"), LocalizeManager::GetNonRhythmEndHiyokoText());
}

// Leaving: the good-bye on an emptied screen, then the title, through the advert when one is ready.
class PracticeLeaving : public Practice {
 protected:
  FakeAdControl& Ad() { return *ads->control; }
  // To be called straight after quitting, while the practice scene is still loaded and the
  // good-bye is showing.
  void ExpectEmptied() {
    EXPECT_EQ(h.Label("HiyokoText"), LocalizeManager::GetNonRhythmEndHiyokoText());
    for (const char* name : {"QuizTypeSelectPanel", "ScorePanel", "ComboPanel", "QuestionWindowRow",
                             "OptionPanel", "CancelButton"})
      EXPECT_FALSE(h.IsShown(name)) << name;
    EXPECT_EQ(PlayingMusicNo(), -1) << "the music stops";
  }
  // Built after the harness in the base class but before SetUp loads the scene, so the fake is
  // there when practice mode starts.
  NetworkFor<FakeAdNetwork> ads;
};

TEST_F(PracticeLeaving, WithoutAnAdvertTheTitleFollowsTheGoodBye) {
  Ad().loaded = false;
  ChooseType(1);
  Answer(true);
  // Taken after the answer, so that sounds played up to here do not count towards the quit.
  const int decide = DecideSounds();
  ASSERT_TRUE(h.Tap("QuitButton"));
  ExpectEmptied();
  EXPECT_EQ(DecideSounds(), decide + 1);
  ASSERT_TRUE(h.Tap("QuitButton"));  // a second press changes nothing
  EXPECT_EQ(DecideSounds(), decide + 1);
  // The two waits bracket the change: still in practice after 0.9 s, in the title after 0.9 + 0.2
  // = 1.1 s.
  h.StepSeconds(0.9f);
  EXPECT_EQ(h.SceneName(), GameManagerModeA::SCENE_NAME);
  h.StepSeconds(0.2f);
  EXPECT_EQ(h.SceneName(), "Title");
  EXPECT_EQ(Ad().shows, 0);
}

TEST_F(PracticeLeaving, TheTypePanelsBackButtonLeavesToo) {
  Ad().loaded = false;
  // Leaves before any type was chosen, so the panel itself has to disappear with the rest.
  ASSERT_TRUE(h.Tap("QuizTypeSelectPanel_ReturnButton"));
  ExpectEmptied();
  h.StepSeconds(1.1f);
  EXPECT_EQ(h.SceneName(), "Title");
}

TEST_F(PracticeLeaving, WithAnAdvertItShowsAfterTwoSecondsAndClosingOpensTheTitle) {
  SettingsData::Entity().interstitialPoint = -3;  // practice neither reads nor changes the counter
  ChooseType(2);
  ASSERT_TRUE(h.Tap("QuitButton"));
  ASSERT_TRUE(h.Tap("QuitButton"));
  ExpectEmptied();
  // The fixture cleared this name, so it was the quit that set it; it is known before the advert
  // has been shown.
  EXPECT_EQ(SettingsData::Entity().nextSceneName, "Title");
  h.Step(1);
  const int decide = DecideSounds();
  EXPECT_GE(decide, 2) << "the quit and the advert's lead-in each play the decide sound";
  // 1.8 s falls just short of the two seconds and 1.8 + 0.3 = 2.1 s just past them.
  h.StepSeconds(1.8f);
  EXPECT_EQ(Ad().shows, 0);
  h.StepSeconds(0.3f);
  EXPECT_EQ(Ad().shows, 1) << "once, however often quit was pressed";
  EXPECT_EQ(SettingsData::Entity().interstitialPoint, -3);
  h.StepSeconds(5);
  EXPECT_EQ(h.SceneName(), GameManagerModeA::SCENE_NAME) << "waits for the player to close it";
  // The close is reported from another thread, as an advert network may do. Joining it before the
  // next step means the event has been delivered when the game runs on.
  std::thread network([&] { Ad().events.onAdClosed(); });
  network.join();
  h.Step(2);
  EXPECT_EQ(h.SceneName(), "Title");
}

}  // namespace
}  // namespace zolvani::testing
