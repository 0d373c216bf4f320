#pragma once
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace engine {

// A property of the wrong type or out of range; the message names the property and what it must be.
class PropertyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Typed reads from one block of a scene or template file: a component's properties
// ({"type": "GameManager", "initTime": 6}) or a widget's block ("text": {...}). A property that is
// left out reads as its fallback; one of the wrong type throws PropertyError with one message for
// every module: "\"initTime\" must be a number".
class Properties {
 public:
  // `block` must be a JSON object; `name` ("text") names it in the message when it is not.
  explicit Properties(const nlohmann::json& block, const std::string& name = "properties");

  bool Has(const char* key) const { return block.contains(key); }
  const nlohmann::json& Block() const { return block; }

  float Number(const char* key, float fallback) const;
  float NumberIn(const char* key, float fallback, float min, float max) const;  // min <= x <= max
  float NumberAbove(const char* key, float fallback, float min) const;          // x > min
  int WholeNumber(const char* key, int fallback) const;
  bool Flag(const char* key, bool fallback) const;
  std::string Text(const char* key, const std::string& fallback = "") const;
  Color Colour(const char* key, Color fallback) const;
  // A list of `minCount` to `maxCount` numbers ("pos": [0, 150]); the key must be there.
  std::vector<float> Numbers(const char* key, size_t minCount, size_t maxCount) const;
  // One word of a fixed set ("align": "left").
  template <class E>
  E Choice(const char* key, const char* fallback,
           std::initializer_list<std::pair<const char*, E>> choices) const {
    std::string word = Text(key, fallback);
    for (auto& [name, value] : choices)
      if (word == name) return value;
    std::string known;
    for (auto& [name, value] : choices) known += std::string(known.empty() ? "" : ", ") + name;
    throw PropertyError(std::string("unknown ") + key + " \"" + word + "\" (one of " + known + ")");
  }
  // Fails on a key that is not one of `known` (a misspelt property is an error, not a silent default).
  void OnlyKeys(std::initializer_list<const char*> known) const;

 private:
  [[noreturn]] static void Wrong(const char* key, const std::string& what);
  const nlohmann::json& block;
};

}  // namespace engine
