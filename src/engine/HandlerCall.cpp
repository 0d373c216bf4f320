#include "engine/HandlerCall.h"

#include "engine/Engine.h"

namespace engine {

void RunCalls(const std::vector<HandlerCall>& calls, Object& self, float value) {
  if (!Engine::Exists()) return;
  // Copy: a handler may change the scene (and with it this widget).
  auto copy = calls;
  for (auto& call : copy) Engine::Get().Invoke(call, &self, value);
}

}  // namespace engine
