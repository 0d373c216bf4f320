#include "app/WebHooks.h"

#include <filesystem>
#include <sstream>
#include <system_error>

#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "platform/Browser.h"
#include "quiz/BankCheck.h"
#include "quiz/QuestionBank.h"
#include "rhythm/GameManager.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace zolvani {

std::string UseChosenBank(const std::string& path, const std::string& dataDir) {
  std::ostringstream why;
  if (CheckBank(path, why) != 0) {
    std::string reasons = why.str();
    while (!reasons.empty() && reasons.back() == '\n') reasons.pop_back();
    return reasons.empty() ? path + ": cannot be played" : reasons;
  }
  // Kept under the data folder's class bank name, so its counts are the same ones tomorrow.
  const std::string kept = dataDir + "/" + QuestionBank::CLASS_BANK_FILE;
  std::error_code ec;
  if (!std::filesystem::equivalent(path, kept, ec)) {
    std::filesystem::copy_file(path, kept, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) return kept + ": cannot keep the questions there (" + ec.message() + ")";
  }
  std::ostringstream notUsed;
  if (!QuestionBank::UseFile(kept, notUsed)) return notUsed.str();
  platform::SyncStorage();
  return "";
}

std::string StageQuestions() {
  const GameManager* stage = engine::Engine::Get().FindComponent<GameManager>();
  std::string out;
  if (!stage) return out;
  for (const Quiz& quiz : stage->Questions()) {
    out += quiz.sentence + ":";
    for (const std::string& option : quiz.options) out += " " + option;
    out += "\n";
  }
  return out;
}

#ifdef __EMSCRIPTEN__

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* zolvani_use_bank(const char* path) {
  static std::string reasons;
  reasons = UseChosenBank(path ? path : "", platform::BROWSER_DATA_FOLDER);
  return reasons.c_str();
}

// The store's number under `key`: the browser test reads the counts back after a reload.
EMSCRIPTEN_KEEPALIVE int zolvani_pref_int(const char* key, int fallback) {
  auto& e = engine::Engine::Get();
  return e.HasPrefs() && key ? e.Prefs().GetInt(key, fallback) : fallback;
}

EMSCRIPTEN_KEEPALIVE const char* zolvani_stage_questions() {
  static std::string questions;
  questions = StageQuestions();
  return questions.c_str();
}

}  // extern "C"

void KeepWebHooks() {
  // Taking their addresses is enough for the linker; they are never called from here.
  static volatile const void* kept[] = {reinterpret_cast<const void*>(&zolvani_use_bank),
                                        reinterpret_cast<const void*>(&zolvani_pref_int),
                                        reinterpret_cast<const void*>(&zolvani_stage_questions)};
  (void)kept;
}

#else

void KeepWebHooks() {}

#endif

}  // namespace zolvani
