#pragma once
#include <string>
#include <vector>

namespace engine {

// A handler named in a scene file: "Type.Method" with an optional argument ("self" passes the
// widget's own object; any other text, or a number, is passed as it stands).
struct HandlerCall {
  std::string handler;
  enum class ArgKind { NONE, SELF, TEXT, NUMBER } argKind = ArgKind::NONE;
  std::string text;
  double number = 0;
};

class Object;

// Runs a widget's handlers (through the engine's registry) with the widget as "self".
void RunCalls(const std::vector<HandlerCall>& calls, Object& self, float value);

}  // namespace engine
