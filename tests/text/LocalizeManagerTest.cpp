#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/SettingsData.h"
#include "engine/Engine.h"
#include "platform/HeadlessDevice.h"
#include "text/LocalizeManager.h"

namespace zolvani {
namespace {

// Code points, not bytes: the traps below are about single characters.
size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

class LocalizeManagerTest : public ::testing::Test {
 protected:
  LocalizeManagerTest() : eng(MakeDevice()) { eng.GetResources().AddRoot(ZOLVANI_ASSETS_DIR); }
  std::unique_ptr<engine::Device> MakeDevice() {
    auto d = std::make_unique<platform::HeadlessDevice>("/tmp");
    device = d.get();
    return d;
  }
  void SetJapanese(bool japanese) { SettingsData::Entity().isJapanese = japanese; }
  platform::HeadlessDevice* device = nullptr;
  engine::Engine eng;
};

// The catalogue is read once per run, so this only looks at the load when it runs first in its
// process (as it does under ctest); run together with the others it still must not fail.
TEST_F(LocalizeManagerTest, ShippedCatalogueHasEveryEntryTheGettersNeed) {
  LocalizeManager::GetClearText();
  EXPECT_TRUE(device->errors.empty()) << device->errors.front();
}

// A fresh process (the catalogue is read once per run) with a damaged file ahead of the shipped one:
// the good entries show, the rest are empty, one error line, and the praise list still holds five.
TEST(LocalizeManagerDamagedTest, DamagedCatalogueCostsTextsNotTheGame) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        namespace fs = std::filesystem;
        fs::path dir = fs::temp_directory_path() / "zolvani-damaged-catalogue";
        fs::create_directories(dir / "text");
        std::ofstream(dir / "text" / "catalogue.json")
            << R"({"clearText_en": "Clear", "clearText_jp": 5, "hiyokoTextsOnCorrect_en": ["Good!"]})";
        auto owned = std::make_unique<platform::HeadlessDevice>("/tmp");
        auto* device = owned.get();
        engine::Engine eng(std::move(owned));
        eng.GetResources().AddRoot(dir.string());
        eng.GetResources().AddRoot(ZOLVANI_ASSETS_DIR);
        bool ok = true;
        SettingsData::Entity().isJapanese = false;
        ok &= LocalizeManager::GetClearText() == "Clear";
        ok &= LocalizeManager::GetHiyokoTextsOnCorrect().size() == 5;
        ok &= LocalizeManager::GetHiyokoTextsOnCorrect()[0] == "Good!";
        ok &= LocalizeManager::GetRhythmGoodSentense().empty();
        ok &= LocalizeManager::GetTutorialSentence(0).empty();
        ok &= LocalizeManager::GetMusicName(3).empty();
        ok &= LocalizeManager::GetDetailTextOnLock("Canon").empty();
        SettingsData::Entity().isJapanese = true;
        ok &= LocalizeManager::GetClearText().empty();
        ok &= LocalizeManager::GetHiyokoTextsOnCorrect().size() == 5;
        ok &= device->errors.size() == 1;
        fs::remove_all(dir);
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "damaged");
}

using Getter = const std::string& (*)();
struct Row {
  const char* name;
  Getter get;
  const char* en;
  const char* jp;
};
#define ROW(getter, en, jp)                   \
  Row {                                       \
#getter, &LocalizeManager::getter, en, jp \
  }

