/*
 * Plays through the music select screen with taps, keys, the wheel and swipes, and checks what is
 * shown, heard and stored. Unlocked pieces and the last chosen piece are put into the preferences
 * and the shared settings first, and opening the scene then builds the list from them. Browsing
 * moves the current panel, which drives the title, texts, arrows and preview. Deciding writes the
 * piece and question type back to the shared settings and, after a short wait, changes the scene.
 */
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "core/PrefsKeys.h"
#include "core/SettingsData.h"
#include "screens/MusicSelectManager.h"
#include "text/LocalizeManager.h"

namespace {

using zolvani::LocalizeManager;
using zolvani::MUSIC_SELECT_STATUS;
using zolvani::MusicSelectManager;
using zolvani::SettingsData;
using zolvani::SoundManager;
using zolvani::testing::Screens;
namespace PrefsKeys = zolvani::PrefsKeys;

// Music select opened with these pieces unlocked and `selected` as the last chosen one.
struct Select : Screens {
  // The constructor does not open the scene, so a test can still add preferences before calling
  // Open. The chosen piece and the language live in settings shared by all tests, so they are set
  // each time and not taken over from the test before.
  explicit Select(std::vector<int> unlocked = {0}, int selected = 0) {
    for (int n : unlocked) H().Prefs().SetInt(PrefsKeys::MusicUnlock(n), 1);
    SettingsData::Entity().selectedMusicNo = selected;
    SettingsData::Entity().isJapanese = false;
  }
  // The manager is looked up at each call, so the result is right even after the scene was opened
  // anew. It may be called only while music select is the open scene, as the found object is used
  // without a check.
  MusicSelectManager& M() { return *H().Find("MusicSelectManager")->GetComponent<MusicSelectManager>(); }
  int Panel() { return M().ScrollSnap()->CurrentPanel(); }
  // A panel's index is its place in the list and says nothing about the piece's number; with piece
  // 9 chosen, panel 0 holds piece 9.
  std::string Number(int panel) { return M().MusicOnPanel(panel)->musicNo; }
  engine::AudioSource* Preview(int musicNo) { return SourceOf("Music_" + std::to_string(musicNo)); }
  // A piece without an audio source counts as silent.
  bool Previewing(int musicNo) { return Preview(musicNo) && Preview(musicNo)->IsPlaying(); }
  // This is a running count, so tests compare it with an earlier reading.
  int ChangeSounds() { return Played(&SoundManager::musicChangeSE); }
};

TEST(MusicSelectList, PanelsFollowTheUnlockOrderFromTheLastChosenPiece) {
  struct Case {
    int panel;
    int musicNo;
  };
  // The unlock order is a ring that runs from 0 to 9, 1, 7 and so on to 4, then back to 0. It is
  // turned so that the last chosen piece comes first: with 9 chosen, piece 0 moves to the last of
  // the 14 panels.
  const Case cases[] = {{0, 9}, {1, 1}, {2, 7}, {12, 4}, {13, 0}};
  Select s({0, 9}, 9);
  ASSERT_TRUE(s.Open("MusicSelect")) << s.Eng().LastError();
  ASSERT_EQ(s.M().ScrollSnap()->PanelCount(), 14);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    EXPECT_EQ(s.Number(c.panel), std::to_string(c.musicNo));
    engine::Object* panel = s.H().Find("MusicSelectPanel" + std::to_string(c.panel));
    EXPECT_EQ(panel->GetComponent<engine::Image>()->picture,
              "images/music_" + std::to_string(c.musicNo) + ".svg");
    // The lock cover is on exactly the locked pieces.
    EXPECT_EQ(panel->FindChild("Image")->ActiveSelf(), c.musicNo != 0 && c.musicNo != 9);
  }
  // It opens on the last chosen piece, shown and heard.
  EXPECT_EQ(s.Panel(), 0);
  EXPECT_TRUE(s.Previewing(9));
  EXPECT_EQ(s.H().Label("MusicTitle"), LocalizeManager::GetMusicName(9));
  EXPECT_EQ(s.H().Label("MusicDetailText"), LocalizeManager::GetMusicDetail(9));
  EXPECT_EQ(s.H().Label("DifficultyNumText"), std::to_string(s.M().MusicOnPanel(0)->difficulty));
  EXPECT_EQ(s.H().Device().errors, std::vector<std::string>{});
}

