#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/LineBreaker.h"

namespace platform {

// Breaks a label's text into lines that fit a width, at the places LineBreaker::Current() allows.
// Line feeds always break. Words stay whole (a line ends between phrases where that costs no extra
// line, else between words); only a word wider than the line, or one whose break would leave a line
// of a glyph or two, is cut inside. The lines come out balanced (unless `balanced` is false: prose
// on a card, each line as full as it goes), and a last line of a glyph or two takes some from the
// line before. U+200B is a break opportunity and is dropped from the output, so
// it draws as nothing.
class TextLayout {
 public:
  // Width in pixels of a piece of text, as the font draws it.
  using Measure = std::function<int(const std::string&)>;

  struct Result {
    std::vector<std::string> lines;
    bool cutsWord = false;  // some line ends inside a word
  };
  static Result Wrap(const std::string& text, int maxWidth, bool wrap, const Measure& measure,
                     bool balanced = true);
  static std::vector<std::string> Lines(const std::string& text, int maxWidth, bool wrap,
                                        const Measure& measure, bool balanced = true);
  // The text without the characters that draw as nothing (U+200B, carriage returns).
  static std::string StripInvisible(const std::string& text);
};

}  // namespace platform