// Every plain getter with its two texts, exactly as the screens must show them.
const std::vector<Row> PLAIN_TEXTS = {
    ROW(GetSubtitle, "Pomvatra Game", "ポムヴァトラゲーム"),
    ROW(GetRhythmButtonText, "Pomvatra", "ポムヴァトラ"),
    ROW(GetNormalCalcButtonText, "Practice", "暗記モード"),
    ROW(GetTutorialButtonText, "Tutorial", "遊び方"),
    ROW(GetRecordButtonText, "Record", "記録"),
    ROW(GetSettingsButtonText, "Settings", "設定"),
    ROW(GetMusicSelectText, "Music", "ミュージック"),
    ROW(GetDecideText, "Decide", "この曲にする"),
    ROW(GetDifficultyText, "Difficulty", "難易度"),
    ROW(GetMusicSelectHiyokoText, "Which do you prefer?", "どの曲がええの？"),
    ROW(GetCannotSelectHiyokoText, "Sorry!", "まだ選ばれへんでー"),
    ROW(GetUnLockSentence, "New Music!!", "新曲が追加されたで!!"),
    ROW(GetElement2Name, "Element symbol", "元素記号"),
    ROW(GetFormula2Name, "Chemical formula", "化学式"),
    ROW(GetName2Element, "Element name", "元素名"),
    ROW(GetName2Formula, "Chemical formula name", "化学式名"),
    ROW(GetElement2NameWithNewLine, "Element\nsymbol", "元素記号"),
    ROW(GetFormula2NameWithNewLine, "Chemical\nformula", "化学式"),
    ROW(GetName2ElementWithNewLine, "Element\nname", "元素名"),
    ROW(GetName2FormulaWithNewLine, "Chemical\nformula name", "化学式名"),
    ROW(GetInitHiyokoText,
        "When the ice cream comes to my face, press the answer button! I'm counting on you!",
        "わいの顔の正面にアイスが来た時に、答えのボタンを押すんやで！頼んだで！"),
    ROW(GetClearText, "Clear", "クリア"),
    ROW(GetCorrectText, "Correct", "正解"),
    ROW(GetMaxComboText, "Max Combo", "最大コンボ"),
    ROW(GetIncorrectAnswerText, "Incorrect Answer", "答え違うで"),
    ROW(GetIncorrectRhythmText, "Incorrect Rhythm", "リズムに乗れてないで"),
    ROW(GetPausePanelReturnButtonText, "back", "ゲームに戻る"),
    ROW(GetPausePanelFinishButtonText, "Music Select", "やめる"),
    ROW(GetRetryText, "Try again!", "もういっかい！"),
    ROW(GetStageSelectText, "Music Select", "選択画面へ"),
    ROW(GetResultPerfectText, "Perfect!!", "パーフェクトやん！すごすぎ！はらいっぱいや！ほんまおおきに！"),
    ROW(GetResultExcellentText, "Excellent!!", "クリアや！余裕やん！"),
    ROW(GetResultGoodText, "OK!", "よっしゃ！クリアや！"),
    ROW(GetResultLittleMoreText, "You were so close!", "おしい！もう少しや！"),
    ROW(GetResultBadText, "You weren't feeling well! There is next! If you give up, stop there!",
        "調子わるかった！次があるで！諦めたら、そこで終了や！"),
    ROW(GetBeforeCMText, "Continue after the commercial",
        "ここでいったんCMはさませてもらうで！つづきはCMの後で！"),
    ROW(GetNonRhythmInitHiyokoText, "In this mode, you can learn it without rhythm! Which one do you want?",
        "暗記モードでは、リズムなしで学習ができるで！どれにしよか？"),
    ROW(GetNonRhythmStartHiyokoText, "Let's Go!", "よっしゃ、はじめるで〜"),
    ROW(GetNonRhythmEndHiyokoText, "Good Bye!", "おつかれ〜。またしよな〜"),
    ROW(GetNonRhythmCancelText, "Type Select", "やめる"),
    ROW(GetRecordLabelText, "Record", "今まで解いた問題の数"),
    ROW(GetTotalSumLabel, "Total", "合計"),
    ROW(GetDailyLabel, "Daily (30 days)", "日別 (30日間)"),
    ROW(GetSettingsLabel, "Settings", "設定"),
    ROW(GetVibrationLabel, "vibration", "振動"),
    ROW(GetLanguageLabel, "language", "言語"),
    ROW(GetLanguageButtonLabel, "English", "日本語"),
    ROW(GetShareButtonText, "Share", "友達に教える"),
    ROW(GetOtherAppLabel, "Other App", "他のアプリ"),
    ROW(GetPrivacyPolicyLabel, "Privacy Policy", "プライバシーポリシー"),
    ROW(GetBackText, "Back", "戻る"),
    ROW(GetQuestionListText, "Question List", "問題一覧"),
    ROW(GetMainTextReview, "What do you think about this game?", "アプリの評価にご協力をお願いします"),
    ROW(GetNoButtonReview, "Needs Work", "いいえ"),
    ROW(GetLaterButtonReview, "Ask Later", "あとで"),
    ROW(GetHydrogenElement, "Hydrogen", "水素"),
    ROW(GetHeliumElement, "Helium", "ヘリウム"),
    ROW(GetLithiumElement, "Lithium", "リチウム"),
    ROW(GetBerylliumElement, "Beryllium", "ベリリウム"),
    ROW(GetBoronElement, "Boron", "ホウ素"),
    ROW(GetCarbonElement, "Carbon", "炭素"),
    ROW(GetNitrogenElement, "Nitrogen", "窒素"),
    ROW(GetOxygenElement, "Oxygen", "酸素"),
    ROW(GetFluorineElement, "Fluorine", "フッ素"),
    ROW(GetNeonElement, "Neon", "ネオン"),
    ROW(GetSodiumElement, "Sodium", "ナトリウム"),
    ROW(GetMagnesiumElement, "Magnesium", "マグネシウム"),
    ROW(GetAluminumElement, "Aluminum", "アルミニウム"),
    ROW(GetSiliconElement, "Silicon", "ケイ素"),
    ROW(GetPhosphorusElement, "Phosphorus", "リン"),
    ROW(GetSulfurElement, "Sulfur", "硫黄"),
    ROW(GetChlorineElement, "Chlorine", "塩素"),
    ROW(GetArgonElement, "Argon", "アルゴン"),
    ROW(GetPotassiumElement, "Potassium", "カリウム"),
    ROW(GetCalciumElement, "Calcium", "カルシウム"),
    ROW(GetIronElement, "Iron", "鉄"),
    ROW(GetCopperElement, "Copper", "銅"),
    ROW(GetZincElement, "Zinc", "亜鉛"),
    ROW(GetSilverElement, "Silver", "銀"),
    ROW(GetHydrogenFormula, "Hydrogen", "水素"),
    ROW(GetOxygenFormula, "Oxygen", "酸素"),
    ROW(GetNitrogenFormula, "Nitrogen", "窒素"),
    ROW(GetChlorineFormula, "Chlorine", "塩素"),
    ROW(GetWaterFormula, "Water", "水"),
    ROW(GetCopperOxideFormula, "CopperOxide", "酸化銅"),
    ROW(GetMagnesiumOxideFormula, "MagnesiumOxide", "酸化マグネシウム"),
    ROW(GetSilverOxideFormula, "SilverOxide", "酸化銀"),
    ROW(GetSilverChlorideFormula, "SilverChloride", "塩化銀"),
    ROW(GetCalciumOxideFormula, "CalciumOxide", "酸化カルシウム"),
    ROW(GetAceticAcidFormula, "AceticAcid", "酢酸"),
    ROW(GetAluminumOxideFormula, "AluminumOxide", "酸化アルミニウム"),
    ROW(GetAmmoniumChlorideFormula, "AmmoniumChloride", "塩化アンモニウム"),
    ROW(GetCarbonicAcidFormula, "CarbonicAcid", "炭酸"),
    ROW(GetSodiumHydroxideFormula, "SodiumHydroxide", "水酸化ナトリウム"),
    ROW(GetPotassiumHydroxideFormula, "PotassiumHydroxide", "水酸化カリウム"),
    ROW(GetSodiumCarbonateFormula, "SodiumCarbonate", "炭酸ナトリウム"),
    ROW(GetCalciumHydroxideFormula, "CalciumHydroxide", "水酸化カルシウム"),
    ROW(GetCopperSulfideFormula, "CopperSulfide", "硫化銅"),
    ROW(GetBariumHydroxideFormula, "BariumHydroxide", "水酸化バリウム"),
    ROW(GetSulfuricAcidFormula, "SulfuricAcid", "硫酸"),
    ROW(GetNitricAcidFormula, "NitricAcid", "硝酸"),
    ROW(GetCopperSulfateFormula, "CopperSulfate", "硫酸銅"),
    ROW(GetPotassiumNitrateFormula, "PotassiumNitrate", "硝酸カリウム"),
    ROW(GetBariumSulfateFormula, "BariumSulfate", "硫酸バリウム"),
    ROW(GetCalciumNitrateFormula, "CalciumNitrate", "硝酸カルシウム"),
    ROW(GetCalciumSulfateFormula, "CalciumSulfate", "硫酸カルシウム"),
    ROW(GetSodiumNitrateFormula, "SodiumNitrate", "硝酸ナトリウム"),
    ROW(GetSodiumSulfateFormula, "SodiumSulfate", "硫酸ナトリウム"),
    ROW(GetHydrogenPeroxideFormula, "HydrogenPeroxide", "過酸化水素"),
    ROW(GetYesButtonReview, "It's Great", "はい"),
};

