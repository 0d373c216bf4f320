#include "engine/Properties.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace engine {

namespace {
// A JSON number that a float holds (a larger one would not convert).
bool IsFloat(const nlohmann::json& v) {
  if (!v.is_number()) return false;
  double d = v.get<double>();
  return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
}

std::string Format(float f) {
  std::ostringstream out;
  out << f;
  return out.str();
}
}  // namespace

Properties::Properties(const nlohmann::json& b, const std::string& name) : block(b) {
  if (!block.is_object()) throw PropertyError("\"" + name + "\" must be an object");
}

void Properties::Wrong(const char* key, const std::string& what) {
  throw PropertyError(std::string("\"") + key + "\" must be " + what);
}

float Properties::Number(const char* key, float fallback) const {
  auto it = block.find(key);
  if (it == block.end()) return fallback;
  if (!IsFloat(*it)) Wrong(key, "a number");
  return it->get<float>();
}

float Properties::NumberIn(const char* key, float fallback, float min, float max) const {
  float f = Number(key, fallback);
  if (f < min || f > max) Wrong(key, "a number from " + Format(min) + " to " + Format(max));
  return f;
}

float Properties::NumberAbove(const char* key, float fallback, float min) const {
  float f = Number(key, fallback);
  if (!(f > min)) Wrong(key, "a number above " + Format(min));
  return f;
}

int Properties::WholeNumber(const char* key, int fallback) const {
  auto it = block.find(key);
  if (it == block.end()) return fallback;
  bool fits = false;
  if (it->is_number_unsigned())
    fits = it->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
  else if (it->is_number_integer())
    fits = it->get<int64_t>() >= std::numeric_limits<int>::min() &&
           it->get<int64_t>() <= std::numeric_limits<int>::max();
  if (!fits) Wrong(key, "a whole number");
  return it->get<int>();
}

int Properties::WholeNumberAbove(const char* key, int fallback, int min) const {
  int n = WholeNumber(key, fallback);
  if (!(n > min)) Wrong(key, "a whole number above " + std::to_string(min));
  return n;
}

bool Properties::Flag(const char* key, bool fallback) const {
  auto it = block.find(key);
  if (it == block.end()) return fallback;
  if (!it->is_boolean()) Wrong(key, "true or false");
  return it->get<bool>();
}

std::string Properties::Text(const char* key, const std::string& fallback) const {
  auto it = block.find(key);
  if (it == block.end()) return fallback;
  if (!it->is_string()) Wrong(key, "a text");
  return it->get<std::string>();
}

Color Properties::Colour(const char* key, Color fallback) const {
  auto it = block.find(key);
  if (it == block.end()) return fallback;
  Color c;
  if (!it->is_string() || !Color::Parse(it->get<std::string>(), c))
    Wrong(key, "a colour like \"#rrggbb\" or \"#rrggbbaa\"");
  return c;
}

std::vector<float> Properties::Numbers(const char* key, size_t minCount, size_t maxCount) const {
  auto it = block.find(key);
  std::string what = minCount == maxCount ? "a list of " + std::to_string(minCount) + " numbers"
                                          : "a list of " + std::to_string(minCount) + " to " +
                                                std::to_string(maxCount) + " numbers";
  if (it == block.end() || !it->is_array() || it->size() < minCount || it->size() > maxCount)
    Wrong(key, what);
  std::vector<float> out;
  for (auto& x : *it) {
    if (!IsFloat(x)) Wrong(key, what);
    out.push_back(x.get<float>());
  }
  return out;
}

Vec2 Properties::Pair(const char* key, Vec2 fallback) const {
  if (!Has(key)) return fallback;
  auto it = block.find(key);
  if (!it->is_array() || it->size() != 2 || !IsFloat((*it)[0]) || !IsFloat((*it)[1]))
    Wrong(key, "two numbers [x, y]");
  return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

Vec2 Properties::PairAbove(const char* key, Vec2 fallback, float min) const {
  Vec2 v = Pair(key, fallback);
  if (!(v.x > min) || !(v.y > min)) Wrong(key, "two numbers above " + Format(min));
  return v;
}

void Properties::OnlyKeys(const std::vector<const char*>& known) const {
  for (auto& [key, value] : block.items()) {
    bool found = false;
    for (const char* k : known) found = found || key == k;
    if (!found) throw PropertyError("unknown property \"" + key + "\"");
  }
}

void Properties::OnlyKeys(std::initializer_list<const char*> known) const {
  for (auto& [key, value] : block.items()) {
    bool found = false;
    for (const char* k : known) found = found || key == k;
    if (!found) throw PropertyError("unknown property \"" + key + "\"");
  }
}

PropertySlot::PropertySlot(Component* owner, const char* k) : key(k) {
  if (owner) owner->properties.push_back(this);
}

void ReadDeclaredProperties(Component& component, const nlohmann::json& block) {
  Properties props(block);
  std::vector<const char*> known{"type"};
  for (const PropertySlot* slot : component.DeclaredProperties()) known.push_back(slot->Key());
  props.OnlyKeys(known);
  for (PropertySlot* slot : component.DeclaredProperties()) slot->Read(props);
  component.OnPropertiesRead();
}

}  // namespace engine
