#include "engine/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

void Resources::AddRoot(const std::string& dir) {
  if (!dir.empty()) roots.push_back(dir);
}

std::optional<std::string> Resources::Find(const std::string& path,
                                           const std::vector<std::string>& extensions) const {
  namespace fs = std::filesystem;
  // Keep lookups inside the asset folders: a resource path never climbs out of them.
  fs::path rel(path);
  if (path.empty() || rel.is_absolute()) return std::nullopt;
  for (auto& part : rel)
    if (part == "..") return std::nullopt;
  std::error_code ec;
  for (auto& root : roots) {
    fs::path base = fs::path(root) / rel;
    if (fs::is_regular_file(base, ec)) return base.string();
    for (auto& ext : extensions) {
      fs::path withExt = base;
      withExt += ext;
      if (fs::is_regular_file(withExt, ec)) return withExt.string();
    }
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path) const {
  auto file = Find(path, {".txt", ".json"});
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace engine