TEST_F(LocalizeManagerTest, EveryPlainGetterGivesItsExactTextInBothLanguages) {
  for (const auto& row : PLAIN_TEXTS) {
    SetJapanese(false);
    EXPECT_EQ(row.get(), row.en) << row.name << " in English";
    SetJapanese(true);
    EXPECT_EQ(row.get(), row.jp) << row.name << " in Japanese";
  }
}

// The characters that a careless copy or a "tidy-up" of the data file would lose.
TEST_F(LocalizeManagerTest, KeepsTheTrickyCharacters) {
  struct Trap {
    const char* what;
    bool japanese;
    std::string text;
    std::string expected;
  };
  SetJapanese(false);
  std::vector<Trap> traps = {
      {"an apostrophe, not a grave accent", false, LocalizeManager::GetYesButtonReview(), "It's Great"},
      {"praise 1 ends in a full-width mark", false, LocalizeManager::GetHiyokoTextsOnCorrect()[1],
       "OK\uFF01"},
      {"title 3 ends in a zero-width space", false, LocalizeManager::GetMusicName(3),
       "William Tell Overture\u200B"},
      {"one line feed, no space beside it", false, LocalizeManager::GetElement2NameWithNewLine(),
       "Element\nsymbol"},
      {"second line of two words", false, LocalizeManager::GetName2FormulaWithNewLine(),
       "Chemical\nformula name"},
      {"the apostrophe of Let's", false, LocalizeManager::GetNonRhythmStartHiyokoText(), "Let's Go!"},
      {"no space in a compound name", false, LocalizeManager::GetCopperOxideFormula(), "CopperOxide"},
  };
  SetJapanese(true);
  std::vector<Trap> jpTraps = {
      {"praise 0 ends in an ASCII mark", true, LocalizeManager::GetHiyokoTextsOnCorrect()[0], "OK!"},
      {"praise 1 ends in a full-width mark", true, LocalizeManager::GetHiyokoTextsOnCorrect()[1],
       "\u3044\u3044\u3067\uFF01"},
      {"two-line form is the one-line text", true, LocalizeManager::GetElement2NameWithNewLine(),
       LocalizeManager::GetElement2Name()},
      {"wave dash, not a tilde", true, LocalizeManager::GetNonRhythmEndHiyokoText(),
       "\u304A\u3064\u304B\u308C\u301C\u3002\u307E\u305F\u3057\u3088\u306A\u301C"},
      {"no zero-width space in Japanese", true, LocalizeManager::GetMusicName(3),
       "\u30A6\u30A3\u30EA\u30A2\u30E0\u30C6\u30EB\u5E8F\u66F2"},
  };
  traps.insert(traps.end(), jpTraps.begin(), jpTraps.end());
  for (const auto& t : traps)
    EXPECT_EQ(t.text, t.expected) << t.what << (t.japanese ? " (Japanese)" : " (English)");

  SetJapanese(false);
  EXPECT_EQ(CodePoints(LocalizeManager::GetMusicName(3)), 22u);
}

