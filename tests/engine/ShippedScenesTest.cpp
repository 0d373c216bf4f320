#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "GameHarness.h"
#include "engine/Engine.h"
#include "engine/Properties.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneContract.h"
#include "engine/SceneLoader.h"
#include "engine/Widgets.h"

using nlohmann::json;
using zolvani::testing::GameHarness;
using zolvani::testing::TempDir;

namespace {

namespace fs = std::filesystem;

const fs::path ASSETS = ZOLVANI_ASSETS_DIR;

std::vector<std::string> ShippedScenes() {
  std::vector<std::string> names;
  for (auto& entry : fs::directory_iterator(ASSETS / "scenes"))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in);
}

// One thing a component of a shipped scene needs, and who asks first (that one is named on a miss).
struct Needed {
  std::string name;  // an object's name or a tag
  bool tagged;
  std::string neededBy;
};

std::vector<Needed> RequiredNeeds(engine::Engine& e) {
  std::vector<Needed> out;
  e.ActiveScene().Visit([&](engine::Object& o) {
    for (auto& c : o.Components())
      for (const engine::NeedSlot* need : c->DeclaredNeeds()) {
        if (need->Optional()) continue;
        bool seen = std::any_of(out.begin(), out.end(), [&](const Needed& n) {
          return n.name == need->Name() && n.tagged == need->Tagged();
        });
        if (!seen) out.push_back({need->Name(), need->Tagged(), c->TypeName()});
      }
  });
  return out;
}

// Takes `need` out of a scene file: renames every object of that name (its children stay), or
// clears that tag. False when the file does not hold it (it comes from a template or from code).
bool TakeOut(json& object, const Needed& need) {
  bool found = false;
  if (object.is_object()) {
    const char* key = need.tagged ? "tag" : "name";
    if (object.contains(key) && object[key] == need.name) {
      object[key] = need.name + "Gone";
      found = true;
    }
    if (object.contains("children"))
      for (auto& child : object["children"]) found = TakeOut(child, need) || found;
  }
  if (object.is_array())
    for (auto& item : object) found = TakeOut(item, need) || found;
  return found;
}

std::string MissingLine(const std::string& scene, const Needed& need) {
  return "scene '" + scene + "': " + (need.tagged ? "an object tagged '" : "object '") + need.name +
         "' needed by " + need.neededBy + " is missing";
}

GameHarness::Options WithRoot(const TempDir& dir, const char* language = "ja") {
  GameHarness::Options o;
  o.language = language;
  o.extraRoots = {dir.Path()};
  return o;
}

// Every object or tag that a component of a shipped scene needs is checked by taking it out of a copy
// of the scene: the load fails, naming the scene, the object and the component.
class ShippedScene : public ::testing::TestWithParam<std::string> {
 protected:
  // What the scene's components need, read from the scene as the game loads it.
  std::vector<Needed> Needs() {
    GameHarness game;
    EXPECT_TRUE(game.LoadScene(GetParam())) << game.Engine().LastError();
    return RequiredNeeds(game.Engine());
  }
  json File() const { return ReadJson(ASSETS / "scenes" / (GetParam() + ".json")); }
};

TEST_P(ShippedScene, TakingOutAnythingAManagerNeedsFailsTheLoadInOneLine) {
  const std::string& scene = GetParam();
  const json original = File();
  for (auto& need : Needs()) {
    SCOPED_TRACE(need.name);
    json damaged = original;
    if (!TakeOut(damaged["objects"], need)) continue;
    TempDir dir;
    fs::create_directories(fs::path(dir.Path()) / "scenes");
    std::ofstream(fs::path(dir.Path()) / "scenes" / (scene + ".json")) << damaged.dump(1);
    GameHarness game(WithRoot(dir));
    EXPECT_FALSE(game.LoadScene(scene));
    EXPECT_EQ(game.Engine().LastError(), MissingLine(scene, need));
    EXPECT_EQ(game.Device().errors, std::vector<std::string>{MissingLine(scene, need)});
  }
}

