#pragma once
#include "GameHarness.h"
#include "tutorial/TutorialManager.h"

namespace zolvani::testing {

inline TutorialManager& TutorialOf(GameHarness& h) {
  return *h.Find(TutorialManager::OBJECT_NAME)->GetComponent<TutorialManager>();
}

// Plays the tutorial as a player would, until `index` is the next step: taps on the speech bubble,
// the right answer (always on the first button) when one is awaited, waiting while the
// demonstration runs. Returns the step reached.
inline int DriveTutorial(GameHarness& h, int index) {
  TutorialManager& tm = TutorialOf(h);
  for (int guard = 0; guard < 4000 && tm.NextStep() < index; ++guard) {
    const int at = tm.NextStep();
    if (at == TutorialManager::HINT_HYDROGEN || at == TutorialManager::HINT_PRESS_NOW ||
        at == TutorialManager::HINT_PRESS_NOW_AGAIN)  // an answer is awaited
      h.Tap("Option1");
    else if (!tm.TakesTaps())
      h.Step(1);
    else
      h.Tap("HiyokoBubble");
  }
  return tm.NextStep();
}

}  // namespace zolvani::testing
