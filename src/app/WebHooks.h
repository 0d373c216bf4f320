#pragma once
#include <string>

namespace zolvani {

// What the browser page asks of the game beside its frames (the module exports them to the page's
// script); on the desktop only the plain functions are there, for tests.

// A class bank the player chose on the title: checked as on the desktop; when it can be played it is
// kept in the data folder as its class bank (so it is there next time) and used from now on.
// Returns "" then, else the reasons, one a line, and the bank in use stays as it was.
std::string UseChosenBank(const std::string& path, const std::string& dataDir);

// The questions of the stage being played, one a line ("question: option option"), "" when no
// stage is: the browser test holds them against the desktop's for the same seed.
std::string StageQuestions();

// Makes sure the linker keeps the exported functions (they are called by name, from the page only).
void KeepWebHooks();

}  // namespace zolvani
