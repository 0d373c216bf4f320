#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class Align { LEFT, CENTER, RIGHT };
enum class VAlign { TOP, MIDDLE, BOTTOM };

class Text : public Component {
 public:
  const char* TypeName() const override { return "Text"; }
  std::string text;
  float fontSize = 32;
  Color color{0, 0, 0, 255};
  Align align = Align::CENTER;
  VAlign valign = VAlign::MIDDLE;
  bool wrap = true;          // wrap at the rect's width
  bool balance = true;       // wrapped lines even out (answers); false: each as full as it goes (prose)
  bool shrinkToFit = false;  // shrink the font until the text fits the rect
  // Labels of one group on show are drawn at one size, the smallest any of them shrinks to: the rows
  // of a list then read alike. "" : the label shrinks on its own.
  std::string sizeGroup;
  bool bold = false;
  std::string font;           // "" is the game's proportional face; "mono" the monospaced one
  Color outline{0, 0, 0, 0};  // alpha 0: no outline
  float outlineWidth = 0;
  // The catalogue entry stem that fills this label ("retryText"); Engine::RefreshTexts fills it again
  // after a language change. "" when code or the scene file sets the text.
  std::string entry;
};

}  // namespace engine
