/*
 * Checks the command line on two levels. The parser tests hand argument lists straight to
 * ParseCommandLine and judge the ParseOutcome it returns together with the AppOptions it fills in.
 * One of them also holds the help text, the README's table and the parser to the same set of
 * option names. The AppRunTest cases run the whole program inside the test process through
 * zolvani::Main and judge it by exit code, captured output and the files it leaves in a temporary
 * data folder. Runs within one test share that folder, so what an earlier run stored is there for
 * the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "GameHarness.h"
#include "app/App.h"
#include "app/CommandLine.h"
#include "core/PrefsKeys.h"
#include "engine/PlayerPrefs.h"

using zolvani::AppOptions;
using zolvani::ParseCommandLine;
using zolvani::ParseOutcome;

namespace {

TEST(CommandLineTest, BadOptionsAndValuesNameTheProblemAndExitWithTwo) {
  struct Case {
    std::vector<std::string> args;
    // Only a part of the message, so a case can pin the full wording or just the option's name.
    const char* says;
  };
  // The values sit on different edges: 2000000000 fits a 32-bit int and so has to fail on the
  // range itself, while the long seed is too large even for 64 bits. "nan" compares false with
  // everything, so a check for "below 0 or above 1" alone would let it through. "--data-dir"
  // followed by "--headless" must not take the next option as its folder.
  const Case cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"-x"}, "unknown option -x"},
      {{"stray"}, "unexpected argument \"stray\""},
      {{"--frames"}, "--frames needs"},
      {{"--frames", "0"}, "--frames wants a whole number from 1 to 1000000000, not \"0\""},
      {{"--frames", "2000000000"}, "--frames wants a whole number from 1 to 1000000000, not \"2000000000\""},
      {{"--frames", "12abc"}, "not \"12abc\""},
      {{"--frames=-3"}, "not \"-3\""},
      {{"--window", "720"}, "--window wants WIDTHxHEIGHT"},
      {{"--window", "0x1280"}, "--window wants"},
      {{"--window", "axb"}, "--window wants"},
      {{"--seed", "-1"}, "--seed wants"},
      {{"--seed", "99999999999999999999999"}, "--seed wants"},
      {{"--scene", "../etc"}, "--scene wants a scene name"},
      {{"--music", "14"}, "--music wants a music number from 0 to 13"},
      {{"--quiz-type", "0"}, "--quiz-type wants a question type from 1 to 4"},
      {{"--accuracy", "1.5"}, "--accuracy wants a fraction from 0 to 1"},
      {{"--accuracy", "nan"}, "--accuracy wants"},
      {{"--data-dir", "--headless"}, "--data-dir needs a folder"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--renderer", "opengl"}, "--renderer wants auto, gpu or software, not \"opengl\""},
      {{"--renderer"}, "--renderer needs"},
      {{"--lang", "fr"}, "--lang wants en or ja, not \"fr\""},
      {{"--lang", "jp"}, "--lang wants en or ja"},
      {{"--from-title"}, "--from-title goes with --autoplay"},
      {{"--autoplay", "--from-title", "--scene", "Settings"}, "--from-title starts on the title"},
  };
  for (const Case& c : cases) {
    AppOptions o;
    ParseOutcome out = ParseCommandLine(c.args, o);
    // The first two arguments are enough to tell the cases apart in a failure; the size check
    // keeps a lone argument from being read past its end.
    std::string shown = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
    EXPECT_FALSE(out.run) << shown;
    EXPECT_EQ(out.exitCode, 2) << shown;
    EXPECT_NE(out.message.find(c.says), std::string::npos) << shown << " -> " << out.message;
    EXPECT_EQ(out.message.find('\n'), std::string::npos) << "one line: " << out.message;
  }
}

TEST(CommandLineTest, ReadsEveryOption) {
  AppOptions o;
  // Both spellings are mixed on purpose of coverage: "--assets=/a" carries its value after the
  // equals sign, "--data-dir" takes the next argument.
  ParseOutcome out = ParseCommandLine({"--data-dir",
                                       "/tmp/d",
                                       "--assets=/a",
                                       "--fullscreen",
                                       "--window",
                                       "540x960",
                                       "--headless",
                                       "--frames",
                                       "30",
                                       "--screenshot",
                                       "out.png",
                                       "--seed",
                                       "42",
                                       "--scene",
                                       "Settings",
                                       "--autoplay",
                                       "--music",
                                       "3",
                                       "--quiz-type",
                                       "4",
                                       "--accuracy",
                                       "0.75",
                                       "--check-bank",
                                       "bank.txt",
                                       "--renderer=software",
                                       "--lang",
                                       "en"},
                                      o);
  EXPECT_TRUE(out.run);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.assetsDir, "/a");
  EXPECT_TRUE(o.fullscreen && o.headless && o.autoplay);
  EXPECT_EQ(o.windowWidth, 540);
  EXPECT_EQ(o.windowHeight, 960);
  EXPECT_EQ(o.frames, 30);
  EXPECT_EQ(o.screenshot, "out.png");
  EXPECT_TRUE(o.hasSeed);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.scene, "Settings");
  EXPECT_EQ(o.music, 3);
  EXPECT_EQ(o.quizType, 4);
  EXPECT_FLOAT_EQ(o.accuracy, 0.75f);
  EXPECT_EQ(o.checkBank, "bank.txt");
  EXPECT_EQ(o.renderer, "software");
  EXPECT_EQ(o.language, "en");

  AppOptions path;
  // The accepted counterpart of the refused "--from-title" cases: it needs "--autoplay" and no
  // "--scene".
  EXPECT_TRUE(ParseCommandLine({"--autoplay", "--from-title"}, path).run);
  EXPECT_TRUE(path.autoplay && path.fromTitle);

  AppOptions defaults;
  EXPECT_TRUE(ParseCommandLine({}, defaults).run);
  EXPECT_FALSE(defaults.fromTitle);
  EXPECT_EQ(defaults.scene, "Title");
  EXPECT_EQ(defaults.renderer, "auto");
  EXPECT_FALSE(defaults.hasSeed);
  EXPECT_EQ(defaults.language, "") << "no --lang: the stored language";
  // Runs after the checks of the defaults because it parses into the same object, with "--frames
  // 3" ahead. Stopping for help is no error, so run is false but the exit code is 0, not the 2 of
  // a bad option.
  for (const char* leave : {"--help", "--version"}) {
    ParseOutcome help = ParseCommandLine({"--frames", "3", leave}, defaults);
    EXPECT_FALSE(help.run) << leave;
    EXPECT_EQ(help.exitCode, 0) << leave;
  }
}

// --help, the README's table of options and the parser know the same options: one left out of the
// help or the README is one a player cannot find, one the parser lacks is a help line that fails.
TEST(CommandLineTest, TheHelpTheReadmeAndTheParserNameTheSameOptions) {
  auto optionsIn = [](const std::string& text) {
    std::set<std::string> names;
    // A letter must follow the two dashes, so a table rule such as "-----" gives no name. Every
    // option mentioned anywhere in a row counts, and the set folds repeats.
    std::regex option("--[a-z][a-z-]*");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
      names.insert(it->str());
    return names;
  };
  std::set<std::string> inHelp;
  std::istringstream lines(zolvani::UsageText());
  // An option line starts with two spaces and its name ends at the next space: in "  --frames N"
  // that space is at 10, so 8 characters from 2 give "--frames". With no space after the name, the
  // length becomes huge and substr stops at the line's end.
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("  --", 0) == 0) inHelp.insert(line.substr(2, line.find(' ', 2) - 2));

  std::ifstream readme(std::string(ZOLVANI_FIXTURES_DIR) + "/../../README.md");
  ASSERT_TRUE(readme) << "README.md beside the tests";
  std::string table, line;
  bool inSection = false;
  while (std::getline(readme, line)) {
    // Each second-level heading switches the section on or off, so tables further down the README
    // are left out. A "### " heading does not match and keeps the section open.
    if (line.rfind("## ", 0) == 0) inSection = line == "## Command line";
    if (inSection && line.rfind("| `--", 0) == 0) table += line + "\n";
  }
  std::set<std::string> inReadme = optionsIn(table);
  EXPECT_EQ(inHelp, inReadme) << "--help against the options the README's table names";

  // A sample value for the options that take one; the rest are flags.
  const std::map<std::string, std::string> values = {
      {"--data-dir", "d"},   {"--assets", "a"},     {"--lang", "en"},      {"--window", "540x960"},
      {"--renderer", "gpu"}, {"--frames", "1"},     {"--screenshot", "s"}, {"--seed", "1"},
      {"--scene", "Title"},  {"--music", "0"},      {"--quiz-type", "1"},  {"--accuracy", "0.5"},
      {"--bank", "b"},       {"--check-bank", "b"}, {"--report", "r"}};
  for (const std::string& name : inHelp) {
    std::vector<std::string> args = {name};
    // An option missing from the map is tried as a flag, so a new option that takes a value needs
    // an entry here.
    if (auto v = values.find(name); v != values.end()) args.push_back(v->second);
    if (name == "--from-title") args.push_back("--autoplay");
    AppOptions o;
    ParseOutcome out = ParseCommandLine(args, o);
    // "--help" and "--version" do not run but exit with 0, which counts as known.
    EXPECT_TRUE(out.run || out.exitCode == 0) << name << ": " << out.message;
  }
}

// The whole program, headless, on a temporary data folder.
class AppRunTest : public ::testing::Test {
 protected:
  zolvani::testing::TempDir data;
  int Main(std::vector<std::string> args, std::string* err = nullptr) {
    // These go in front, so a test's own arguments come later; a case that passes its own
    // "--data-dir" relies on the later one being used.
    args.insert(args.begin(), {"--headless", "--data-dir", data.Path()});
    ::testing::internal::CaptureStderr();
    int code = zolvani::Main(args);
    std::string e = ::testing::internal::GetCapturedStderr();
    // Standard error is captured either way; without err its text is dropped.
    if (err) *err = e;
    return code;
  }
};

TEST_F(AppRunTest, HeadlessRunWritesAScreenshotOfTheTitle) {
  std::string png = data.Path() + "/out.png";
  std::string err;
  ASSERT_EQ(Main({"--frames", "3", "--screenshot", png}, &err), 0) << err;
  std::ifstream in(png, std::ios::binary);
  // A PNG opens with an 8-byte signature, then a 4-byte length and the 4 letters IHDR, which puts
  // the width at byte 16 and the height at 20, both big-endian. A file shorter than 24 bytes fails
  // the read.
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  ASSERT_TRUE(in) << "no PNG written";
  EXPECT_EQ(header[1], 'P');
  // The bytes must be unsigned: 720 is stored as 0, 0, 2, 208, and 2 << 8 | 208 gives 720, while a
  // signed 208 would turn negative.
  auto be32 = [&](int at) {
    return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
  };
  EXPECT_EQ(be32(16), 720);
  EXPECT_EQ(be32(20), 1280);
  EXPECT_TRUE(std::filesystem::exists(data.Path() + "/prefs.sqlite3")) << "progress is kept in --data-dir";
}

TEST_F(AppRunTest, AutoplayFromTheTitlePlaysTheWholeWayAndSaysWhereItEnded) {
  std::string err;
  ::testing::internal::CaptureStdout();
  // Main captures only standard error, so the test captures standard output around it. No
  // "--frames" is given: the run has to end by itself.
  const int code = Main({"--autoplay", "--from-title"}, &err);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 0) << err;
  EXPECT_NE(out.find("result: music 0 type 1 score "), std::string::npos) << out;
  EXPECT_NE(out.find("path: back on music select; piece 9 announced, selectable\n"), std::string::npos)
      << out;
}

TEST_F(AppRunTest, LangIsStoredAsTheSettingsScreenStoresItAndHoldsForLaterRuns) {
  // Opens the store afresh after each run, so it sees what reached the file. The fallback -1 tells
  // a key never written from 0, English.
  auto stored = [&] {
    engine::PlayerPrefs prefs(data.Path() + "/prefs.sqlite3");
    return prefs.GetInt(zolvani::PrefsKeys::LANGUAGE, -1);
  };
  struct Step {
    std::vector<std::string> args;
    int language;  // 1 Japanese, 0 English
  };
  // The order matters, as the steps share one folder: the second run, without "--lang", must leave
  // the 0 of the first, and the last must leave the 1 of the third.
  const Step steps[] = {{{"--lang", "en"}, 0}, {{}, 0}, {{"--lang=ja"}, 1}, {{"--scene", "Settings"}, 1}};
  for (const Step& s : steps) {
    std::vector<std::string> args = s.args;
    args.insert(args.end(), {"--frames", "2"});
    std::string err;
    ASSERT_EQ(Main(args, &err), 0) << err;
    EXPECT_EQ(stored(), s.language) << (s.args.empty() ? "no --lang" : s.args[0]);
  }
}

TEST_F(AppRunTest, AutoplayFromTheTitleGivesUpInOneLineWhenMusicSelectCannotLoad) {
  // The game falls back to the title when music select is damaged; the player tries once more, then stops.
  const std::string assets = data.Path() + "/assets";
  // The scene is damaged in a copy, so the assets the other tests use stay whole.
  std::filesystem::copy(ZOLVANI_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
  std::ofstream(assets + "/scenes/MusicSelect.json", std::ios::trunc) << "{ \"name\": ";
  std::string err;
  ::testing::internal::CaptureStdout();
  const int code = Main({"--assets", assets, "--autoplay", "--from-title"}, &err);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 1) << err;
  size_t gaveUp = 0, lines = 0;
  std::istringstream said(err);
  // The comparison adds 1 for each line that has the words, while the loop header counts all
  // lines; the limit below catches a message repeated every frame.
  for (std::string line; std::getline(said, line); ++lines)
    gaveUp += line.find("giving up") != std::string::npos;
  EXPECT_EQ(gaveUp, 1u) << err;
  EXPECT_LT(lines, 10u) << err;
}

TEST_F(AppRunTest, BadPlacesAndScenesExitWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  };
  std::string file = data.Path() + "/plain-file";
  // The temporary stream closes at the end of the statement, so the file exists before the runs.
  // Being a plain file, it cannot hold the folder "sub" that a case asks for.
  std::ofstream(file) << "x";
  // A bad value or place among the options is expected to give 2, a screenshot that cannot be
  // written 1.
  const Case cases[] = {
      {{"--scene", "NoSuchScene", "--frames", "1"}, 2, "no scene \"NoSuchScene\""},
      {{"--assets", data.Path() + "/missing", "--frames", "1"}, 2, "--assets"},
      {{"--data-dir", file + "/sub", "--frames", "1"}, 2, "--data-dir"},
      {{"--screenshot", data.Path() + "/no/such/folder/x.png", "--frames", "1"}, 1, "--screenshot"},
      {{"--window", "12x"}, 2, "--window"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(Main(c.args, &err), c.code) << c.args[0];
    EXPECT_NE(err.find(c.says), std::string::npos) << c.args[0] << ": " << err;
  }
}

}  // namespace
