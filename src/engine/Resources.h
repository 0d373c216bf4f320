#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Finds content under the asset folders, by path without extension ("JustPoint/Music_0") or with one
// ("images/penguin.svg"). Roots are searched in order; a missing resource is "none", never an error.
class Resources {
 public:
  void AddRoot(const std::string& dir);
  const std::vector<std::string>& Roots() const { return roots; }
  // Full path of the first match of `path`, then `path` + each extension; nullopt if none.
  std::optional<std::string> Find(const std::string& path,
                                  const std::vector<std::string>& extensions = {}) const;
  // A text resource (".txt", ".json" or as given).
  std::optional<std::string> LoadText(const std::string& path) const;
  // A template or scene file: "Music/Music_0" -> ".../Music/Music_0.json".
  std::optional<std::string> FindTemplate(const std::string& path) const { return Find(path, {".json"}); }

 private:
  std::vector<std::string> roots;
};

}  // namespace engine
