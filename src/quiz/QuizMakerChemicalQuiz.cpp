#include "quiz/QuizMakerChemicalQuiz.h"

#include <algorithm>
#include <set>

#include "core/SettingsData.h"
#include "engine/Engine.h"
#include "quiz/QuestionBank.h"
#include "text/LocalizeManager.h"

namespace zolvani {

namespace {

// Text editors on some systems start UTF-8 files with a byte-order mark; it is not content.
std::string_view WithoutBom(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return text;
}

}  // namespace

std::vector<std::string> QuizMakerChemicalQuiz::SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    const size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return fields;
}

std::vector<std::string> QuizMakerChemicalQuiz::SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  const std::string_view body = WithoutBom(text);
  size_t start = 0;
  while (start < body.size()) {
    const size_t end = body.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(body.substr(start));
      break;
    }
    lines.emplace_back(body.substr(start, end - start));
    start = end + ((body[end] == '\r' && end + 1 < body.size() && body[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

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
  const auto text = QuestionBank::Text();
  if (!text) return;
  const std::string key = std::to_string(category);
  std::set<std::string> answers;
  for (const std::string& line : SplitLines(*text)) {
    const auto fields = SplitFields(line);
    // A short line has no question to ask; skipping it keeps the rest of the bank usable.
    if (fields[0] != key || fields.size() < MIN_FIELDS) continue;
    list.push_back({GetAnswer(fields), GetSentense(fields)});
    answers.insert(list.back().answer);
  }
  distinctAnswers = answers.size();
}

std::string QuizMakerChemicalQuiz::GetAnswer(const std::vector<std::string>& fields) const {
  return ((category == 1 || category == 2) && isJapanese) ? fields[2] : fields[1];
}

std::string QuizMakerChemicalQuiz::GetSentense(const std::vector<std::string>& fields) const {
  return (!(category == 1 || category == 2) && isJapanese) ? fields[2] : fields[3];
}

Quiz QuizMakerChemicalQuiz::MakeQuiz() {
  Quiz quiz;
  const auto& entry = list[engine::Engine::Get().GetRandom().Range(0, static_cast<int>(list.size()))];
  quiz.answer = entry.answer;
  quiz.sentence = entry.sentence;
  return quiz;
}

Quiz QuizMakerChemicalQuiz::MakeQuiz(int optionsLength) {
  if (list.empty()) return Quiz();
  Quiz quiz = MakeQuiz();
  quiz.options = MakeOptions(quiz.answer, optionsLength);
  return quiz;
}

std::optional<Quiz> QuizMakerChemicalQuiz::MakeQuizFor(const std::string& sentence, const std::string& answer,
                                                       int optionsLength) {
  auto same = [&](const Entry& e) { return e.sentence == sentence && e.answer == answer; };
  // Symbol to name and formula to name ask by the symbol or formula; the other two answer with it.
  const bool asksBySymbol = category == 1 || category == 2;
  auto shared = [&](const Entry& e) { return asksBySymbol ? e.sentence == sentence : e.answer == answer; };
  auto found = std::find_if(list.begin(), list.end(), same);
  if (found == list.end()) found = std::find_if(list.begin(), list.end(), shared);
  if (found == list.end()) return std::nullopt;
  Quiz quiz;
  quiz.title = title;
  quiz.sentence = found->sentence;
  quiz.answer = found->answer;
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