// The game started on such a copy says that one line and stops with an error code.
TEST_P(ShippedScene, TheGameRefusesASceneThatLacksWhatItsManagerNeeds) {
  const std::string& scene = GetParam();
  std::vector<Needed> needs = Needs();
  json damaged = File();
  auto need = std::find_if(needs.begin(), needs.end(), [&](const Needed& n) {
    json copy = damaged;
    return TakeOut(copy["objects"], n);
  });
  if (need == needs.end()) GTEST_SKIP() << scene << " declares nothing that its file holds";
  TakeOut(damaged["objects"], *need);
  TempDir dir;
  fs::path copy = fs::path(dir.Path()) / "assets";
  fs::copy(ASSETS, copy, fs::copy_options::recursive);
  std::ofstream(copy / "scenes" / (scene + ".json")) << damaged.dump(1);
  std::string command = std::string(ZOLVANI_BINARY_DIR) + "/zolvani --assets '" + copy.string() +
                        "' --headless --scene " + scene + " --frames 5 --data-dir '" + dir.Path() +
                        "/data' 2>'" + dir.Path() + "/err' >/dev/null";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << command;
  EXPECT_EQ(WEXITSTATUS(status), 1) << command;
  std::stringstream err;
  err << std::ifstream(dir.Path() + "/err").rdbuf();
  EXPECT_EQ(err.str(), "zolvani: " + MissingLine(scene, *need) + "\n");
}

// A label that names its catalogue entry shows a text in both languages: a misspelt entry would
// leave it blank.
TEST_P(ShippedScene, EveryEntryLabelFindsItsText) {
  for (const char* language : {"ja", "en"}) {
    SCOPED_TRACE(language);
    GameHarness::Options options;
    options.language = language;
    GameHarness game(options);
    ASSERT_TRUE(game.LoadScene(GetParam())) << game.Engine().LastError();
    game.Engine().VisitDrawable([&](engine::Object& o) {
      if (auto* t = o.GetComponent<engine::Text>(); t && !t->entry.empty()) {
        EXPECT_FALSE(t->text.empty()) << o.Name() << ": entry \"" << t->entry << "\"";
      }
    });
  }
}

// One declared property of a component written in a file: where it is, so that a copy can spoil it.
struct Declared {
  json::json_pointer component;  // the component's entry in the file
  std::string object, type, key;
};

// The keys each component type declares, as the registry makes it.
std::vector<std::string> DeclaredKeys(GameHarness& game, const std::string& type) {
  std::vector<std::string> keys;
  auto component = game.Engine().GetRegistry().Create(type, json{{"type", type}});
  if (component)
    for (const engine::PropertySlot* slot : component->DeclaredProperties()) keys.push_back(slot->Key());
  return keys;
}

// Every declared property of every component written in `file` (a scene's objects or a template's
// object, children included; not what templates used inside it hold, which their own files answer for).
void CollectDeclared(GameHarness& game, const json& object, const json::json_pointer& at,
                     std::vector<Declared>& out) {
  if (object.is_array()) {
    for (size_t i = 0; i < object.size(); ++i) CollectDeclared(game, object[i], at / i, out);
    return;
  }
  if (!object.is_object()) return;
  if (object.contains("components"))
    for (size_t i = 0; i < object["components"].size(); ++i) {
      const json& c = object["components"][i];
      std::string type = c.is_string() ? c.get<std::string>() : c.value("type", "");
      for (auto& key : DeclaredKeys(game, type))
        out.push_back({at / "components" / i, object.value("name", "?"), type, key});
    }
  if (object.contains("children")) CollectDeclared(game, object["children"], at / "children", out);
}

// The key with one letter left out: "initTime" -> "initime".
std::string Misspelt(const std::string& key) {
  std::string wrong = key;
  wrong.erase(wrong.size() / 2, 1);
  return wrong;
}

// The file with that property set to `value` under `key` (the declared key taken out).
json Spoilt(json file, const Declared& d, const std::string& key, const json& value) {
  json& component = file[d.component];
  if (component.is_string()) component = json{{"type", component}};
  component.erase(d.key);
  component[key] = value;
  return file;
}

// Every file a shipped scene is made of that writes components: the scenes and the templates.
std::vector<std::string> ShippedFiles() {
  std::vector<std::string> files;
  for (const char* folder : {"scenes", "Prefabs", "Music"})
    for (auto& entry : fs::recursive_directory_iterator(ASSETS / folder))
      if (entry.path().extension() == ".json")
        files.push_back(fs::relative(entry.path(), ASSETS).replace_extension().string());
  std::sort(files.begin(), files.end());
  return files;
}

