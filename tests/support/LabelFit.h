#pragma once
#include <functional>
#include <string>
#include <vector>

#include "GameHarness.h"

namespace zolvani::testing {

// Whether the labels a player sees fit the boxes the layout gives them. A label fits when, drawn
// at design size, its text stays inside its box (its outline may touch the edge) and, if it shrinks
// to fit, it stays readable: no smaller than `readable` of its font size; and its letters keep off
// every other button and slider (and the focus ring it may get) and the letters of every other label
// drawn with it (over the topmost panel covering the screen, if one is shown), and stay inside the
// rounded card (a plain image with round corners) they are drawn on. Labels that are empty,
// hidden or scaled (a popup in motion) are left out.
struct LabelFit {
  float readable = 0.6f;
  // Design pixels a label's letters keep inside the rounded card they are on, corners included.
  float cardMargin = 4;
  // Window pixels to a design pixel: the labels are drawn as a window of 720 x 1280 times this
  // shows them (a font's glyphs do not scale in step, so a label that fits at one size may not at another).
  float scale = 1;

  // One line per label on show that does not fit, naming it, its text and what is wrong; empty when
  // every one fits. `moment` opens each line ("result: ..."), to tell the shots of one test apart.
  std::vector<std::string> Misfits(GameHarness& game, const std::string& moment = "") const;

  // Loads `scene` once in Japanese and once in English (a fresh game for each, its device reporting
  // that language), runs `prepare` (default: two frames) and expects every label to fit. Returns
  // false, with the failures reported, when one does not or the scene does not load.
  bool ExpectSceneFits(const std::string& scene, const std::function<void(GameHarness&)>& prepare = {},
                       GameHarness::Options options = {}) const;
};

}  // namespace zolvani::testing
