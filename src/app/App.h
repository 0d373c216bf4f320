#pragma once
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/AppProbe.h"

namespace zolvani {

// The whole program: reads the command line, runs the game (in a window, or headless) and returns
// the exit code: 0 done, 1 the game could not go on (the reason on stderr), 2 a bad command line.
int Main(const std::vector<std::string>& args);

// Runs the game with options already read; `probe` lets a measuring tool watch a windowed run.
int Run(AppOptions options, const AppProbe* probe = nullptr);

}  // namespace zolvani
