// The bank reader, the quiz maker and the bank check: any bytes give questions whose options hold the
// answer exactly once and never the same text twice, or no question at all.
#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "FuzzGame.h"
#include "core/SettingsData.h"
#include "quiz/BankCheck.h"
#include "quiz/QuizMakerChemicalQuiz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zolvani::fuzz::Game();
  zolvani::fuzz::WriteContent("ChemicalQuizList.txt", data, size);
  for (bool japanese : {false, true}) {
    zolvani::SettingsData::Entity().isJapanese = japanese;
    for (int category = 0; category <= 5; ++category) {
      zolvani::QuizMakerChemicalQuiz maker(category);
      for (int i = 0; i < 4; ++i) {
        zolvani::Quiz quiz = maker.MakeQuiz(2);
        if (maker.List().empty()) continue;
        if (std::count(quiz.options.begin(), quiz.options.end(), quiz.answer) != 1) std::abort();
        auto sorted = quiz.options;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) std::abort();
      }
    }
  }
  std::ostringstream report;
  int code = zolvani::CheckBank(zolvani::fuzz::ContentRoot() + "/ChemicalQuizList.txt", report);
  if (code < 0 || code > 2) std::abort();
  return 0;
}
