#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Object.h"

namespace zolvani {

class GameManager;
class QuizMakerChemicalQuiz;

// A player that plays rhythm stages by itself: it answers a share of the beats right, on the beat,
// by tapping the answer buttons as a player would, and lets the others pass or answers them wrong.
// It goes by what a player has: the ice creams on the lane, the question and the answers on show,
// and a knowledge of the question bank.
// After each stage it reports one line; then it ends the run or plays the stage again.
class Autoplay {
 public:
  struct Options {
    int music = -1;         // -1: the settings resource's piece
    int quizType = -1;      // -1: type 1
    float accuracy = 1.0f;  // share of the windows answered right
    bool oneStage = false;  // end the run after the first stage's result
    std::function<void(const std::string&)> print;
  };

  explicit Autoplay(Options options);
  ~Autoplay();
  // Puts the piece and the question type into the settings entity; the run starts in ModeBScene.
  void Prepare();
  // Called after every frame; false once the run is over.
  bool AfterFrame();

  // Whether window `index` is one to answer right: spread evenly, so that round(accuracy * n) of n
  // windows are.
  static bool AnswersRight(int index, float accuracy);
  // The stage's result as the result panel shows it.
  static std::string ResultLine();
  int StagesPlayed() const { return stages; }

 private:
  void Drive();
  // The answer on show that the bank gives for the question on show ("" if none).
  std::string RightAnswerShown() const;
  void TapCentre(engine::Object& object);
  void CloseAdverts();

  Options options;
  const GameManager* current = nullptr;
  size_t next = 0;  // the window to act on next
  int misses = 0;   // the misses so far, alternately let pass and answered wrong
  bool reported = false;
  bool retried = false;
  int stages = 0;
  double advertSeenAt = -1;
  std::unique_ptr<QuizMakerChemicalQuiz> bank;
};

}  // namespace zolvani
