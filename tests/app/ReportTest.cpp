/*
 * Fills a store with known counts, has the program write its report from it and reads the file
 * back, first as raw bytes and then through Python's csv module. Smaller tests cover the escaping
 * of single cells, the dated file name and a path that can't be written. The clock behind Keys is
 * shared state: a test that fixes it must clear it again before it can return.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "GameHarness.h"
#include "app/App.h"
#include "core/PrefsKeys.h"
#include "engine/PlayerPrefs.h"
#include "play/MissBook.h"
#include "screens/RecordReport.h"

namespace {

namespace Keys = zolvani::PrefsKeys;

using zolvani::testing::LocalNoon;

// What Python's csv module reads of the file: one line a row, the cells joined by " | ".
std::string ReadWithPython(const std::string& path) {
  // An independent reader shows that the quoting holds outside this program. The utf-8-sig codec
  // drops the byte-order mark, which would otherwise stick to the first cell.
  const std::string script = path + ".py";
  // The unnamed stream is destroyed at the end of this statement, so the script is fully written
  // before Python runs it.
  std::ofstream(script) << "import csv, sys\n"
                           "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                           "    for row in csv.reader(f):\n"
                           "        print(' | '.join(row))\n";
  const std::string out = path + ".txt";
  if (std::system(("python3 " + script + " " + path + " > " + out).c_str()) != 0) return "<python failed>";
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Report, TheCommandLineWritesTheStoresCountsForASpreadsheetWithTheJapaneseIntact) {
  const std::time_t today = LocalNoon(2026, 12, 25);
  Keys::SetClock([today] { return today; });
  zolvani::testing::TempDir data;
  {
    // A week of play, in Japanese, with two words still to practise.
    engine::PlayerPrefs prefs(data.Path() + "/prefs.sqlite3");
    // Each count tells its day and type: six days ago, type 3 gives 6 * 10 + 3 = 63. A swapped
    // column or a shifted day therefore shows in the rows checked below.
    for (int k = 0; k < 7; ++k)
      for (int type = 1; type <= 4; ++type)
        prefs.SetInt(Keys::Daily(type, Keys::LocalDaysAgo(k)), k * 10 + type);
    // These totals differ on purpose from the sum of the days, which is 217 for type 1, so the
    // total row can't pass by adding up the daily rows.
    prefs.SetInt(Keys::Total(1), 1234);
    prefs.SetInt(Keys::Total(3), 7);
    prefs.SetInt(Keys::LANGUAGE, 1);
    // The same miss twice must come out as one row with a count of 2.
    zolvani::MissBook::Missed(prefs, 1, "Na", "ナトリウム");
    zolvani::MissBook::Missed(prefs, 1, "Na", "ナトリウム");
    zolvani::MissBook::Missed(prefs, 4, "硝酸, 濃い", "HNO₃");
    // Saved and closed before the report runs, because Main opens the store from disk by itself.
    ASSERT_TRUE(prefs.Save());
  }
  const std::string file = data.Path() + "/out.csv";
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const int status = zolvani::Main({"--report", file, "--data-dir", data.Path()});
  const std::string said =
      ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  // Cleared ahead of the assertion: a failed ASSERT returns at once and would leave the fixed day
  // to later tests.
  Keys::SetClock({});
  ASSERT_EQ(status, 0) << said;

  std::ifstream raw(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(raw)), {});
  EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF") << "a byte-order mark, so spreadsheets read UTF-8";

  const std::string rows = ReadWithPython(file);
  // Oldest day first: 31 rows ending today, each with the four types and their sum.
  EXPECT_NE(rows.find("2026-11-25 | 0 | 0 | 0 | 0 | 0\n"), std::string::npos) << rows;
  EXPECT_NE(rows.find("2026-12-19 | 61 | 62 | 63 | 64 | 250\n"), std::string::npos) << rows;
  EXPECT_NE(rows.find("2026-12-25 | 1 | 2 | 3 | 4 | 10\n"), std::string::npos) << rows;
  // Six days of November, the 25th to the 30th, and 25 of December make the 31.
  EXPECT_EQ(rows.find("2026-11-24"), std::string::npos) << "31 days, no more";
  EXPECT_NE(rows.find("合計 | 1234 | 0 | 7 | 0 | 1241\n"), std::string::npos) << rows;
  // The words to practise, most missed first, the Japanese and a comma inside a cell read back whole.
  const auto na = rows.find("Na | ナトリウム | 元素記号 | 2\n");
  const auto acid = rows.find("硝酸, 濃い | HNO₃ | 化学式名 | 1\n");
  EXPECT_NE(na, std::string::npos) << rows;
  EXPECT_NE(acid, std::string::npos) << rows;
  EXPECT_LT(na, acid);
}

TEST(Report, CellsThatASpreadsheetWouldMisreadAreKeptAsText) {
  // A comma, quote or line break puts the cell in quotes, with inner quotes doubled. A leading =
  // or @ gets an apostrophe instead, so that a spreadsheet does not take the cell for a formula.
  const std::array<std::pair<const char*, const char*>, 6> cases = {{{"Na", "Na"},
                                                                     {"a,b", "\"a,b\""},
                                                                     {"say \"hi\"", "\"say \"\"hi\"\"\""},
                                                                     {"=1+1", "'=1+1"},
                                                                     {"@SUM(A1)", "'@SUM(A1)"},
                                                                     {"two\nlines", "\"two\nlines\""}}};
  for (const auto& [in, out] : cases) EXPECT_EQ(zolvani::RecordReport::Field(in), out) << in;
}

TEST(Report, TheFileIsNamedWithTheDayAndABadFolderIsSaid) {
  const std::time_t today = LocalNoon(2026, 3, 4);
  Keys::SetClock([today] { return today; });
  EXPECT_EQ(zolvani::RecordReport::FileName(), "zolvani-record-20260304.csv");
  Keys::SetClock({});
  zolvani::testing::TempDir data;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // The data folder itself exists, so the failure can only come from the report's path.
  const int status =
      zolvani::Main({"--report", data.Path() + "/no/such/folder/r.csv", "--data-dir", data.Path()});
  const std::string said =
      ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_NE(said.find("--report"), std::string::npos) << said;
}

}  // namespace