TEST_F(LocalizeManagerTest, ReadsTheLanguageFlagAtEveryCall) {
  SetJapanese(true);
  EXPECT_EQ(LocalizeManager::GetClearText(), "\u30AF\u30EA\u30A2");
  SetJapanese(false);
  EXPECT_EQ(LocalizeManager::GetClearText(), "Clear");
  EXPECT_EQ(LocalizeManager::GetMusicName(0), "Gavotte");
  SetJapanese(true);
  EXPECT_EQ(LocalizeManager::GetMusicName(0), "\u30AC\u30F4\u30A9\u30C3\u30C8");
}

TEST_F(LocalizeManagerTest, MusicTitlesByNumber) {
  const std::vector<std::pair<std::string, std::string>> titles = {
      {"Gavotte", "ガヴォット"},
      {"Korobushka", "コロブチカ"},
      {"Triumphal March from Aida", "アイーダ凱旋行進曲"},
      {"William Tell Overture\u200B", "ウィリアムテル序曲"},
      {"Orpheus in the Underworld", "天国と地獄"},
      {"Choral Symphony, No.9", "交響曲第9番"},
      {"Hungarian Dance No.5", "ハンガリー舞曲第5番"},
      {"From the New World", "新世界より第4楽章"},
      {"The Easy Winners", "イージー・ウィナーズ"},
      {"Twinkle Twinkle Little Star", "きらきら星"},
      {"Turkish march", "トルコ行進曲"},
      {"Canon", "カノン"},
      {"Csikos Post", "クシコス・ポスト"},
      {"Wedding March", "結婚行進曲"},
  };
  for (int n = 0; n < static_cast<int>(titles.size()); ++n) {
    SetJapanese(false);
    EXPECT_EQ(LocalizeManager::GetMusicName(n), titles[n].first) << n;
    EXPECT_EQ(LocalizeManager::GetEntry("musicName_" + std::to_string(n) + "_en"), titles[n].first) << n;
    SetJapanese(true);
    EXPECT_EQ(LocalizeManager::GetMusicName(n), titles[n].second) << n;
  }
}

