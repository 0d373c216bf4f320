#pragma once
#include <cstdint>
#include <string>

namespace zolvani {

// What the command line asked for.
struct AppOptions {
  std::string dataDir;    // "" : the platform's per-user data folder
  std::string assetsDir;  // "" : the assets compiled in
  bool fullscreen = false;
  int windowWidth = 0, windowHeight = 0;  // 0: fit the screen
  bool headless = false;
  std::string renderer = "auto";  // how a window is drawn: auto, gpu or software
  long frames = 0;                // 0: until the window closes (or, headless, until interrupted)
  std::string screenshot;         // PNG of the last frame
  bool hasSeed = false;
  uint64_t seed = 0;
  std::string scene = "Title";
  std::string checkBank;  // check this question bank and exit
  std::string report;     // write the record as a CSV file here and exit
  std::string bank;       // a class's own question bank; "" : questions.txt in the data folder, if any
  std::string language;   // "en" or "ja", stored as the settings screen stores it; "" : as stored

  // Played by the game itself (see StartOptions.cpp).
  bool autoplay = false;
  bool fromTitle = false;  // autoplay the way from the title through music select into a stage and back
  int music = -1;          // -1: the settings resource's piece
  int quizType = -1;       // -1: the default type
  float accuracy = 1.0f;   // fraction of target points answered right on the beat
};

// The result of reading the command line: run the game, or leave at once with `exitCode`
// (0 after --help or --version, 2 on a bad option) after printing `message` (stdout for 0,
// stderr otherwise).
struct ParseOutcome {
  bool run = true;
  int exitCode = 0;
  std::string message;
};

}  // namespace zolvani
