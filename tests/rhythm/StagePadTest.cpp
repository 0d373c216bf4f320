/*
 * Plays a four-beat stage with game pad buttons alone, sending SDL button events through the
 * platform's translation into the engine's input queue. Start is tried first, to pause and resume,
 * and then each beat is answered on the side that holds the right answer.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "StageFixture.h"
#include "core/PrefsKeys.h"
#include "platform/SdlInput.h"
#include "platform/Viewport.h"

namespace zolvani::testing {
namespace {

// A game pad's buttons, through the platform's translation, play a whole stage.
class PadStage {
 public:
  explicit PadStage(Stage& stage) : s(stage) {}
  // Translation may yield several events or none; what it yields is queued before the one frame
  // that handles it. Stepping through the stage, not the harness, keeps the play clock right.
  void Press(Uint8 button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = button;
    std::vector<engine::InputEvent> out;
    input.Translate(e, view, out);
    for (auto& ev : out) s.H().Engine().PushInput(ev);
    s.Step();
  }

 private:
  // Held by reference, so the stage must outlive the pad.
  Stage& s;
  platform::SdlInput input;
  platform::Viewport view = platform::Viewport::Fit(720, 1280);
};

TEST(StagePad, TheShouldersAndXAndBAnswerAndStartPauses) {
  Stage s("2.0,2.5,3.0,3.5");
  ASSERT_TRUE(s.Load());
  PadStage pad(s);
  s.StepUntilPlay();
  pad.Press(SDL_CONTROLLER_BUTTON_START);
  EXPECT_TRUE(s.H().IsShown("PausePanel"));
  pad.Press(SDL_CONTROLLER_BUTTON_START);
  EXPECT_FALSE(s.H().IsShown("PausePanel"));

  // Left answers with the left shoulder or X, right ones with the right shoulder or B.
  int beat = 0;
  for (float t : {2.0f, 2.5f, 3.0f, 3.5f}) {
    s.StepToClock(t);
    const bool left = s.OptionName(true) == "OptionLeft";
    // Beats 0 and 2 use a shoulder, 1 and 3 a face button: a right answer on the left at beat 1 is
    // pressed with X.
    const bool shoulder = beat++ % 2 == 0;
    pad.Press(left ? (shoulder ? SDL_CONTROLLER_BUTTON_LEFTSHOULDER : SDL_CONTROLLER_BUTTON_X)
                   : (shoulder ? SDL_CONTROLLER_BUTTON_RIGHTSHOULDER : SDL_CONTROLLER_BUTTON_B));
  }
  EXPECT_EQ(s.State(), Stage::Status::RESULT);
  EXPECT_EQ(s.H().Prefs().GetInt(PrefsKeys::Total(1)), 4) << "every beat answered right";
  EXPECT_FALSE(s.H().IsShown("PausePanel")) << "B answered, it did not pause";
}

}  // namespace
}  // namespace zolvani::testing
