/*
 * Plays a one-beat stage to its result and leaves it through the retry or stage select button,
 * checking which scene follows, when, and whether an advert comes between. The interstitial
 * counter decides the path: an exit that starts below 0 raises it by one and changes scene after a
 * second, while one that starts at 0 shows a loaded advert and waits for its close, its failure or
 * a timeout. The last test plays two stages in a row to see that a review is requested once. The
 * fake advert network and the desktop review service stand in for the real ones.
 */
#include <gtest/gtest.h>

#include <thread>

#include "../social/FakeAds.h"
#include "StageFixture.h"
#include "core/PrefsKeys.h"
#include "engine/Review.h"
#include "platform/DesktopReviewService.h"
#include "social/AdInterstitial.h"
#include "text/LocalizeManager.h"

namespace zolvani::testing {
namespace {

using Status = AbstractGameManager::GAME_STATUS;

// Gives -1 when the object or its animator is missing, so a check for at least one trigger fails
// cleanly instead of dereferencing null.
int Triggers(GameHarness& h, const std::string& object, const std::string& trigger) {
  auto* o = h.Find(object);
  auto* a = o ? o->GetComponent<engine::Animator>() : nullptr;
  return a ? a->TriggerCount(trigger) : -1;
}

// A stage of one beat, played to its result; "Loading" is a bare scene here.
class Leaving : public ::testing::Test {
 protected:
  Leaving() : s("2.0") { s.Write("scenes/Loading.json", R"({ "name": "Loading", "objects": [] })"); }

  // The asserts return only from this helper, not from the test that calls it. The 8.2 seconds let
  // the result run until its buttons are up.
  void PlayToResult() {
    ASSERT_TRUE(s.Load());
    s.StepUntilPlay();
    s.StepToClock(2.0f);
    s.Press(true);
    s.StepSeconds(8.2f);
    ASSERT_TRUE(s.H().IsShown("RetryButton"));
  }
  FakeAdControl& Ad() { return *ads->control; }

