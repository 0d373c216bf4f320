// Scene and template files: any bytes load, or are refused with a message, and a loaded scene runs.
#include "FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& game = zolvani::fuzz::Game();
  zolvani::fuzz::WriteContent("scenes/FuzzScene.json", data, size);
  zolvani::fuzz::WriteContent("Prefabs/FuzzTemplate.json", data, size);
  if (game.LoadScene("FuzzScene")) game.Step(3);
  if (engine::Object* o = game.Engine().Instantiate("Prefabs/FuzzTemplate", {0, 0, 0}))
    game.Engine().Destroy(*o);
  game.Step();
  return 0;
}