// From the unlocked piece 0 on to 9 (locked, unlocked by 0) and 1 (locked, unlocked by 9).
TEST(MusicSelectList, ALockedPieceNamesThePieceToClearAndTheLastPreviewPlaysOn) {
  Select s({0});
  ASSERT_TRUE(s.Open("MusicSelect"));
  ASSERT_TRUE(s.Previewing(0));
  s.H().Key("Right");
  EXPECT_EQ(s.Panel(), 1);
  EXPECT_EQ(s.H().Label("MusicTitle"), "????????");
  EXPECT_EQ(s.H().Label("MusicDetailText"),
            LocalizeManager::GetDetailTextOnLock(LocalizeManager::GetMusicName(0)));
  // The difficulty is shown even for a locked piece; just its name and description are held back.
  EXPECT_EQ(s.H().Label("DifficultyNumText"), std::to_string(s.M().MusicOnPanel(1)->difficulty));
  EXPECT_TRUE(s.Previewing(0));
  EXPECT_FALSE(s.Previewing(9));
  s.H().Key("Right");
  // Piece 1 is unlocked by piece 9, which is locked itself, so the hint must not give away the
  // name of 9 either.
  EXPECT_EQ(s.H().Label("MusicDetailText"), LocalizeManager::GetDetailTextOnLock("????????"));
  EXPECT_TRUE(s.Previewing(0));

  // Deciding on a locked piece only changes what the mascot says.
  ASSERT_TRUE(s.H().Tap("BackDecidePanelDecideButton"));
  EXPECT_EQ(s.H().Label("HiyokoText"), LocalizeManager::GetCannotSelectHiyokoText());
  EXPECT_FALSE(s.H().IsShown("QuizTypeSelectPanel"));
  // Back on an unlocked piece: its preview, the mascot's question again.
  s.H().Key("Left");
  // Two steps back undo the two steps to panel 2 and reach piece 0 again.
  s.H().Key("Left");
  EXPECT_EQ(s.H().Label("MusicTitle"), LocalizeManager::GetMusicName(0));
  EXPECT_EQ(s.H().Label("HiyokoText"), LocalizeManager::GetMusicSelectHiyokoText());
  EXPECT_TRUE(s.Previewing(0));
}

TEST(MusicSelectList, ArrowsKeysWheelAndSwipeTurnThePanelWithItsSound) {
  // The first three panels are unlocked and panel 3 is not, so the wheel step onto panel 3 also
  // shows that turning to a locked piece makes the sound.
  Select s({0, 9, 1});
  ASSERT_TRUE(s.Open("MusicSelect"));
  struct Step {
    const char* how;
    std::function<void()> act;
    int panel;
  };
  // The steps build on one another: each starts on the panel where the one before ended, so their
  // order cannot be changed freely.
  const Step steps[] = {
      {"next arrow", [&] { s.H().Tap("NextMusicButton"); }, 1},
      {"right key", [&] { s.H().Key("Right"); }, 2},
      {"wheel down", [&] { s.H().Key("WheelDown"); }, 3},
      {"wheel up", [&] { s.H().Key("WheelUp"); }, 2},
      {"left key", [&] { s.H().Key("Left"); }, 1},
      {"previous arrow", [&] { s.H().Tap("PreviousMusicButton"); }, 0},
      {"swipe left",
       [&] {
         // The pointer goes from x = 150 to x = -50 and is let go there, all within one frame.
         // Pulling the list to the left brings the next panel.
         s.Eng().PushInput({engine::InputEvent::Type::POINTER_DOWN, {150, 300}});
         s.Eng().PushInput({engine::InputEvent::Type::POINTER_MOVE, {-50, 300}});
         s.Eng().PushInput({engine::InputEvent::Type::POINTER_UP, {-50, 300}});
         s.H().Step(1);
       },
       1},
      {"previous at the first panel",
       [&] {
         // The first press goes from panel 1 to panel 0 and the second has nowhere to go, so the
         // two presses make one sound.
         s.H().Key("Left");
         s.H().Key("Left");
       },
       0},
  };
  int sounds = s.ChangeSounds();
  int panel = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.how);
    step.act();
    EXPECT_EQ(s.Panel(), step.panel);
    // A sound is due exactly when the step ended on another panel than it began on.
    sounds += step.panel != panel ? 1 : 0;
    EXPECT_EQ(s.ChangeSounds(), sounds);
    panel = step.panel;
  }
  EXPECT_TRUE(s.Previewing(0));
  EXPECT_FALSE(s.Previewing(9));
}

