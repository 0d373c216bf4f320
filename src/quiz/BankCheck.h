#pragma once
#include <iosfwd>
#include <string>

namespace zolvani {

// Checks a question bank file and reports, per line number, what a quiz maker would skip and what
// looks wrong, then the number of entries per category and which question types the bank has and
// leaves out. Returns 0 when the bank is usable, 1 when it is not, 2 when the file cannot be read.
//
// The rule is the one the game plays by: a bank may leave whole types out (a week's words may be only
// elements), each type it has needs two different answers, and one type at least must be playable.
int CheckBank(const std::string& path, std::ostream& out);

}  // namespace zolvani