// The descriptions sit in a fixed panel under the title, so they must exist and stay short enough.
TEST_F(LocalizeManagerTest, MusicDescriptionsExistInBothLanguagesAndFitThePanel) {
  for (int n = 0; n < 14; ++n) {
    SetJapanese(false);
    std::string en = LocalizeManager::GetMusicDetail(n);
    SetJapanese(true);
    std::string jp = LocalizeManager::GetMusicDetail(n);
    EXPECT_GE(CodePoints(en), 100u) << n;
    EXPECT_LE(CodePoints(en), 230u) << n;
    EXPECT_GE(CodePoints(jp), 40u) << n;
    EXPECT_LE(CodePoints(jp), 110u) << n;
    EXPECT_NE(en, jp) << n;
  }
}

TEST_F(LocalizeManagerTest, NumbersOutOfRangeGiveTheEmptyText) {
  for (bool japanese : {false, true}) {
    SetJapanese(japanese);
    for (int n : {-1, 14, 99}) {
      EXPECT_EQ(LocalizeManager::GetMusicName(n), "") << n;
      EXPECT_EQ(LocalizeManager::GetMusicDetail(n), "") << n;
    }
    for (int n : {-1, 25, 1000}) EXPECT_EQ(LocalizeManager::GetTutorialSentence(n), "") << n;
  }
  EXPECT_EQ(LocalizeManager::GetEntry("noSuchEntry_en"), "");
}

