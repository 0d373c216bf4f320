#include "app/RegisterGameTypes.h"

#include "audio/RegisterAudio.h"
#include "core/RegisterCore.h"
#include "engine/Registry.h"
#include "play/RegisterPlay.h"
#include "practice/RegisterPractice.h"
#include "rhythm/RegisterRhythm.h"
#include "screens/RegisterScreens.h"
#include "social/RegisterSocial.h"
#include "tutorial/RegisterTutorial.h"

namespace zolvani {

void RegisterGameTypes(engine::Registry& registry) {
  RegisterCore(registry);
  RegisterPlay(registry);
  RegisterRhythm(registry);
  RegisterScreens(registry);
  RegisterPractice(registry);
  RegisterTutorial(registry);
  RegisterSocial(registry);
  RegisterAudio(registry);
}

}  // namespace zolvani
