#pragma once
#include <functional>
#include <string>

#include "rhythm/Autoplay.h"

namespace zolvani {

// The autoplay player on the whole way a player takes: the title's rhythm button, the loading
// screen, music select (the announcement closed, the piece and the question type chosen as a player
// would, by the arrows and the buttons), the stage played by the stage's own autoplay, and back
// through the result's stage select to music select. It then ends the run, or plays on with the
// piece just unlocked.
class PathAutoplay {
 public:
  struct Options {
    int music = -1;         // -1: the piece music select opens on
    int quizType = -1;      // -1: type 1
    float accuracy = 1.0f;  // share of the beats answered right
    bool oneRound = false;  // end the run once music select is reached again after a stage
    std::function<void(const std::string&)> print;  // the result lines and the path's last line
    std::function<void(const std::string&)> warn;   // why a run ends early
  };
  // How long each screen is looked at before the next press, so that a window shows it.
  static constexpr double LOOK_SECONDS = 0.6;
  // Longer than any screen but the stage waits for anything.
  static constexpr double STUCK_SECONDS = 30.0;
  // Times the way from the title may lead back to the title (a screen on the way that cannot load)
  // before the player gives up; pressing on would loop for ever.
  static constexpr int MAX_RETURNS_TO_TITLE = 2;

  explicit PathAutoplay(Options options);
  // Called after every frame; false once the run is over.
  bool AfterFrame();
  int StagesPlayed() const { return stage.StagesPlayed(); }
  // Music select's announcement seen after the last stage (-1: none).
  int LastAnnounced() const { return announced; }
  // The run ended because the way could not be gone (stuck, or back on the title again and again).
  bool Failed() const { return failed; }

 private:
  bool OnMusicSelect();
  void OnStage();
  bool Tap(const std::string& objectName);
  bool Looked() const;

  Options options;
  Autoplay stage;
  std::string scene;
  double sceneSince = 0;
  double lastPress = -1;
  bool pressedHere = false;  // the press that leaves this screen has been made
  int stagesLeft = 0;        // stages whose way back to music select has been started
  int target = -1;           // the piece to play next
  int announced = -1;
  bool warnedLocked = false;
  bool leftTitle = false;  // pressed the title's rhythm button, and music select not reached since
  int returnsToTitle = 0;
  bool failed = false;
};

}  // namespace zolvani
