#include "core/SettingsData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "core/FatalError.h"
#include "engine/Engine.h"

namespace zolvani {

namespace {

using nlohmann::json;

[[noreturn]] void Malformed(const std::string& field, const std::string& what) {
  throw FatalError(std::string(SettingsData::PATH) + " is malformed: \"" + field + "\" " + what);
}

const json& Field(const json& j, const char* name) {
  auto it = j.find(name);
  if (it == j.end()) Malformed(name, "is missing");
  return *it;
}

bool ReadBool(const json& j, const char* name) {
  const json& v = Field(j, name);
  if (!v.is_boolean()) Malformed(name, "must be true or false");
  return v.get<bool>();
}

bool IsInt32(const json& v) {
  if (v.is_number_unsigned())
    return v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
  if (!v.is_number_integer()) return false;
  const int64_t i = v.get<int64_t>();
  return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
}

int ReadInt(const json& j, const char* name) {
  const json& v = Field(j, name);
  if (!IsInt32(v)) Malformed(name, "must be a whole number");
  return v.get<int>();
}

float ReadFloat(const json& j, const char* name) {
  const json& v = Field(j, name);
  if (!v.is_number()) Malformed(name, "must be a number");
  const double d = v.get<double>();
  if (!std::isfinite(static_cast<float>(d))) Malformed(name, "must be a finite number");
  return static_cast<float>(d);
}

float ReadVolume(const json& j, const char* name) {
  const float f = ReadFloat(j, name);
  if (f < 0 || f > 1) Malformed(name, "must lie between 0 and 1");
  return f;
}

std::string ReadString(const json& j, const char* name) {
  const json& v = Field(j, name);
  if (!v.is_string()) Malformed(name, "must be a text");
  return v.get<std::string>();
}

// Build settings may be left out (a build without ads or links); present ones must be texts.
std::string ReadOptionalString(const json& j, const char* name) {
  if (!j.contains(name)) return "";
  return ReadString(j, name);
}

constexpr int LAST_PLAYABLE_MUSIC = 13;

std::vector<int> ReadMusicOrder(const json& j) {
  const json& v = j.at("musicOrder");
  if (!v.is_array() || v.empty())
    Malformed("musicOrder", "must be a non-empty list of music numbers 0 to 13");
  std::vector<int> order;
  std::set<int> seen;
  for (const json& e : v) {
    if (!IsInt32(e) || e.get<int>() < 0 || e.get<int>() > LAST_PLAYABLE_MUSIC)
      Malformed("musicOrder", "must be a non-empty list of music numbers 0 to 13");
    if (!seen.insert(e.get<int>()).second)
      Malformed("musicOrder", "holds music number " + std::to_string(e.get<int>()) + " twice");
    order.push_back(e.get<int>());
  }
  return order;
}

bool IsJapaneseLanguage(const std::string& code) {
  // "ja", or a regional form such as "ja-JP" / "ja_JP".
  return code.rfind("ja", 0) == 0 && (code.size() == 2 || code[2] == '-' || code[2] == '_');
}

}  // namespace

std::unique_ptr<SettingsData>& SettingsData::Instance() {
  static std::unique_ptr<SettingsData> instance;
  return instance;
}

SettingsData SettingsData::FromJson(const std::string& text) {
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) throw FatalError(std::string(PATH) + " is malformed: not valid JSON");
  if (!j.is_object()) throw FatalError(std::string(PATH) + " is malformed: not a JSON object");

  SettingsData s;
  s.forceEnglish = ReadBool(j, "forceEnglish");
  s.version = ReadString(j, "version");
  s.NumOfMusic = ReadInt(j, "NumOfMusic");
  s.BGMVolume = ReadVolume(j, "BGMVolume");
  s.SEVolume = ReadVolume(j, "SEVolume");
  s.isVibrationEnable = ReadBool(j, "isVibrationEnable");
  s.selectedMusicNo = ReadInt(j, "selectedMusicNo");
  s.selectedQuizType = ReadInt(j, "selectedQuizType");
  if (s.selectedQuizType < 1 || s.selectedQuizType > 4) Malformed("selectedQuizType", "must be 1, 2, 3 or 4");
  s.nextSceneName = ReadString(j, "nextSceneName");
  s.interstitialPoint = ReadInt(j, "interstitialPoint");
  s.background_speed = ReadFloat(j, "background_speed");
  s.background_startPosition = ReadFloat(j, "background_startPosition");
  s.background_endPosition = ReadFloat(j, "background_endPosition");
  if (j.contains("musicOrder")) s.musicOrder = ReadMusicOrder(j);
  // Music select opens on the selected piece, so it has to be one of the list.
  if (std::find(s.musicOrder.begin(), s.musicOrder.end(), s.selectedMusicNo) == s.musicOrder.end())
    Malformed("selectedMusicNo", "must be one of musicOrder");

  s.bannerAdUnitId = ReadOptionalString(j, "bannerAdUnitId");
  s.interstitialAdUnitId = ReadOptionalString(j, "interstitialAdUnitId");
  s.androidStoreUrl = ReadOptionalString(j, "androidStoreUrl");
  s.iosStoreUrl = ReadOptionalString(j, "iosStoreUrl");
  s.iosStoreUrlJp = ReadOptionalString(j, "iosStoreUrlJp");
  s.iosStoreUrlUs = ReadOptionalString(j, "iosStoreUrlUs");
  s.otherAppsUrl = ReadOptionalString(j, "otherAppsUrl");
  s.privacyPolicyUrl = ReadOptionalString(j, "privacyPolicyUrl");
  if (j.contains("houseAds")) s.houseAds = ReadBool(j, "houseAds");
  return s;
}

SettingsData& SettingsData::Entity() {
  auto& instance = Instance();
  if (instance) return *instance;

  if (!engine::Engine::Exists()) throw FatalError(NOT_FOUND_MESSAGE);
  auto& eng = engine::Engine::Get();
  const auto text = eng.GetResources().LoadText(PATH);
  if (!text) {
    eng.GetDevice().LogError(NOT_FOUND_MESSAGE);
    throw FatalError(NOT_FOUND_MESSAGE);
  }
  std::unique_ptr<SettingsData> loaded;
  try {
    loaded = std::make_unique<SettingsData>(FromJson(*text));
  } catch (const FatalError& e) {
    eng.GetDevice().LogError(e.what());
    throw;
  }
  loaded->isJapanese = IsJapaneseLanguage(eng.GetDevice().SystemLanguage());
  if (loaded->forceEnglish) loaded->isJapanese = false;
  instance = std::move(loaded);
  return *instance;
}

void SettingsData::ResetForTests() {
  Instance().reset();
}

}  // namespace zolvani
