#include "practice/RegisterPractice.h"

#include "engine/Registry.h"
#include "practice/GameManagerModeA.h"

namespace zolvani {

void RegisterPractice(engine::Registry& registry) {
  registry.RegisterComponent<GameManagerModeA>("GameManagerModeA");
  registry.RegisterHandler("GameManagerModeA.ConfirmQuizType", &GameManagerModeA::ConfirmQuizType);
  registry.RegisterHandler("GameManagerModeA.OnQuitButton", &GameManagerModeA::OnQuitButton);
  // The type buttons pass their type number as the argument.
  registry.RegisterHandler(
      "GameManagerModeA.OnSelectedQuizType", [](engine::Component& c, const engine::HandlerArgs& args) {
        static_cast<GameManagerModeA&>(c).OnSelectedQuizType(static_cast<int>(args.number));
      });
}

}  // namespace zolvani
