#include "platform/PlatformTexts.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Widgets.h"

namespace platform {

PlatformTexts PlatformTexts::Parse(const std::string& text, std::string& why) {
  PlatformTexts texts;
  why.clear();
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    why = "not a JSON object";
    return texts;
  }
  for (const auto& [key, value] : j.items()) {
    if (key == "comment") continue;
    if (!value.is_string()) {
      why = "\"" + key + "\" is not a text";
      continue;  // keep the good entries
    }
    texts.entries[key] = value.get<std::string>();
  }
  return texts;
}

PlatformTexts PlatformTexts::Load() {
  auto& eng = engine::Engine::Get();
  const auto text = eng.GetResources().LoadText(std::string(PATH) + ".json");
  if (!text) {
    eng.GetDevice().LogError(std::string(PATH) + ".json not found; the adverts and notices will be blank");
    return {};
  }
  std::string why;
  PlatformTexts texts = Parse(*text, why);
  if (!why.empty()) eng.GetDevice().LogError(std::string(PATH) + ".json: " + why);
  return texts;
}

std::string PlatformTexts::Get(const std::string& stem, bool japanese) const {
  if (japanese) {
    if (auto it = entries.find(stem + "_jp"); it != entries.end()) return it->second;
  }
  if (auto it = entries.find(stem + "_en"); it != entries.end()) return it->second;
  return "";
}

namespace {

std::string WithValues(std::string text, const std::map<std::string, std::string>& values) {
  for (const auto& [name, value] : values) {
    const std::string mark = "{" + name + "}";
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
      text.replace(at, mark.size(), value);
  }
  return text;
}

}  // namespace

std::string PlatformTexts::Get(const std::string& stem, bool japanese,
                               const std::map<std::string, std::string>& values) const {
  return WithValues(Get(stem, japanese), values);
}

size_t PlatformTexts::Variants(const std::string& stem) const {
  size_t n = 0;
  while (entries.count(stem + "_" + std::to_string(n + 1) + "_en") ||
         entries.count(stem + "_" + std::to_string(n + 1) + "_jp"))
    ++n;
  return n;
}

void PlatformTexts::Fill(engine::Object& root, bool japanese, size_t turn,
                         const std::map<std::string, std::string>& values) const {
  root.Visit([&](engine::Object& o) {
    auto* label = o.GetComponent<engine::Text>();
    if (!label) return;
    std::string text;
    if (const size_t n = Variants(o.Name())) {
      text = Get(o.Name() + "_" + std::to_string(turn % n + 1), japanese);
    } else if (entries.count(o.Name() + "_en") || entries.count(o.Name() + "_jp")) {
      text = Get(o.Name(), japanese);
    } else {
      return;  // a label of its own
    }
    label->text = WithValues(std::move(text), values);
  });
}

}  // namespace platform