  // Declared before the stage, so the fake network is in place when the harness is built and is
  // destroyed after it.
  NetworkFor<FakeAdNetwork> ads;
  Stage s;
};

TEST_F(Leaving, InterstitialCounterFromMinusOne) {
  SettingsData::Entity().interstitialPoint = -1;
  PlayToResult();
  // A retry loads a scene of the same name, so the manager's address is what shows that the old
  // stage is still there at 0.9 seconds.
  GameManager* first = &s.Gm();
  ASSERT_TRUE(s.H().Tap("RetryButton"));
  EXPECT_EQ(SettingsData::Entity().interstitialPoint, 0);
  EXPECT_EQ(SettingsData::Entity().nextSceneName, GameManager::SCENE_NAME);
  s.H().StepSeconds(0.9f);
  EXPECT_EQ(&s.Gm(), first);
  s.H().StepSeconds(0.2f);  // MoveScene: one second
  ASSERT_EQ(s.H().SceneName(), GameManager::SCENE_NAME);
  EXPECT_EQ(s.Gm().GetGameStatus(), Status::INIT);
  EXPECT_EQ(Ad().shows, 0);

  // The next exit shows the loaded advert.
  s.StepUntilPlay();
  // The steps before play saw INIT and set the fixture's clock back to 0, so 2.0 is the beat of
  // this second run.
  s.StepToClock(2.0f);
  s.Press(true);
  s.StepSeconds(8.2f);
  ASSERT_TRUE(s.H().Tap("StageSelectButton"));
  EXPECT_EQ(SettingsData::Entity().interstitialPoint, 0);
  s.H().Step(1);
  EXPECT_EQ(s.H().Label("HiyokoResultText"), LocalizeManager::GetBeforeCMText());
  // With the single step before, this makes about 1.92 seconds, still short of the two-second
  // wait; the next 0.2 go past it.
  s.H().StepSeconds(1.9f);
  EXPECT_EQ(Ad().shows, 0);
  s.H().StepSeconds(0.2f);
  EXPECT_EQ(Ad().shows, 1);
  EXPECT_TRUE(s.H().Find("AdInterstitial")->GetComponent<AdInterstitial>()->showing);
  s.H().StepSeconds(5);
  EXPECT_EQ(s.H().SceneName(), GameManager::SCENE_NAME);  // waits for the close
  // The network reports the close on a thread of its own.
  std::thread network([&] { Ad().events.onAdClosed(); });
  // Joined before the step, so the report has surely arrived when the next frame runs.
  network.join();
  s.H().Step(1);
  EXPECT_EQ(s.H().SceneName(), "Loading");
}

TEST_F(Leaving, DoublePressesActOnce) {
  // Only the first of the three taps may count, taking -5 to -4. Had the stage select tap acted
  // too, the scene would become "Loading".
  SettingsData::Entity().interstitialPoint = -5;
  PlayToResult();
  ASSERT_TRUE(s.H().Tap("RetryButton"));
  ASSERT_TRUE(s.H().Tap("RetryButton"));
  ASSERT_TRUE(s.H().Tap("StageSelectButton"));
  EXPECT_EQ(SettingsData::Entity().interstitialPoint, -4);
  s.H().StepSeconds(1.1f);
  EXPECT_EQ(s.H().SceneName(), GameManager::SCENE_NAME);
  s.H().StepSeconds(2);
  EXPECT_EQ(s.H().SceneName(), GameManager::SCENE_NAME);  // no second change follows
}

TEST_F(Leaving, NoAdvertWhenNoneIsLoaded) {
  // The fixture leaves the counter at 0, so an advert is due; with none loaded the exit takes the
  // one-second path.
  Ad().loaded = false;
  PlayToResult();
  ASSERT_TRUE(s.H().Tap("StageSelectButton"));
  s.H().StepSeconds(1.1f);
  EXPECT_EQ(s.H().SceneName(), "Loading");
  EXPECT_EQ(Ad().shows, 0);
}

TEST_F(Leaving, AnAdvertThatNeverClosesStillLeaves) {
  PlayToResult();
  const float timeout = s.H().Find("AdInterstitial")->GetComponent<AdInterstitial>()->closeTimeout;
  ASSERT_TRUE(s.H().Tap("StageSelectButton"));
  s.H().StepSeconds(2.1f);
  ASSERT_EQ(Ad().shows, 1);
  // The advert came up at most about 0.2 seconds ago, so this stops short of the timeout and the
  // further second goes past it.
  s.H().StepSeconds(timeout - 0.5f);
  EXPECT_EQ(s.H().SceneName(), GameManager::SCENE_NAME);
  s.H().StepSeconds(1);
  EXPECT_EQ(s.H().SceneName(), "Loading");
}

TEST_F(Leaving, AnAdvertThatCannotBeShownLeavesAtOnce) {
  Ad().showSucceeds = false;
  PlayToResult();
  ASSERT_TRUE(s.H().Tap("RetryButton"));
  s.H().StepSeconds(2.1f);
  EXPECT_EQ(Ad().shows, 1);
  EXPECT_EQ(s.H().SceneName(), GameManager::SCENE_NAME);
  EXPECT_EQ(s.Gm().GetGameStatus(), Status::INIT);  // a fresh stage
}

TEST_F(Leaving, AFailureToShowReportedLaterLeavesOnce) {
  PlayToResult();
  ASSERT_TRUE(s.H().Tap("StageSelectButton"));
  s.H().StepSeconds(2.1f);
  ASSERT_EQ(Ad().shows, 1);
  // Copies of both handlers, so the close can still be called whatever the failure does to the
  // stored ones.
  auto failed = Ad().events.onAdFailedToShow;
  auto closed = Ad().events.onAdClosed;
  std::thread network([&] {
    failed("no fill");
    closed();  // a close after the failure must not load the scene twice
  });
  network.join();
  s.H().Step(1);
  EXPECT_EQ(s.H().SceneName(), "Loading");
  EXPECT_EQ(s.H().Device().errors.size(), 0u);
}

TEST(Review, AskedAtTheFirstClearOnlyAndEndsWhenTheStoreHasNone) {
  auto service = std::make_unique<platform::DesktopReviewService>();
  // Kept to read the request count after ownership moves to the review service; valid only until
  // the service is replaced at the end.
  platform::DesktopReviewService* desk = service.get();
  engine::ReviewService::SetCurrent(std::move(service));
  {
    Stage s("2.0");
    s.Write("scenes/Loading.json", R"({ "name": "Loading", "objects": [] })");
    // Two retries take the counter from -5 to -3, so no advert delays either exit.
    SettingsData::Entity().interstitialPoint = -5;
    ASSERT_TRUE(s.Load());
    for (int stage = 0; stage < 2; ++stage) {
      s.StepUntilPlay();
      // Counted in play and compared after the result: a review step still waiting would leave the
      // number higher.
      const size_t before = s.H().Engine().RoutineCount();
      s.StepToClock(2.0f);
      s.Press(true);
      s.StepSeconds(8.2f);
      ASSERT_GE(Triggers(s.H(), "HiyokoResult", "Happy"), 1);
      EXPECT_EQ(s.H().Prefs().GetInt(PrefsKeys::ALREADY_REVIEW), 1);
      EXPECT_EQ(desk->requests, 1) << "stage " << stage;
      EXPECT_EQ(s.H().Engine().RoutineCount(), before);  // "not available" ends the steps
      ASSERT_TRUE(s.Tap("RetryButton"));
      s.StepSeconds(1.1f);
    }
    s.H().ReopenPrefs();
    EXPECT_EQ(s.H().Prefs().GetInt(PrefsKeys::ALREADY_REVIEW), 1);
  }
  engine::ReviewService::SetCurrent(nullptr);
}

}  // namespace
}  // namespace zolvani::testing