// An arrow is shown only where it turns the list: no "back" on the first piece, no "on" at the last,
// however the list was turned there, and the same after the question types were looked at.
TEST(MusicSelectList, AnArrowThatCannotTurnTheListIsPutAway) {
  // All pieces are unlocked because the question types open just for an unlocked piece, and they
  // are opened on the last panel below.
  Select s({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
  ASSERT_TRUE(s.Open("MusicSelect"));
  const int last = s.M().ScrollSnap()->PanelCount() - 1;
  auto arrows = [&](bool previous, bool next, const char* where) {
    EXPECT_EQ(s.H().IsShown("PreviousMusicButton"), previous) << where;
    EXPECT_EQ(s.H().IsShown("NextMusicButton"), next) << where;
  };
  arrows(false, true, "first piece");
  s.H().Tap("NextMusicButton");
  arrows(true, true, "second piece");
  // The list is already on the second panel, so the last of these presses is one too many and must
  // leave it at the end.
  for (int i = 0; i < last; ++i) s.H().Key("Right");
  ASSERT_EQ(s.Panel(), last);
  arrows(true, false, "last piece");
  s.H().Key("Return");
  ASSERT_TRUE(s.H().IsShown("QuizTypeSelectPanel"));
  s.H().Key("Escape");
  ASSERT_FALSE(s.H().IsShown("QuizTypeSelectPanel"));
  arrows(true, false, "last piece, the question types closed");
  s.H().Key("WheelUp");
  arrows(true, true, "one back");
  // The panel is changed from code this time, without an arrow, key or wheel, and the arrows still
  // have to follow.
  s.M().ScrollSnap()->GoToPanel(0);
  arrows(false, true, "back at the first");
}

TEST(MusicSelectAnnouncement, APendingUnlockIsShownOnceWithItsJingle) {
  Select s({0, 9});
  // The announcement is requested before the scene opens, since it is shown as part of opening.
  s.H().Prefs().SetInt(PrefsKeys::MusicUnlockPerform(9), 1);
  ASSERT_TRUE(s.Open("MusicSelect"));
  EXPECT_TRUE(s.M().IsInfoPanelOpen());
  // The default of -1 tells a stored 0 from a missing entry: the request has to be written back as
  // done, or the next visit would show it again.
  EXPECT_EQ(s.H().Prefs().GetInt(PrefsKeys::MusicUnlockPerform(9), -1), 0);
  EXPECT_EQ(s.Played(&SoundManager::newMusicJingle), 1);
  EXPECT_EQ(s.H().Label("InfoText"), LocalizeManager::GetUnLockSentence());
  EXPECT_EQ(s.H().Label("InfoMusicNameText"), "\"" + LocalizeManager::GetMusicName(9) + "\"");
  // The panel behind is at full size at once, while the window on it grows: it is partly open
  // after 0.25 s and full after 0.55 s.
  EXPECT_FLOAT_EQ(s.H().Scale("InfoPanel").x, 1.0f);
  s.H().StepSeconds(0.25f);
  const float growing = s.H().Scale("InfoWindow").x;
  EXPECT_GT(growing, 0.1f);
  EXPECT_LT(growing, 1.0f);
  s.H().StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(s.H().Scale("InfoWindow").x, 1.0f);
  EXPECT_FALSE(s.Previewing(0)) << "the jingle is heard alone";
  EXPECT_EQ(s.H().Label("MusicTitle"), LocalizeManager::GetMusicName(0)) << "the piece is shown under it";
  // Decide keys close it; the list is browsed and heard again.
  s.H().Key("Return");
  // The key that closes the announcement must not also decide on the piece underneath.
  EXPECT_FALSE(s.H().IsShown("QuizTypeSelectPanel"));
  // The preview starts as soon as the announcement is dismissed, without waiting for the window to
  // shrink.
  EXPECT_TRUE(s.Previewing(0));
  s.H().StepSeconds(0.55f);
  EXPECT_FLOAT_EQ(s.H().Scale("InfoWindow").x, 0.0f);
  EXPECT_FLOAT_EQ(s.H().Scale("InfoPanel").x, 0.0f);
  s.H().Key("Right");
  EXPECT_EQ(s.Panel(), 1);
  EXPECT_TRUE(s.Previewing(9));

  ASSERT_TRUE(s.Open("MusicSelect"));  // the next visit
  EXPECT_FALSE(s.M().IsInfoPanelOpen());
  EXPECT_FLOAT_EQ(s.H().Scale("InfoPanel").x, 0.0f);
  // The count starts over with the newly opened scene, so 0 means that the jingle was not played
  // on this visit.
  EXPECT_EQ(s.Played(&SoundManager::newMusicJingle), 0);
}

TEST(MusicSelectDecide, AQuestionTypeStartsTheStageWithThePieceAndTheType) {
  struct Case {
    const char* button;
    const char* key;
    int type;
  };
  // A null key means that the button is tapped; the last two rows choose their type with a number
  // key instead.
  const Case cases[] = {{"Element2NameButton", nullptr, 1},
                        {"Formula2NameButton", nullptr, 2},
                        {"Name2ElementButton", "3", 3},
                        {"Name2FormulaButton", "4", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Select s({0, 9}, 0);
    ASSERT_TRUE(s.Open("MusicSelect"));
    // The list opens on piece 0 and this moves to piece 9, so the 9 expected below can come only
    // from the decision.
    s.H().Key("Right");
    ASSERT_TRUE(s.H().Tap("BackDecidePanelDecideButton"));
    ASSERT_TRUE(s.H().IsShown("QuizTypeSelectPanel"));
    if (c.key)
      s.H().Key(c.key);
    else
      ASSERT_TRUE(s.H().Tap(c.button));
    EXPECT_EQ(s.M().GetMusicSelectStatus(), MUSIC_SELECT_STATUS::SELECTED);
    EXPECT_EQ(SettingsData::Entity().selectedMusicNo, 9);
    EXPECT_EQ(SettingsData::Entity().selectedQuizType, c.type);
    EXPECT_FALSE(s.Previewing(9));
    EXPECT_EQ(s.Played(&SoundManager::musicDecideSE), 1);
    // A second press, of another type, changes nothing; the list no longer turns or sounds.
    ASSERT_TRUE(s.H().Tap(c.type == 1 ? "Name2FormulaButton" : "Element2NameButton"));
    EXPECT_EQ(SettingsData::Entity().selectedQuizType, c.type);
    const int sounds = s.ChangeSounds();
    // Even a turn made from code stays silent once the choice is made.
    s.M().ScrollSnap()->GoToPanel(3);
    EXPECT_EQ(s.ChangeSounds(), sounds);
    EXPECT_EQ(s.Played(&SoundManager::musicDecideSE), 1);
    // The scene changes with a delay, which is why the second press and the turn above can still
    // be tried on the old one.
    EXPECT_TRUE(s.StepUntilScene("ModeBScene", 1.1f));
  }
}

TEST(MusicSelectDecide, TheQuestionTypePanelClosesAndTheBrowsingButtonsWaitMeanwhile) {
  Select s({0});
  ASSERT_TRUE(s.Open("MusicSelect"));
  s.H().Key("Return");
  ASSERT_TRUE(s.H().IsShown("QuizTypeSelectPanel"));
  // The keyboard starts on the first type; the list does not turn under the panel.
  ASSERT_TRUE(s.Eng().FocusedButton());
  EXPECT_EQ(s.Eng().FocusedButton()->GetObject().Name(), "Element2NameButton");
  s.H().Key("Right");
  EXPECT_EQ(s.Panel(), 0);
  s.H().Key("Escape");
  EXPECT_FALSE(s.H().IsShown("QuizTypeSelectPanel"));
  EXPECT_EQ(s.H().SceneName(), "MusicSelect");
  s.H().Key("Right");
  EXPECT_EQ(s.Panel(), 1);
  // Piece 0 is the only unlocked one, so the list must be back on it for Space to open the
  // question types.
  s.H().Key("Left");
  s.H().Key("Space");
  ASSERT_TRUE(s.H().IsShown("QuizTypeSelectPanel"));
  // A tap beside the window; one on the window itself keeps it.
  for (engine::Vec2 at : {engine::Vec2{0, 0}, engine::Vec2{0, 560}}) {
    s.Eng().PushInput({engine::InputEvent::Type::POINTER_DOWN, at});
    s.Eng().PushInput({engine::InputEvent::Type::POINTER_UP, at});
    s.H().Step(1);
    EXPECT_EQ(s.H().IsShown("QuizTypeSelectPanel"), at.y == 0);
  }
  EXPECT_FALSE(s.H().IsShown("QuizTypeSelectPanel"));
  // Closing the question types returns to browsing and does not count as a choice.
  EXPECT_EQ(s.M().GetMusicSelectStatus(), MUSIC_SELECT_STATUS::SELECTING);
}

TEST(MusicSelectDecide, BackGoesToTheTitleOnce) {
  Select s({0});
  ASSERT_TRUE(s.Open("MusicSelect"));
  ASSERT_TRUE(s.H().Tap("BackDecidePanelBackButton"));
  EXPECT_FALSE(s.Previewing(0));
  EXPECT_EQ(s.Played(&SoundManager::musicDecideSE), 1);
  // Leaving has already begun, so neither a second way back nor a decision may be taken, and the
  // decide sound stays at one.
  s.H().Key("Escape");
  s.H().Key("Return");
  EXPECT_FALSE(s.H().IsShown("QuizTypeSelectPanel"));
  EXPECT_EQ(s.Played(&SoundManager::musicDecideSE), 1);
  EXPECT_TRUE(s.StepUntilScene("Title", 1.1f));
}

TEST(MusicSelectDecide, QuestionTypesByButtonName) {
  const std::pair<const char*, int> cases[] = {{"Element2NameButton", 1},           {"Formula2NameButton", 2},
                                               {"Name2ElementButton", 3},           {"Name2FormulaButton", 4},
                                               {"BackDecidePanelDecideButton", -1}, {"", -1}};
  for (auto& [name, type] : cases) {
    // The type is read from the object's name alone, so a bare object is enough and no scene is
    // opened. Renaming a button therefore changes its result to -1, as for the decide button, an
    // empty name or no object.
    engine::Object button(name);
    EXPECT_EQ(MusicSelectManager::GetQuizType(&button), type) << name;
  }
  EXPECT_EQ(MusicSelectManager::GetQuizType(nullptr), -1);
}

}  // namespace
