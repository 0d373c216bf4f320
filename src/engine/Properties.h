#pragma once
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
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
  int WholeNumberAbove(const char* key, int fallback, int min) const;  // x > min
  bool Flag(const char* key, bool fallback) const;
  std::string Text(const char* key, const std::string& fallback = "") const;
  Color Colour(const char* key, Color fallback) const;
  // A list of `minCount` to `maxCount` numbers ("pos": [0, 150]); the key must be there.
  std::vector<float> Numbers(const char* key, size_t minCount, size_t maxCount) const;
  // Two numbers [x, y] ("maxAspect": [9, 16]); PairAbove wants each above `min`.
  Vec2 Pair(const char* key, Vec2 fallback) const;
  Vec2 PairAbove(const char* key, Vec2 fallback, float min) const;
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
  void OnlyKeys(const std::vector<const char*>& known) const;

 private:
  [[noreturn]] static void Wrong(const char* key, const std::string& what);
  const nlohmann::json& block;
};

// What a number must be beyond its type: anything, above a bound, or from `min` to `max`.
struct Bounds {
  enum class Kind { Any, Above, Within };
  Kind kind = Kind::Any;
  float min = 0, max = 0;
};
inline Bounds Above(float min) {
  return {Bounds::Kind::Above, min, 0};
}
inline Bounds Within(float min, float max) {
  return {Bounds::Kind::Within, min, max};
}

// One declared property of a component: a member that names its key in the scene file, its type and
// its default. It registers itself with its owner on construction, as a need does, so the keys a
// component knows are the ones it declares, and the loader reads them all one way:
//
//   engine::Property<float> initTime{this, "initTime", 6.0f};
//   engine::Property<float> closeTimeout{this, "closeTimeout", 30.0f, engine::Above(0)};
//   engine::Property<std::string> picture{this, "picture", ""};
//
// float, int, bool, std::string, Color and Vec2 ([x, y]); bounds apply to numbers and to each of a
// pair's. Reads as its value (`initTime * 2`, `picture->empty()`, `*picture`); code may set it.
class PropertySlot {
 public:
  PropertySlot(Component* owner, const char* key);
  virtual ~PropertySlot() = default;
  PropertySlot(const PropertySlot&) = delete;
  PropertySlot& operator=(const PropertySlot&) = delete;

  const char* Key() const { return key; }
  // Takes the value from `props`, or keeps the default when the key is left out; PropertyError names
  // the key when the value is of the wrong type or out of bounds.
  virtual void Read(const Properties& props) = 0;

 private:
  const char* key;
};

template <class T>
class Property : public PropertySlot {
  static_assert(std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, bool> ||
                    std::is_same_v<T, std::string> || std::is_same_v<T, Color> || std::is_same_v<T, Vec2>,
                "a property is a float, int, bool, std::string, Color or Vec2");

 public:
  Property(Component* owner, const char* key, T fallback, Bounds limits = {})
      : PropertySlot(owner, key), value(std::move(fallback)), bounds(limits) {}

  const T& Get() const { return value; }
  operator const T&() const { return value; }  // reads as its value
  const T& operator*() const { return value; }
  const T* operator->() const { return &value; }
  Property& operator=(T v) {
    value = std::move(v);
    return *this;
  }
  friend bool operator==(const Property& a, const T& b) { return a.value == b; }
  // A text property joins texts as a std::string does ("Music_" + musicNo).
  friend std::string operator+(const std::string& a,
                               const Property& b) requires std::is_same_v<T, std::string> {
    return a + b.value;
  }
  friend std::string operator+(const Property& a,
                               const std::string& b) requires std::is_same_v<T, std::string> {
    return a.value + b;
  }
  friend std::string operator+(const char* a, const Property& b) requires std::is_same_v<T, std::string> {
    return a + b.value;
  }
  friend std::string operator+(const Property& a, const char* b) requires std::is_same_v<T, std::string> {
    return a.value + b;
  }

  void Read(const Properties& props) override {
    const char* k = Key();
    using K = Bounds::Kind;
    if constexpr (std::is_same_v<T, float>) {
      value = bounds.kind == K::Above    ? props.NumberAbove(k, value, bounds.min)
              : bounds.kind == K::Within ? props.NumberIn(k, value, bounds.min, bounds.max)
                                         : props.Number(k, value);
    } else if constexpr (std::is_same_v<T, int>) {
      value = bounds.kind == K::Above ? props.WholeNumberAbove(k, value, static_cast<int>(bounds.min))
                                      : props.WholeNumber(k, value);
    } else if constexpr (std::is_same_v<T, bool>) {
      value = props.Flag(k, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
      value = props.Text(k, value);
    } else if constexpr (std::is_same_v<T, Color>) {
      value = props.Colour(k, value);
    } else {
      value = bounds.kind == K::Above ? props.PairAbove(k, value, bounds.min) : props.Pair(k, value);
    }
  }

 private:
  T value;
  Bounds bounds;
};

// Reads a component's properties block ({"type": "GameManager", "initTime": 6}) into what it declares,
// then lets it check them as a whole (Component::OnPropertiesRead). A key it does not declare is
// refused: a misspelt property is an error, not a silent default.
void ReadDeclaredProperties(Component& component, const nlohmann::json& block);

}  // namespace engine
