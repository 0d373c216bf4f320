#include "app/RegisterGameTypes.h"

#include "audio/RegisterAudio.h"
#include "core/RegisterCore.h"
#include "engine/Registry.h"
#include "play/RegisterPlay.h"
#include "rhythm/RegisterRhythm.h"
#include "screens/RegisterRecordSettings.h"
#include "social/RegisterSocial.h"

namespace zolvani {

void RegisterGameTypes(engine::Registry& registry) {
  RegisterCore(registry);
  RegisterPlay(registry);
  RegisterRhythm(registry);
  RegisterSocial(registry);
  RegisterAudio(registry);
  RegisterRecordSettings(registry);
}

}  // namespace zolvani
