#include "quiz/QuizMakerChemicalQuiz.h"

#include <algorithm>
#include <set>

#include "core/SettingsData.h"
#include "engine/Engine.h"
#include "quiz/QuestionBank.h"
#include "text/LocalizeManager.h"

namespace zolvani {

QuizMakerChemicalQuiz::QuizMakerChemicalQuiz(int category) : category(category) {
  title = GetTitle();
  LoadAllQuestion();
}

std::string QuizMakerChemicalQuiz::GetTitle() const {
  return TitleOf(category);
}

std::string QuizMakerChemicalQuiz::TitleOf(int category) {
  switch (category) {
    case 1:
      return LocalizeManager::GetElement2Name();
    case 2:
      return LocalizeManager::GetFormula2Name();
    case 3:
      return LocalizeManager::GetName2Element();
    case 4:
      return LocalizeManager::GetName2Formula();
    default:
      return "";
  }
}

void QuizMakerChemicalQuiz::LoadAllQuestion() {
  isJapanese = SettingsData::Entity().isJapanese;
  std::set<std::string> answers;
  for (const QuestionBank::Entry& entry : QuestionBank::Entries()) {
    if (entry.type != category) continue;
    list.push_back({entry.Answer(isJapanese), entry.Question(isJapanese), entry});
    answers.insert(list.back().answer);
  }
  distinctAnswers = answers.size();
}

Quiz QuizMakerChemicalQuiz::MakeQuiz() {
  Quiz quiz;
  const auto& entry = list[engine::Engine::Get().GetRandom().Range(0, static_cast<int>(list.size()))];
  quiz.answer = entry.answer;
  quiz.sentence = entry.sentence;
  quiz.line = entry.line;
  return quiz;
}

Quiz QuizMakerChemicalQuiz::MakeQuiz(int optionsLength) {
  if (list.empty()) return Quiz();
  Quiz quiz = MakeQuiz();
  quiz.options = MakeOptions(quiz.answer, optionsLength);
  return quiz;
}

std::optional<Quiz> QuizMakerChemicalQuiz::MakeQuizFor(const QuestionBank::Entry& line, int optionsLength) {
  const auto found = std::find_if(list.begin(), list.end(), [&](const Entry& e) {
    return e.line.type == line.type && e.line.symbol == line.symbol;
  });
  if (found == list.end()) return std::nullopt;
  Quiz quiz;
  quiz.title = title;
  quiz.sentence = found->sentence;
  quiz.answer = found->answer;
  quiz.line = found->line;
  quiz.options = MakeOptions(quiz.answer, optionsLength);
  return quiz;
}

std::vector<std::string> QuizMakerChemicalQuiz::MakeOptions(const std::string& answer, int optionsLength) {
  auto& random = engine::Engine::Get().GetRandom();
  std::vector<std::string> options{answer};
  // Never ask for more distinct texts than there are, or the draw below would never end.
  const bool answerInList =
      std::any_of(list.begin(), list.end(), [&](const Entry& e) { return e.answer == answer; });
  const size_t reachable = distinctAnswers + (answerInList ? 0 : 1);
  const size_t wanted = std::min(static_cast<size_t>(std::max(optionsLength, 1)), reachable);
  while (options.size() != wanted) {
    const std::string& candidate = list[random.Range(0, static_cast<int>(list.size()))].answer;
    if (std::find(options.begin(), options.end(), candidate) == options.end()) options.push_back(candidate);
  }

  struct Keyed {
    std::string key;
    std::string text;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(options.size());
  for (auto& o : options) keyed.push_back({random.NewUuid(), std::move(o)});
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  std::vector<std::string> shuffled;
  shuffled.reserve(keyed.size());
  for (auto& k : keyed) shuffled.push_back(std::move(k.text));
  return shuffled;
}

}  // namespace zolvani