// Builds a copy of `file` (a scene, or a template on its own) from `root`; the loader's message.
std::string LoadError(const TempDir& root, const std::string& file) {
  GameHarness game(WithRoot(root));
  if (file.rfind("scenes/", 0) == 0) {
    if (game.LoadScene(file.substr(7))) return "";
    EXPECT_EQ(game.Device().errors.size(), 1u) << "one line, and only one";
    return game.Engine().LastError();
  }
  engine::Scene scratch("PropertyCheck");
  std::vector<engine::Object*> made;
  std::string error;
  engine::SceneLoader::BuildObject(game.Engine(), json{{"template", file}}, file, scratch, nullptr, made,
                                   error);
  return error;
}

// Each declared property of each component in a shipped file, misspelt or of the wrong type in a copy
// of the file, fails the load with one line naming the file, the object, the component and the key.
class ShippedFile : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedFile, AMisspeltOrWronglyTypedPropertyFailsTheLoadNamingIt) {
  const std::string& file = GetParam();
  const bool scene = file.rfind("scenes/", 0) == 0;
  const json original = ReadJson(ASSETS / (file + ".json"));
  std::vector<Declared> declared;
  {
    GameHarness game;
    CollectDeclared(game, scene ? original["objects"] : original,
                    scene ? json::json_pointer("/objects") : json::json_pointer(), declared);
  }
  if (file == "scenes/ModeBScene") {
    EXPECT_GE(declared.size(), 4u) << "the stage and its advert declare theirs";
  }
  for (const Declared& d : declared) {
    SCOPED_TRACE(d.type + "." + d.key);
    const json value =
        original[d.component].is_object() ? original[d.component].value(d.key, json(0)) : json(0);
    TempDir dir;
    const fs::path copy = fs::path(dir.Path()) / (file + ".json");
    fs::create_directories(copy.parent_path());
    const std::string prefix = copy.string() + ": object '" + d.object + "': component \"" + d.type + "\": ";

    std::ofstream(copy) << Spoilt(original, d, Misspelt(d.key), value).dump(1);
    EXPECT_EQ(LoadError(dir, file), prefix + "unknown property \"" + Misspelt(d.key) + "\"");

    std::ofstream(copy) << Spoilt(original, d, d.key, json::object()).dump(1);
    std::string wrong = LoadError(dir, file);
    EXPECT_EQ(wrong.substr(0, prefix.size()), prefix) << wrong;
    EXPECT_EQ(wrong.substr(prefix.size()).rfind("\"" + d.key + "\" must be ", 0), 0u) << wrong;
    EXPECT_EQ(wrong.find('\n'), std::string::npos) << wrong;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedFile, ::testing::ValuesIn(ShippedFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '/', '_');
                           return name;
                         });

INSTANTIATE_TEST_SUITE_P(Scenes, ShippedScene, ::testing::ValuesIn(ShippedScenes()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// Shared styles and templates are data that no scene may use yet: each must still build.
TEST(ShippedScenes, EveryStyleAndEveryUiTemplateBuilds) {
  engine::Resources resources;
  resources.AddRoot(ZOLVANI_ASSETS_DIR);
  json styles;
  std::string error;
  ASSERT_TRUE(engine::SceneLoader::LoadStyles(resources, nullptr, styles, error)) << error;
  json objects = json::array();
  for (auto& [name, style] : styles.items())
    if (style.is_object())
      objects.push_back({{"name", "Styled_" + name}, {"rect", json::object()}, {"style", name}});
  for (auto& entry : fs::recursive_directory_iterator(ASSETS / "Prefabs" / "UI"))
    if (entry.path().extension() == ".json")
      objects.push_back({{"template", "Prefabs/UI/" + entry.path().stem().string()}});
  TempDir dir;
  fs::create_directories(fs::path(dir.Path()) / "scenes");
  std::ofstream(fs::path(dir.Path()) / "scenes" / "Styles.json")
      << json{{"name", "Styles"}, {"objects", objects}}.dump();
  GameHarness withStyles(WithRoot(dir));
  EXPECT_TRUE(withStyles.LoadScene("Styles")) << withStyles.Engine().LastError();
}

}  // namespace
