#pragma once
#include <cstddef>
#include <iosfwd>
#include <string>

namespace zolvani {

// Checks a question bank file and reports, per line number, what a quiz maker would skip and what
// looks wrong, then the number of entries per category and which question types the bank has and
// leaves out. Returns 0 when the bank is usable, 1 when it is not, 2 when the file cannot be read.
//
// The rule is the one the game plays by: a bank may leave whole types out (a week's words may be only
// elements), each type it has needs two different answers, and one type at least must be playable.
struct BankCheckOptions {
  // Problem lines printed; the rest are counted in one "and N more" line. A binary file read as a bank
  // has a problem on nearly every line.
  size_t maxReports = 100;
};
// A bank far larger than any class's word list is a wrong file, and reading it would cost seconds and
// hundreds of megabytes.
constexpr size_t MAX_BANK_BYTES = 1u << 20;
constexpr size_t MAX_BANK_LINES = 10000;

enum class BankRead { OK, TOO_LARGE, UNREADABLE };
// Reads a bank file whole, within the limits above; `why` says what stopped it.
BankRead ReadBankFile(const std::string& path, std::string& text, std::string& why);

int CheckBank(const std::string& path, std::ostream& out, const BankCheckOptions& options = {});

}  // namespace zolvani
