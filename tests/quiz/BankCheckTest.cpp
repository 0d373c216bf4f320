/*
 * Writes small question banks to temporary files, runs CheckBank on them and reads its exit code
 * and report. The code is 0 for a usable bank, 1 for one that is refused and 2 for a file that
 * cannot be read; warnings alone leave it at 0. Many tests append one odd line to a sound bank of
 * eight lines, so the line to be reported is number 9. One test also hands the same files to
 * QuestionBank, which must agree with the check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "GameHarness.h"
#include "quiz/BankCheck.h"
#include "quiz/QuestionBank.h"

namespace zolvani {
namespace {

// Says looks for a part of the report, so a test names the words it cares about and leaves the
// rest free.
struct Result {
  int code;
  std::string report;
  bool Says(const std::string& text) const { return report.find(text) != std::string::npos; }
};

Result Check(const std::string& path) {
  std::ostringstream out;
  // Runs before the stream is read, so the report is complete when it is copied.
  const int code = CheckBank(path, out);
  return {code, out.str()};
}

// The file lasts as long as this object, which therefore has to outlive the check.
class BankFile {
 public:
  // Binary mode keeps line ends and the byte-order mark exactly as the test wrote them. The
  // unnamed stream closes at the end of the statement, so the text is on disk before anything
  // reads it.
  explicit BankFile(const std::string& text) { std::ofstream(Path(), std::ios::binary) << text; }
  std::string Path() const { return dir.Path() + "/bank.txt"; }

 private:
  testing::TempDir dir;
};

// Two answers for each of the four types, the least a type needs. Types 1 and 2 put the English
// name first and the symbol or formula last; types 3 and 4 turn that round for the same
// substances.
const char* const GOOD_FOUR =
    "1,Hydrogen,水素,H\n1,Helium,ヘリウム,He\n"
    "2,Water,水,H₂O\n2,Oxygen,酸素,O₂\n"
    "3,H,水素,Hydrogen\n3,He,ヘリウム,Helium\n"
    "4,H₂O,水,Water\n4,O₂,酸素,Oxygen\n";

TEST(BankCheck, ShippedBankIsUsableAndClean) {
  // The numbers below follow the shipped file: adding or removing a question there means changing
  // them here.
  const Result r = Check(std::string(ZOLVANI_ASSETS_DIR) + "/ChemicalQuizList.txt");
  EXPECT_EQ(r.code, 0) << r.report;
  EXPECT_TRUE(r.Says("category 1: 24 entries, 24 distinct answers")) << r.report;
  EXPECT_TRUE(r.Says("category 2: 30 entries, 30 distinct answers")) << r.report;
  EXPECT_TRUE(r.Says("category 3: 24 entries, 24 distinct answers")) << r.report;
  EXPECT_TRUE(r.Says("category 4: 30 entries, 30 distinct answers")) << r.report;
  EXPECT_TRUE(r.Says("usable (0 warning(s))")) << r.report;
}

TEST(BankCheck, ReportsEachSuspiciousLineByNumber) {
  struct Case {
    const char* line;
    const char* says;
  };
  // A category has to match exactly, so neither "01" nor " 1" passes for 1. A comma inside a name
  // splits it, which is how the copper oxide line comes to 5 fields.
  const Case cases[] = {
      {"1,Lithium,リチウム", "3 field(s); a question needs 4"},
      {"5,Lithium,リチウム,Li", "category \"5\" is not 1, 2, 3 or 4 (skipped)"},
      {"01,Lithium,リチウム,Li", "category \"01\""},
      {" 1,Lithium,リチウム,Li", "category \" 1\""},
      {"1,Lithium ,リチウム,Li", "field 2 \"Lithium \" has leading or trailing spaces"},
      {"3,Li,リチウム, Lithium", "field 4 \" Lithium\" has leading or trailing spaces"},
      {"1,Hydrogen,水素,H", "the same line as line 1"},
      {"2,Copper Oxide, black,酸化銅,CuO", "5 fields; everything after the fourth is ignored"},
      {"3,Li,,Lithium", "field 3 is empty"},
      {"1,Lithium,\x83\x8a\x83\x60\x83\x45\x83\x80,Li", "not valid UTF-8"},  // Shift_JIS
      {"", "empty line"},
  };
  for (const Case& c : cases) {
    BankFile bank(std::string(GOOD_FOUR) + c.line + "\n");
    const Result r = Check(bank.Path());
    EXPECT_TRUE(r.Says(bank.Path() + ":9: " + c.says)) << c.line << "\n" << r.report;
    EXPECT_EQ(r.code, 0) << "the rest of the bank is still usable\n" << r.report;
  }
}

TEST(BankCheck, ContradictionsBetweenLinesAreWarnings) {
  struct Case {
    const char* line;
    const char* says;
  };
  const Case cases[] = {
      {"1,Hydrogenium,水素,H",
       "the English name of symbol \"H\" is \"Hydrogenium\" here but \"Hydrogen\" on line 1"},
      {"3,H,すいそ,Hydrogen", "the Japanese name of symbol \"H\" is \"すいそ\" here but \"水素\" on line 1"},
      {"2,Dihydrogen monoxide,水,H₂O", "the English name of formula \"H₂O\""},
      {"4,H₂O₂,水,Water", "the formula of \"Water\" is \"H₂O₂\" here but \"H₂O\" on line 3"},
      {"3,Hx,ヘリウム,Helium", "the symbol of \"Helium\" is \"Hx\" here but \"He\" on line 2"},
  };
  for (const Case& c : cases) {
    BankFile bank(std::string(GOOD_FOUR) + c.line + "\n");
    const Result r = Check(bank.Path());
    EXPECT_TRUE(r.Says(bank.Path() + ":9: " + c.says)) << c.line << "\n" << r.report;
    EXPECT_EQ(r.code, 0) << r.report;
  }
}

TEST(BankCheck, TheSummaryCountsExactlyTheProblemLinesPrinted) {
  // One clean bank and two that cannot be used, so both forms of the summary are built. In the
  // third, types 3 and 4 have one distinct answer each, since its two lithium lines are the same.
  const char* banks[] = {
      GOOD_FOUR,
      "1,Hydrogen,水素,H\n1,Hydrogenium,水素,H\n1,Helium ,ヘリウム,He\n\n9,x,y,z\n2,Water,水,H₂O\n",
      "1,Lithium\n3,Li,リチウム,Lithium\n3,Li,リチウム,Lithium\n4,H₂O,水,Water\n",
  };
  for (const char* text : banks) {
    BankFile bank(text);
    const Result r = Check(bank.Path());
    size_t warnings = 0, errors = 0;
    std::istringstream lines(r.report);
    for (std::string line; std::getline(lines, line);) {
      // Warnings open with the path and a colon, while a type that is too small is reported by the
      // words "fewer than", so the two are counted apart.
      if (line.starts_with(bank.Path() + ":")) ++warnings;
      if (line.find("fewer than") != std::string::npos) ++errors;
    }
    const std::string expected = errors == 0 ? "usable (" + std::to_string(warnings) + " warning(s))"
                                             : "not usable (" + std::to_string(errors) + " error(s), " +
                                                   std::to_string(warnings) + " warning(s))";
    EXPECT_TRUE(r.Says(expected)) << expected << "\n" << r.report;
  }
}

TEST(BankCheck, CountsOnlyTheLinesAQuizMakerUses) {
  BankFile bank(std::string("\xEF\xBB\xBF") + GOOD_FOUR + "1,Lithium\r\n1,Boron,ホウ素,B\r\n9,x,y,z\r");
  const Result r = Check(bank.Path());
  EXPECT_EQ(r.code, 0) << r.report;
  EXPECT_TRUE(r.Says("category 1: 3 entries, 3 distinct answers")) << r.report;
  EXPECT_TRUE(r.Says(":9: 2 field(s)")) << r.report;
  EXPECT_TRUE(r.Says(":11: category \"9\"")) << r.report;
  EXPECT_FALSE(r.Says(":1:")) << "the byte-order mark is not part of the first line\n" << r.report;
}

TEST(BankCheck, CategoryWithFewerThanTwoAnswersMakesTheBankUnusable) {
  struct Case {
    const char* bank;
    const char* says;
  };
  // Answers are counted in each language by itself: Hydrogen and Hydrogen gas are two in English
  // but both 水素 in Japanese, where the quiz would have no wrong option to offer.
  const Case cases[] = {
      // two lines but one answer
      {"1,Hydrogen,水素,H\n1,Hydrogen,水素,H₂\n2,Water,水,H₂O\n2,Oxygen,酸素,O₂\n"
       "3,H,水素,Hydrogen\n3,He,ヘリウム,Helium\n4,H₂O,水,Water\n4,O₂,酸素,Oxygen\n",
       "category 1: fewer than 2 distinct answers"},
      // distinct in English, one answer in Japanese
      {"1,Hydrogen,水素,H\n1,Hydrogen gas,水素,H₂\n2,Water,水,H₂O\n2,Oxygen,酸素,O₂\n"
       "3,H,水素,Hydrogen\n3,He,ヘリウム,Helium\n4,H₂O,水,Water\n4,O₂,酸素,Oxygen\n",
       "category 1: fewer than 2 distinct answers"},
  };
  for (const Case& c : cases) {
    BankFile bank(c.bank);
    const Result r = Check(bank.Path());
    EXPECT_EQ(r.code, 1) << r.report;
    EXPECT_TRUE(r.Says(c.says)) << r.report;
    EXPECT_TRUE(r.Says("not usable")) << r.report;
  }
  // An empty file can be read, so it gives 1 for nothing to play and not 2.
  BankFile empty("");
  EXPECT_EQ(Check(empty.Path()).code, 1);
}

// The check and the game judge a bank by one rule: what the check calls usable the game plays, and what
// it refuses the game refuses. A bank may leave whole types out, and the check names them.
TEST(BankCheck, JudgesABankAsTheGameDoesAndNamesTheTypesItHasAndLeavesOut) {
  struct Case {
    const char* bank;
    int code;
    const char* has;
    const char* leftOut;
  };
  // A type with a single answer appears in neither list: in the fourth case type 3 is not among
  // the types the bank has, nor among those left out, and it makes the bank unusable.
  const Case cases[] = {
      {"1,Sodium,ナトリウム,Na\n1,Potassium,カリウム,K\n", 0, "1 (element symbol -> name)",
       "2 (formula -> name), 3 (element name -> symbol), 4 (name -> formula)"},
      {"2,Water,水,H₂O\n2,Oxygen,酸素,O₂\n4,H₂O,水,Water\n4,O₂,酸素,Oxygen\n", 0,
       "2 (formula -> name), 4 (name -> formula)", "1 (element symbol -> name), 3 (element name -> symbol)"},
      {GOOD_FOUR, 0,
       "1 (element symbol -> name), 2 (formula -> name), 3 (element name -> symbol), 4 (name -> formula)",
       "none"},
      // a type that is there needs two answers, even beside a playable one
      {"1,Sodium,ナトリウム,Na\n1,Potassium,カリウム,K\n3,Na,ナトリウム,Sodium\n", 1,
       "1 (element symbol -> name)", "2 (formula -> name), 4 (name -> formula)"},
      {"1,Sodium,ナトリウム,Na\n", 1, "none",
       "2 (formula -> name), 3 (element name -> symbol), 4 (name -> formula)"},
  };
  for (const Case& c : cases) {
    BankFile bank(c.bank);
    const Result r = Check(bank.Path());
    EXPECT_EQ(r.code, c.code) << c.bank << r.report;
    // The line break closes the list, so a further type after the expected ones would fail the
    // check.
    EXPECT_TRUE(r.Says(std::string("question types in this bank: ") + c.has + "\n")) << r.report;
    EXPECT_TRUE(r.Says(std::string("left out: ") + c.leftOut)) << r.report;
    std::ostringstream why;
    EXPECT_EQ(QuestionBank::UseFile(bank.Path(), why), c.code == 0) << c.bank << why.str();
    // The bank in use is shared by the whole process, so an accepted one must not stay for the
    // next case.
    QuestionBank::UseShipped();
  }
}

TEST(BankCheck, UnreadableFileIsExitCodeTwo) {
  testing::TempDir dir;
  // /proc/self/mem opens as a regular file and fails at the first read.
  for (const std::string& path : {dir.Path() + "/none.txt", dir.Path(), std::string("/proc/self/mem")}) {
    const Result r = Check(path);
    EXPECT_EQ(r.code, 2) << path;
    EXPECT_TRUE(r.Says("cannot read")) << r.report;
  }
}

TEST(BankCheck, AFileFarLargerThanAnyBankIsRefusedInOneLine) {
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  };
  std::string manyLines;
  // Counts up to and including the limit, which gives one line too many. At 20 bytes a line, 10001
  // lines are about 200 kB, well below the size limit, so it is the line limit that refuses this
  // bank.
  for (size_t i = 0; i <= MAX_BANK_LINES; ++i) manyLines += "1,Hydrogen,水素,H\n";
  const Case cases[] = {
      {"bytes", std::string(GOOD_FOUR) + std::string(MAX_BANK_BYTES, 'x'), "larger than 1 MB"},
      {"lines", manyLines, "more than 10000 lines"},
  };
  for (const Case& c : cases) {
    BankFile bank(c.text);
    const Result r = Check(bank.Path());
    EXPECT_EQ(r.code, 1) << c.what;
    EXPECT_TRUE(r.Says(bank.Path() + ": " + c.says)) << r.report;
    // A refusal is short: the thousands of repeated lines must not be reported one by one.
    EXPECT_LE(std::count(r.report.begin(), r.report.end(), '\n'), 2) << r.report;
  }
}

TEST(BankCheck, AListOfProblemsStopsAfterAFewWithHowManyMore) {
  std::string text = GOOD_FOUR;
  for (int i = 0; i < 300; ++i) text += "9,x,y,z\n";
  BankFile bank(text);
  for (size_t cap : {size_t{100}, size_t{5}}) {
    // The cap limits what is printed, not what is counted: with a cap of 5, five lines are listed,
    // "and 295 more" follows, and the summary still says 300.
    std::ostringstream out;
    BankCheckOptions options;
    options.maxReports = cap;
    // Still usable, because the eight good lines in front give each type its two answers.
    EXPECT_EQ(CheckBank(bank.Path(), out, options), 0);
    const std::string report = out.str();
    size_t listed = 0;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);)
      listed += line.find(": category \"9\"") != std::string::npos;
    EXPECT_EQ(listed, cap) << report;
    EXPECT_NE(report.find(bank.Path() + ": and " + std::to_string(300 - cap) + " more\n"), std::string::npos)
        << report;
    EXPECT_NE(report.find("usable (300 warning(s))"), std::string::npos) << report;
  }
}

}  // namespace
}  // namespace zolvani
