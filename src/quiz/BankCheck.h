#pragma once
#include <iosfwd>
#include <string>

namespace zolvani {

// Checks a question bank file and reports, per line number, what a quiz maker would skip and what
// looks wrong, then the number of entries per category. Returns 0 when the bank is usable, 1 when
// it is not, 2 when the file cannot be read.
struct BankCheckOptions {
  // A class's own bank may leave whole question types out (they then have nothing to ask); it still
  // needs one type that can be played.
  bool allowEmptyCategories = false;
};
int CheckBank(const std::string& path, std::ostream& out, const BankCheckOptions& options = {});

}  // namespace zolvani
