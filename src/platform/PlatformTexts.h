#pragma once
#include <map>
#include <string>

#include "engine/Object.h"

namespace platform {

// The texts that the desktop stand-ins for phone services show (the house adverts, the share
// notice): a catalogue of their own, "text/platform" under the assets, with entries "Stem_en" and
// "Stem_jp", for the platform sees the engine only, never the game's catalogue. A label of one of
// their templates is filled from the entry named after its object; a stem written with numbered
// variants ("HouseAdFact_1", "HouseAdFact_2", ...) gives one of them in turn.
class PlatformTexts {
 public:
  static constexpr const char* PATH = "text/platform";

  // Reads the file through the engine's resources. A missing or damaged file logs one line and leaves
  // every text empty; nothing else fails.
  static PlatformTexts Load();
  // From the text of such a file (for tests); `why` says what is wrong with it, if anything.
  static PlatformTexts Parse(const std::string& json, std::string& why);

  // The entry in the language asked for, the English one when that is missing, else "".
  std::string Get(const std::string& stem, bool japanese) const;
  // The same, with "{NAME}" in it replaced by values[NAME].
  std::string Get(const std::string& stem, bool japanese,
                  const std::map<std::string, std::string>& values) const;
  // How many numbered variants the stem has ("Stem_1" up to the first number missing).
  size_t Variants(const std::string& stem) const;
  // Fills every label at or below `root` whose object name is a stem; a stem with variants gives
  // variant `turn` modulo their count. "{NAME}" in a text becomes values[NAME].
  void Fill(engine::Object& root, bool japanese, size_t turn = 0,
            const std::map<std::string, std::string>& values = {}) const;

 private:
  std::map<std::string, std::string> entries;
};

}  // namespace platform
