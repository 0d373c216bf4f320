/*
 * Checks that components which declare the objects they need get them from the scene, or that the
 * load fails with one clear line. Each test writes JSON files into a temporary folder, loads them
 * through the engine and then reads the references held by Board or Piece. References are filled
 * before Awake, from the template or scene being built first and from what else is alive after
 * that. A file must be written before the load that reads it, and writing the same path again
 * changes what the next load sees.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "GameHarness.h"
#include "SceneFolder.h"
#include "engine/Engine.h"
#include "engine/SceneContract.h"
#include "engine/Widgets.h"

using namespace engine;
using nlohmann::json;
using zolvani::testing::GameHarness;
using zolvani::testing::TempDir;

namespace {

// A manager of the kind a screen has: it names what it needs and reads it in Awake.
class Board : public Component {
 public:
  const char* TypeName() const override { return "Board"; }
  // A Need is bound to its owner and a name. If nothing matches, the load or Instantiate fails
  // instead of leaving the reference empty.
  Need<Object> panel{this, "Panel"};
  Need<Text> question{this, "Question"};
  // The third argument names a text entry. The label is filled from the text source, so
  // "RetryText" reads "retryText@en" although its scene block gives only a size.
  Need<Text> retry{this, "RetryText", "retryText"};
  NeedTagged<Object> options{this, "Option"};
  // Same tag as options, but asking for the Button on each tagged object. One tagged object
  // without a button is enough to fail the load.
  NeedTagged<Button> optionButtons{this, "Option"};
  // A Maybe stays empty when nothing matches and does not stop the load.
  Maybe<Object> banner{this, "Banner"};
  Maybe<Image> bannerImage{this, "Banner"};
  void Awake() override {
    // Recorded here because a check after the load could not tell a reference filled before Awake
    // from one filled later.
    awakeSawPanel = panel.Get() != nullptr;
    // Reads through retry with no null check, which holds only because needs are resolved before
    // Awake runs.
    awakeRetryText = retry->text;
  }
  bool awakeSawPanel = false;
  std::string awakeRetryText;
};

// A template's piece that needs an object of its own template and one of the scene.
class Piece : public Component {
 public:
  const char* TypeName() const override { return "Piece"; }
  Need<Object> mark{this, "Mark"};
  Need<Object> panel{this, "Panel"};
};

// Returns a fresh copy, so each test can damage its own. The order matters to the tests that edit
// by index: 0 is Manager, 1 Panel, 2 OptionA and 3 OptionB, and within Panel 0 is Question and 1
// RetryText.
json BoardScene() {
  return json::parse(R"({ "name": "Board", "objects": [
    { "name": "Manager", "components": ["Board"] },
    { "name": "Panel", "rect": { "size": [400, 200] }, "children": [
      { "name": "Question", "rect": { "size": [400, 80] }, "text": { "value": "?" } },
      { "name": "RetryText", "rect": { "size": [400, 80] }, "text": { "size": 40 } },
      { "name": "Caption", "rect": { "size": [400, 80] }, "text": { "entry": "caption" } } ] },
    { "name": "OptionA", "tag": "Option", "rect": { "size": [100, 100] }, "button": {} },
    { "name": "OptionB", "tag": "Option", "rect": { "size": [100, 100] }, "button": {} } ] })");
}

// The SceneFolder base is built first, so its folder and engine are ready when the constructor
// body registers types and writes files.
class SceneContractTest : public ::testing::Test, public zolvani::testing::SceneFolder {
 protected:
  SceneContractTest() {
    auto& reg = game.Engine().GetRegistry();
    reg.RegisterComponent<Board>("Board");
    reg.RegisterComponent<Piece>("Piece");
    // Reads language at each call, not once at setup, so a test can change it and have the labels
    // refreshed. The entry "caption" gives "caption@en" at first.
    game.Engine().SetTextSource([this](const std::string& stem) { return stem + "@" + language; });
    Write("scenes/Board", BoardScene());
    Write("scenes/Empty", json::parse(R"({ "name": "Empty", "objects": [] })"));
  }
  // Dereferences without checks, so call it only while a scene with a Manager is loaded.
  Board& BoardOf() { return *game.Find("Manager")->GetComponent<Board>(); }

  std::string language = "en";
};

TEST_F(SceneContractTest, NeedsAreResolvedToTypedReferencesBeforeAwake) {
  ASSERT_TRUE(game.LoadScene("Board")) << game.Engine().LastError();
  Board& b = BoardOf();
  EXPECT_TRUE(b.awakeSawPanel);
  EXPECT_EQ(b.awakeRetryText, "retryText@en");
  EXPECT_EQ(b.panel.Get(), game.Find("Panel"));
  EXPECT_EQ(b.question.Get(), game.Find("Question")->GetComponent<Text>());
  EXPECT_EQ(b.question->text, "?");
  // Tagged objects come in the order of the file, so index 0 is OptionA and index 1 OptionB.
  ASSERT_EQ(b.options.Count(), 2u);
  EXPECT_EQ(b.options[0]->Name(), "OptionA");
  EXPECT_EQ(b.options[1]->Name(), "OptionB");
  EXPECT_EQ(b.optionButtons.All().size(), 2u);
  EXPECT_FALSE(b.banner);
  EXPECT_FALSE(b.bannerImage);
  // A label naming its entry in the file is filled the same way.
  EXPECT_EQ(game.Label("Caption"), "caption@en");
}

// Each case takes one thing the manager needs out of the scene.
TEST_F(SceneContractTest, AMissingNeedFailsEveryKindOfLoadWithOneLine) {
  struct Case {
    const char* what;
    std::function<void(json&)> damage;
    const char* message;
  };
  auto objects = [](json& j) -> json& { return j["objects"]; };
  // Each damage function gets an intact scene of its own, so one case's fault does not leak into
  // the next. The expected messages are compared whole, down to the owner's type name and the tag.
  const Case cases[] = {
      {"an object", [&](json& j) { objects(j)[1]["name"] = "Panels"; },
       "scene 'Board': object 'Panel' needed by Board is missing"},
      {"a child object", [&](json& j) { objects(j)[1]["children"].erase(0); },
       "scene 'Board': object 'Question' needed by Board is missing"},
      {"a component", [&](json& j) { objects(j)[1]["children"][1].erase("text"); },
       "scene 'Board': component Text on object 'RetryText' needed by Board is missing"},
      {"every tagged object",
       [&](json& j) {
         // The higher index goes first. Erasing 2 first would move OptionB down to 2 and leave
         // index 3 out of range, which the JSON library answers with an exception.
         objects(j).erase(3);
         objects(j).erase(2);
       },
       "scene 'Board': an object tagged 'Option' needed by Board is missing"},
      {"a component on a tagged object", [&](json& j) { objects(j)[3].erase("button"); },
       "scene 'Board': component Button on object 'OptionB' (tagged 'Option') needed by Board is missing"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    json scene = BoardScene();
    c.damage(scene);
    Write("scenes/Board", scene);
    // Puts a known scene without a Manager in place, so the checks at the end can show that the
    // failed loads left it alone.
    ASSERT_TRUE(game.LoadScene("Empty"));

    // The two direct loads refuse at once through their return value. The background load hands
    // back an operation in any case and reports the failure there after some frames.
    EXPECT_FALSE(game.Engine().LoadSceneNow("Board"));
    EXPECT_EQ(game.Engine().LastError(), c.message);
    EXPECT_FALSE(game.Engine().LoadScene("Board"));
    EXPECT_EQ(game.Engine().LastError(), c.message);
    auto op = game.Engine().LoadSceneAsync("Board");
    game.Step(3);
    EXPECT_TRUE(op->failed);
    // A failed background load is not also marked as done, so code that waits on isDone alone
    // would not notice it ending.
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(game.Engine().LastError(), c.message);
    EXPECT_EQ(game.SceneName(), "Empty");
    EXPECT_EQ(game.Find("Manager"), nullptr);
  }
}

TEST_F(SceneContractTest, OptionalNeedsTakeWhatIsThere) {
  json scene = BoardScene();
  // Added at the end, so the places of the earlier objects stay as they were. One object serves
  // both optional references, as itself and through its Image.
  scene["objects"].push_back(json::parse(R"({ "name": "Banner", "rect": {}, "image": {} })"));
  Write("scenes/Board", scene);
  ASSERT_TRUE(game.LoadScene("Board")) << game.Engine().LastError();
  EXPECT_EQ(BoardOf().banner.Get(), game.Find("Banner"));
  EXPECT_EQ(BoardOf().bannerImage.Get(), game.Find("Banner")->GetComponent<Image>());
}

TEST_F(SceneContractTest, TheSceneIsSearchedBeforeTheSurvivors) {
  // A survivor may stand in for what the scene leaves out, but the scene's own comes first.
  ASSERT_TRUE(game.LoadScene("Empty"));
  Object& kept = game.Engine().CreateObject("Panel");
  game.Engine().DontDestroyOnLoad(kept);
  json scene = BoardScene();
  // Renaming instead of removing keeps Question and RetryText in the scene, so "Panel" is the one
  // need left for the survivor to fill.
  scene["objects"][1]["name"] = "Frame";
  scene["objects"][1]["children"].push_back(json::parse(R"({ "name": "Spare", "rect": {} })"));
  Write("scenes/Board", scene);
  ASSERT_TRUE(game.LoadScene("Board")) << game.Engine().LastError();
  EXPECT_EQ(BoardOf().panel.Get(), &kept);

  Write("scenes/Board", BoardScene());
  ASSERT_TRUE(game.LoadScene("Board"));
  EXPECT_NE(BoardOf().panel.Get(), &kept);
  // Asks the active scene directly, because two objects named "Panel" are alive at this point.
  EXPECT_EQ(BoardOf().panel.Get(), game.Engine().ActiveScene().Find("Panel"));
}

TEST_F(SceneContractTest, ReferencesReadAsGoneOnceTheObjectIsDestroyed) {
  ASSERT_TRUE(game.LoadScene("Board"));
  game.Step();
  Board& b = BoardOf();
  game.Engine().Destroy(*game.Find("Panel"));
  // No frame has run since Destroy, so the reference has to read as gone at once, not when the
  // frame ends.
  EXPECT_EQ(b.panel.Get(), nullptr);
  EXPECT_FALSE(b.question);  // a component goes with its object (a child of the panel)
  EXPECT_EQ(b.retry.Get(), nullptr);
  game.Engine().Destroy(*game.Find("OptionA"));
  game.Step();
  // Indexed access keeps the slots of the load, so slot 0 turns null. All() leaves destroyed ones
  // out, so there OptionB comes first.
  EXPECT_EQ(b.options[0], nullptr);
  ASSERT_EQ(b.options.All().size(), 1u);
  EXPECT_EQ(b.options.All()[0]->Name(), "OptionB");
  EXPECT_EQ(b.optionButtons.All().size(), 1u);
}

TEST_F(SceneContractTest, EntryLabelsFollowTheLanguageInTheSceneAndTheSurvivors) {
  json kept = json::parse(R"({ "name": "Keep", "objects": [
    { "name": "Notice", "rect": {}, "text": { "entry": "notice" } } ] })");
  Write("scenes/Keep", kept);
  ASSERT_TRUE(game.LoadScene("Keep"));
  // Moves the label out of the scene before the next load replaces it, so the refresh below has a
  // surviving label to reach.
  game.Engine().DontDestroyOnLoad(*game.Find("Notice"));
  ASSERT_TRUE(game.LoadScene("Board"));
  Text* plain = game.Find("Question")->GetComponent<Text>();
  plain->text = "set by code";

  language = "jp";
  // Changing the language does nothing by itself. This call asks the text source again for labels
  // with an entry, including RetryText, whose entry came from Board's need and not from the file.
  game.Engine().RefreshTexts();
  EXPECT_EQ(game.Label("RetryText"), "retryText@jp");
  EXPECT_EQ(game.Label("Caption"), "caption@jp");
  EXPECT_EQ(game.Label("Notice"), "notice@jp");
  EXPECT_EQ(plain->text, "set by code");  // labels without an entry are the code's
}

TEST_F(SceneContractTest, TemplatesResolveTheirOwnObjectsFirstAndFailWhole) {
  Write("Prefabs/Piece", json::parse(R"({ "name": "Piece", "components": ["Piece"],
                                          "children": [ { "name": "Mark" } ] })"));
  Write("Prefabs/Lost", json::parse(R"({ "name": "Lost", "components": ["Piece"] })"));
  ASSERT_TRUE(game.LoadScene("Board"));
  // Neither this template nor the Board scene has a "Mark", so the search finds none in either
  // place.
  EXPECT_EQ(game.Engine().Instantiate("Prefabs/Lost", {0, 0, 0}), nullptr);
  EXPECT_EQ(game.Engine().LastError(), "template 'Prefabs/Lost': object 'Mark' needed by Piece is missing");
  EXPECT_EQ(game.Find("Lost"), nullptr);  // nothing half built is left in the scene

  Object* first = game.Engine().Instantiate("Prefabs/Piece", {0, 0, 0});
  Object* second = game.Engine().Instantiate("Prefabs/Piece", {1, 0, 0});
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Two objects named "Mark" are alive now. A search of the scene alone could return the first
  // copy's, so this shows that each copy binds to its own child.
  EXPECT_EQ(second->GetComponent<Piece>()->mark.Get(), second->FindChild("Mark"));
  EXPECT_EQ(second->GetComponent<Piece>()->panel.Get(), game.Find("Panel"));
}

TEST_F(SceneContractTest, ComponentsAddedByCodeAreResolvedToo) {
  ASSERT_TRUE(game.LoadScene("Board"));
  Object& o = game.Engine().CreateObject("Late");
  // Has to exist before AddComponent, which resolves the needs during the call. It stands beside
  // "Late", not under it, so the match comes from the scene.
  game.Engine().CreateObject("Mark");
  Piece& p = game.Engine().AddComponent<Piece>(o);
  EXPECT_EQ(p.panel.Get(), game.Find("Panel"));
  EXPECT_EQ(p.mark.Get(), game.Find("Mark"));
}

TEST_F(SceneContractTest, BadEntryLabelsFailWithAClearMessage) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({ "value": "x", "entry": "retryText" })", "takes a \"value\" or an \"entry\", not both"},
      {R"({ "entry": 3 })", "\"entry\" must be a text"},
  };
  for (auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    json scene = json::parse(R"({ "name": "Bad", "objects": [ { "name": "Label", "rect": {} } ] })");
    scene["objects"][0]["text"] = json::parse(text);
    Write("scenes/Bad", scene);
    EXPECT_FALSE(game.LoadScene("Bad"));
    EXPECT_NE(game.Engine().LastError().find("object 'Label'"), std::string::npos)
        << game.Engine().LastError();
    EXPECT_NE(game.Engine().LastError().find(message), std::string::npos) << game.Engine().LastError();
  }
}

}  // namespace