TEST_F(LocalizeManagerTest, LockedPieceSentenceQuotesTheName) {
  SetJapanese(false);
  EXPECT_EQ(LocalizeManager::GetDetailTextOnLock("Canon"),
            "Once you clear \"Canon\", you'll be able to play this music!");
  SetJapanese(true);
  EXPECT_EQ(LocalizeManager::GetDetailTextOnLock("カノン"),
            "\"カノン\"をクリアしたらプレイできるようになるで!");
}

TEST_F(LocalizeManagerTest, PraiseListsHoldFiveTextsPerLanguage) {
  SetJapanese(false);
  EXPECT_EQ(LocalizeManager::GetHiyokoTextsOnCorrect(),
            (std::vector<std::string>{"Good!", "OK！", "Great!", "Excellent!", "Awesome!"}));
  SetJapanese(true);
  EXPECT_EQ(LocalizeManager::GetHiyokoTextsOnCorrect(),
            (std::vector<std::string>{"OK!", "いいで！", "やるやん", "すごいやん", "うひょー"}));
}

TEST_F(LocalizeManagerTest, RhythmPraiseDrawsAllFourEnglishTextsInEitherLanguage) {
  const std::set<std::string> expected = {"Delicious!", "Very Good！", "Yummy!", "Tasty!"};
  for (bool japanese : {false, true}) {
    SetJapanese(japanese);
    eng.GetRandom().Seed(7);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) seen.insert(LocalizeManager::GetRhythmGoodSentense());
    EXPECT_EQ(seen, expected) << (japanese ? "Japanese" : "English");
  }
}

TEST_F(LocalizeManagerTest, TutorialSpeeches) {
  const std::set<int> empty = {8, 10, 15, 18, 24};
  for (bool japanese : {false, true}) {
    SetJapanese(japanese);
    const char* lang = japanese ? "Japanese" : "English";
    // Written speeches fit the mascot's bubble.
    const size_t longest = japanese ? 90 : 210;
    for (int i = 0; i < 25; ++i) {
      const std::string& s = LocalizeManager::GetTutorialSentence(i);
      if (empty.count(i)) {
        EXPECT_EQ(s, "") << lang << " " << i;
      } else {
        EXPECT_FALSE(s.empty()) << lang << " " << i;
        EXPECT_LE(CodePoints(s), longest) << lang << " " << i;
      }
    }
    // The hints after a wrong answer and the "press now" lines repeat.
    for (int i : {12, 20})
      EXPECT_EQ(LocalizeManager::GetTutorialSentence(i), LocalizeManager::GetTutorialSentence(5));
    EXPECT_EQ(LocalizeManager::GetTutorialSentence(19), LocalizeManager::GetTutorialSentence(11));
    // The speech that asks for the first answer names it as its button shows it.
    EXPECT_NE(LocalizeManager::GetTutorialSentence(4).find(LocalizeManager::GetHydrogenElement()),
              std::string::npos)
        << lang;
    EXPECT_NE(LocalizeManager::GetTutorialSentence(3).find("H"), std::string::npos) << lang;
  }
  SetJapanese(false);
  EXPECT_EQ(LocalizeManager::GetTutorialSentence(5), "No, you're not. Think it over and try pushing again.");
  EXPECT_EQ(LocalizeManager::GetTutorialSentence(6), "OK! Next, I'll explain the rhythm game.");
  EXPECT_EQ(LocalizeManager::GetTutorialSentence(11), "Now! Press answer!");
  EXPECT_NE(LocalizeManager::GetTutorialSentence(0).find("Tobble"), std::string::npos);
  SetJapanese(true);
  EXPECT_EQ(LocalizeManager::GetTutorialSentence(5),
            "ちがうで〜。よく考えて、もう一回押してみてくれへんか〜");
  EXPECT_EQ(LocalizeManager::GetTutorialSentence(6), "OKや!次にリズムゲームの説明をするで。");
  EXPECT_EQ(LocalizeManager::GetTutorialSentence(11), "いまや！答えを押すんや！");
  EXPECT_NE(LocalizeManager::GetTutorialSentence(0).find("トブル"), std::string::npos);
}

}  // namespace
}  // namespace zolvani
