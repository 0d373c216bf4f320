#pragma once
#include <functional>

#include "app/AppOptions.h"

namespace engine {
class Engine;
}

namespace zolvani {

// The play options of the command line (--lang, --autoplay, --music, --quiz-type, --accuracy), acted on
// once the engine is ready (assets, preferences and the game's types are in) and before the first
// scene loads; they may change `options` (the scene to start in, for one). Returns a check the loop
// asks after every frame: the run ends when it returns false. An empty function runs on as usual.
// When the run ends because autoplay could not go on, the check sets `failed` first.
std::function<bool()> ApplyStartOptions(engine::Engine& engine, AppOptions& options, bool& failed);

}  // namespace zolvani
