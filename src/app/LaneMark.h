#pragma once

namespace engine {
class Engine;
}

namespace zolvani {

// The ice cream a lane measurement reads back from a drawn frame of the stage in play: the one
// nearest to the just point still coming, with no other one close behind it, well inside the
// window. Where the engine placed it, in the window's pixels of `width` x `height`, and the lane
// time that place stands for. The desktop's lane test (bench/lane) and the browser's (bench/web,
// through the page's `zolvani_lane_mark`) both read it.
struct LaneMark {
  bool playing = false;        // the stage is in play
  bool found = false;          // and an ice cream fit to measure is on the lane
  double laneTime = 0;         // seconds of the piece, as the engine placed the ice cream
  float right = 0;             // its right edge, window pixels
  float left = 0;              // its left edge
  int row = 0;                 // a row through the upper part of its scoop: pink on the lane's blue
  int from = 0;                // a column of plain lane right of it, where a search for its edge starts
  double pixelsPerSecond = 0;  // window pixels per second of lane time, from the just point to it
};

LaneMark FindLaneMark(engine::Engine& e, int width, int height);

// The column where the ice cream's drawn right edge lies in `row` (`width` pixels, 0xAARRGGBB),
// searched leftwards from the mark's plain lane; -1 when nothing there differs from the lane.
int DrawnRightEdge(const LaneMark& mark, const unsigned* row, int width);

}  // namespace zolvani
