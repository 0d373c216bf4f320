#include "app/WebHooks.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "app/LaneMark.h"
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

// The lane as this frame drew it, for the browser's lane benchmark (bench/web), which calls it
// right after each of the game's frames with the canvas's size in pixels; the shipped page never
// does. Ten numbers: in play (0/1), an ice cream fit to measure (0/1), its lane time (s), its right
// and left edges and a row through it (pixels), a column of plain lane right of it, pixels per
// second of lane time, when the engine expected this frame to be seen (s, the page's clock), and
// the engine's frame count.
EMSCRIPTEN_KEEPALIVE const double* zolvani_lane_mark(int width, int height) {
  static double out[10];
  auto& e = engine::Engine::Get();
  const LaneMark m = FindLaneMark(e, width, height);
  const double values[10] = {m.playing ? 1.0 : 0.0,
                             m.found ? 1.0 : 0.0,
                             m.laneTime,
                             m.right,
                             m.left,
                             static_cast<double>(m.row),
                             static_cast<double>(m.from),
                             m.pixelsPerSecond,
                             e.PresentAt(),
                             static_cast<double>(e.FrameCount())};
  std::copy(values, values + 10, out);
  return out;
}

}  // extern "C"

void KeepWebHooks() {
  // Taking their addresses is enough for the linker; they are never called from here.
  static volatile const void* kept[] = {reinterpret_cast<const void*>(&zolvani_use_bank),
                                        reinterpret_cast<const void*>(&zolvani_pref_int),
                                        reinterpret_cast<const void*>(&zolvani_stage_questions),
                                        reinterpret_cast<const void*>(&zolvani_lane_mark)};
  (void)kept;
}

#else

void KeepWebHooks() {}

#endif

}  // namespace zolvani
