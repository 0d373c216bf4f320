/*
 * Checks how scene data is read: first the typed property reader alone, then whole scene files
 * built from templates and styles. The scene tests write a small scene into a temporary folder,
 * load it and inspect the resulting objects or the error text. Values are layered, with the more
 * specific one winning key by key: a template or shared style gives the base, the scene's styles
 * come over that, and the object's own keys or overrides come last. Shared files must be written
 * before the load that uses them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "GameHarness.h"
#include "SceneFolder.h"
#include "engine/Engine.h"
#include "engine/Properties.h"
#include "engine/Widgets.h"

using namespace engine;
using nlohmann::json;
using zolvani::testing::GameHarness;
using zolvani::testing::TempDir;

namespace {

// Every module reads its properties through one reader, so a wrong type reads the same everywhere.
TEST(Properties, WrongTypesAndRangesNameThePropertyAndWhatItMustBe) {
  // A null message marks a case that must read without error and makes its own check inside read.
  // The others must throw with exactly this text.
  struct Case {
    const char* block;
    std::function<void(const Properties&)> read;
    const char* message;  // nullptr: reads fine
  };
  // The second argument is the default and counts only when the key is absent, so an empty block
  // gives 2.5, while a present value of the wrong type is an error and not replaced. Limits matter
  // too: NumberAbove refuses the limit itself, so 0 fails for "above 0". 1e300 is beyond a float's
  // range and 5000000000 beyond a 32-bit int, and both are refused instead of cut down.
  const Case cases[] = {
      {R"({"initTime": 6})", [](auto& p) { EXPECT_FLOAT_EQ(p.Number("initTime", 0), 6); }, nullptr},
      {R"({})", [](auto& p) { EXPECT_FLOAT_EQ(p.Number("initTime", 2.5f), 2.5f); }, nullptr},
      {R"({"initTime": "6"})", [](auto& p) { p.Number("initTime", 0); }, "\"initTime\" must be a number"},
      {R"({"initTime": 1e300})", [](auto& p) { p.Number("initTime", 0); }, "\"initTime\" must be a number"},
      {R"({"volume": 1.5})", [](auto& p) { p.NumberIn("volume", 1, 0, 1); },
       "\"volume\" must be a number from 0 to 1"},
      {R"({"closeTimeout": 0})", [](auto& p) { p.NumberAbove("closeTimeout", 30, 0); },
       "\"closeTimeout\" must be a number above 0"},
      {R"({"difficulty": 3})", [](auto& p) { EXPECT_EQ(p.WholeNumber("difficulty", 0), 3); }, nullptr},
      {R"({"difficulty": 2.5})", [](auto& p) { p.WholeNumber("difficulty", 0); },
       "\"difficulty\" must be a whole number"},
      {R"({"difficulty": 5000000000})", [](auto& p) { p.WholeNumber("difficulty", 0); },
       "\"difficulty\" must be a whole number"},
      {R"({"loop": 1})", [](auto& p) { p.Flag("loop", false); }, "\"loop\" must be true or false"},
      {R"({"musicName": 7})", [](auto& p) { p.Text("musicName"); }, "\"musicName\" must be a text"},
      {R"({"color": "red"})", [](auto& p) { p.Colour("color", {}); },
       "\"color\" must be a colour like \"#rrggbb\" or \"#rrggbbaa\""},
      {R"({"pos": [1]})", [](auto& p) { p.Numbers("pos", 2, 3); },
       "\"pos\" must be a list of 2 to 3 numbers"},
      {R"({"size": [1, "2"]})", [](auto& p) { p.Numbers("size", 2, 2); },
       "\"size\" must be a list of 2 numbers"},
      {R"({"align": "middle"})",
       [](auto& p) {
         // The lambda's parameter is auto, so the template keyword is needed for the compiler to
         // read Choice<int> as a template call.
         p.template Choice<int>("align", "left", {{"left", 0}, {"right", 1}});
       },
       "unknown align \"middle\" (one of left, right)"},
      {R"({"initTme": 6})",
       [](auto& p) {
         // Lists the keys that are allowed, so a misspelt name is reported instead of being
         // silently passed over and the default used.
         p.OnlyKeys({"type", "initTime"});
       },
       "unknown property \"initTme\""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.block);
    // Kept as a named local, so the parsed block lives as long as the reader over it.
    json block = json::parse(c.block);
    Properties p(block);
    if (!c.message) {
      c.read(p);
      continue;
    }
    try {
      c.read(p);
      // Reached only if read returned normally, which for a case with a message means that the
      // fault was accepted.
      ADD_FAILURE() << "no error";
    } catch (const PropertyError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // The reader takes only a JSON object. An array is refused on construction, before any key is
  // asked for.
  EXPECT_THROW(Properties(json::array()), PropertyError);
}

// Scene files written into a folder searched before the game's assets.
class SceneDataTest : public ::testing::Test, public zolvani::testing::SceneFolder {
 protected:
  SceneDataTest() {
    Write("Prefabs/Button", json::parse(R"({ "name": "Button", "rect": { "size": [540, 140] },
      "image": { "color": "#2060c0" }, "button": {},
      "children": [ { "name": "Label", "rect": { "size": [480, 110] },
                      "text": { "entry": "okText", "size": 44, "color": "#ffffff", "bold": true } } ] })"));
    // Uses the button template under a new name, which gives the tests a two-step override path,
    // "Inner/Label".
    Write("Prefabs/Panel", json::parse(R"({ "name": "Panel", "rect": { "size": [600, 600] },
      "children": [ { "template": "Prefabs/Button", "name": "Inner" } ] })"));
    // Wraps the entry name, so a test can tell text that went through the source ("<okText>") from
    // text taken straight from the file.
    game.Engine().SetTextSource([](const std::string& stem) { return "<" + stem + ">"; });
  }
  // Loads a scene of these objects (and these scene styles, if any).
  bool Load(const char* objects, const char* styles = nullptr) {
    // Each call writes over the same scene file, so a test can load several scenes in turn. The
    // braces make a JSON object, since each inner pair starts with a string.
    json scene = {{"name", "Data"}, {"objects", json::parse(objects)}};
    // Without styles the key is left out altogether, which is not the same as an empty or null
    // block.
    if (styles) scene["styles"] = json::parse(styles);
    Write("scenes/Data", scene);
    return game.LoadScene("Data");
  }
  // Dereferences without checks, so the name must belong to a loaded object with a Text.
  Text& TextOf(const std::string& name) { return *game.Find(name)->GetComponent<Text>(); }
  std::string Error() { return game.Engine().LastError(); }
};

TEST_F(SceneDataTest, TemplateKeysMergeIntoTheTemplateAndOverridesReachItsChildren) {
  ASSERT_TRUE(Load(R"([
    { "template": "Prefabs/Button", "name": "Retry", "rect": { "pos": [0, -300] },
      "overrides": { "Label": { "name": "RetryLabel", "text": { "entry": "retryText", "size": 40 } } } },
    { "template": "Prefabs/Button", "name": "Quit", "image": null },
    { "template": "Prefabs/Panel", "overrides": { "Inner/Label": { "name": "InnerLabel", "text": { "size": 30 } } } }
  ])"))
      << Error();
  Object* retry = game.Find("Retry");
  // Blocks merge key by key. The scene's rect gives only "pos", so the width of 540 comes from the
  // template; replacing the whole block would have lost it.
  EXPECT_FLOAT_EQ(retry->Rect().size.x, 540);  // the template's size stays beside the scene's position
  EXPECT_FLOAT_EQ(retry->LocalPosition().y, -300);
  Text& label = TextOf("RetryLabel");
  EXPECT_EQ(label.text, "<retryText>");
  EXPECT_FLOAT_EQ(label.fontSize, 40);
  EXPECT_TRUE(label.bold);  // what the override leaves alone is the template's
  EXPECT_EQ(label.color, (Color{255, 255, 255, 255}));
  // Each use is its own copy: the second button keeps the template's label.
  EXPECT_EQ(game.Find("Quit")->FindChild("Label")->GetComponent<Text>()->text, "<okText>");
  EXPECT_EQ(game.Find("Quit")->GetComponent<Image>(), nullptr);  // null takes a key away
  // Taking the image away leaves the other blocks of the template in place, the button among them.
  EXPECT_NE(game.Find("Quit")->GetComponent<Button>(), nullptr);
  // Through a template of a template.
  EXPECT_FLOAT_EQ(TextOf("InnerLabel").fontSize, 30);
  // The override gave only a name and a size, so the entry still comes from the innermost
  // template.
  EXPECT_EQ(TextOf("InnerLabel").text, "<okText>");
}

TEST_F(SceneDataTest, StylesGiveDefaultsThatTheSceneAndTheObjectOverride) {
  // The file of shared styles, open to any scene in the folder. "buttonLabel" names "label" as its
  // own base, so styles can build on each other.
  Write("styles", json::parse(R"({
    "label": { "text": { "size": 36, "color": "#2e3f73", "shrink": true } },
    "buttonLabel": { "style": "label", "text": { "color": "#ffffff", "bold": true } },
    "blueButton": { "rect": { "size": [540, 140] }, "image": { "color": "#2060c0" }, "button": {} } })"));
  ASSERT_TRUE(Load(R"([
    { "name": "Plain", "style": "label", "rect": {}, "text": { "entry": "a" } },
    { "name": "Own", "style": "label", "rect": {}, "text": { "entry": "b", "size": 50 } },
    { "name": "Go", "style": "blueButton", "rect": { "pos": [0, 100] },
      "children": [ { "name": "GoText", "style": "buttonLabel", "rect": {}, "text": { "entry": "go" } } ] }
  ])",
                   R"({ "label": { "text": { "size": 30 } } })"))
      << Error();
  // Three layers meet here: the shared style says 36, the scene's says 30, and "Own" says 50 for
  // itself. "Plain" gives no size, so it ends at 30.
  EXPECT_FLOAT_EQ(TextOf("Plain").fontSize, 30);  // the scene's style over the shared one
  EXPECT_TRUE(TextOf("Plain").shrinkToFit);       // ... which still gives the rest
  EXPECT_EQ(TextOf("Plain").color, (Color{0x2e, 0x3f, 0x73, 255}));
  EXPECT_FLOAT_EQ(TextOf("Own").fontSize, 50);  // the object's own over both
  Object* go = game.Find("Go");
  EXPECT_FLOAT_EQ(go->Rect().size.x, 540);
  EXPECT_FLOAT_EQ(go->LocalPosition().y, 100);
  EXPECT_NE(go->GetComponent<Button>(), nullptr);
  Text& goText = TextOf("GoText");  // a style built on another
  EXPECT_TRUE(goText.bold);
  EXPECT_EQ(goText.color, (Color{255, 255, 255, 255}));
  // The size is not in "buttonLabel" but in its base. It is 30 and not 36, so the scene's change
  // to "label" also reaches the styles built on it.
  EXPECT_FLOAT_EQ(goText.fontSize, 30);
}

TEST_F(SceneDataTest, BadTemplatesAndStylesFailWithAClearMessage) {
  // "loop" is its own base, so following it has no natural end. The load must stop with an error
  // about depth instead of recursing on.
  Write("styles", json::parse(R"({ "loop": { "style": "loop" }, "notAnObject": 3 })"));
  struct Case {
    const char* objects;
    const char* styles;
    // Pieces the message must contain, not the whole of it. Most cases ask for the object's name
    // and the fault; the last has its fault in the scene's styles block, so no object is named.
    std::vector<std::string> mentions;
  };
  const Case cases[] = {
      {R"([{ "template": "Prefabs/Button", "name": "B", "overrides": { "Caption": { "text": {} } } }])",
       nullptr,
       {"'B'", "no child \"Caption\""}},
      {R"([{ "template": "Prefabs/Button", "name": "B", "overrides": [] }])", nullptr, {"'B'", "overrides"}},
      {R"([{ "name": "C", "overrides": { "X": {} } }])", nullptr, {"'C'", "\"overrides\" only goes beside"}},
      {R"([{ "name": "D", "style": "nope" }])", nullptr, {"'D'", "unknown style \"nope\""}},
      {R"([{ "name": "E", "style": "loop" }])", nullptr, {"'E'", "nested too deeply"}},
      {R"([{ "name": "F", "style": "notAnObject" }])",
       nullptr,
       {"'F'", "style \"notAnObject\" must be an object"}},
      {R"([{ "name": "G", "rect": {}, "text": { "colour": "#fff" } }])", nullptr, {"'G'", "\"colour\""}},
      {R"([{ "name": "H", "rect": { "anchor": "center", "width": 3 } }])", nullptr, {"'H'", "\"width\""}},
      {R"([{ "name": "I" }])", R"([1])", {"\"styles\" must be an object"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.objects);
    // The styles file written above stays in place for each case, but only objects that name one
    // of its bad styles fail because of it.
    EXPECT_FALSE(Load(c.objects, c.styles));
    for (auto& m : c.mentions) EXPECT_NE(Error().find(m), std::string::npos) << Error();
  }
}

}  // namespace
