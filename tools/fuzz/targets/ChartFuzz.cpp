// The chart reader: any bytes give a sorted chart of times inside the piece, never more than the limit.
#include <cstdlib>

#include "FuzzGame.h"
#include "core/Music.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& game = zolvani::fuzz::Game();
  zolvani::fuzz::WriteContent("JustPoint/Music_90.txt", data, size);
  // The initialiser runs on the first input only; later inputs replace the chart and reuse this
  // template.
  static bool made = [] {
    const char* music = R"({ "name": "Music_90", "components": [ { "type": "Music", "musicNo": "90" } ] })";
    zolvani::fuzz::WriteContent("Music/Music_90.json", reinterpret_cast<const uint8_t*>(music),
                                std::char_traits<char>::length(music));
    return true;
  }();
  (void)made;
  engine::Object* o = game.Engine().Instantiate("Music/Music_90", {0, 0, 0});
  if (!o) std::abort();
  const auto& zones = o->GetComponent<zolvani::Music>()->zones;
  if (zones.size() > zolvani::Music::MAX_WINDOWS) std::abort();
  for (size_t i = 0; i < zones.size(); ++i) {
    // The negated test also catches NaN, for which a plain just < 0 would be false.
    if (!(zones[i].just >= 0) || zones[i].just > zolvani::Music::MAX_LENGTH) std::abort();
    // Strictly rising: 1.5 then 1.5 aborts, just as 1.5 then 1.2 does.
    if (i > 0 && !(zones[i - 1].just < zones[i].just)) std::abort();
  }
  // The game outlives this call, so without this each input would leave another object in it.
  game.Engine().Destroy(*o);
  game.Step();
  return 0;
}
