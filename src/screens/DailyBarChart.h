#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Properties.h"

namespace engine {
class ScrollSnap;
}

namespace zolvani {

// A bar chart of the correct answers of each of the last 31 days (sum of the four types), oldest
// on the left, today marked. Drawn inside its object's rectangle from plain rectangles and labels;
// the bar of the page the daily list shows is highlighted, and tapping a bar turns the list there.
// Marked as a focus group in its scene, the chart is one keyboard stop standing on that bar; ← and →
// go from day to day.
class DailyBarChart : public engine::Component {
 public:
  static constexpr int DAYS = 31;
  const char* TypeName() const override { return "DailyBarChart"; }
  void Start() override;
  void Update() override;

  // The object whose list (on it or below it) holds one page a day.
  engine::Property<std::string> listName{this, "list", "Scroll-Snap"};

  // The highest figure on the scale for a largest day of `maxValue`: 1, 2 or 5 times a power of ten
  // at or above it (at least 10, so that a quiet month still reads as a chart and half the top is a
  // whole number).
  static int ScaleTop(long long maxValue);

  const std::vector<long long>& Sums() const { return sums; }
  int Highlighted() const { return highlighted; }
  int ScaleTopValue() const { return scaleTop; }
  // The bar of day `index` (0: 30 days ago ... 30: today): the tap target, and the filled rectangle.
  engine::Object* BarButton(int index) const;
  engine::Object* BarFill(int index) const;

 private:
  void Build();
  void Highlight(int index);
  engine::ScrollSnap* List() const;

  std::vector<long long> sums;
  std::vector<engine::Handle> buttons, fills;
  engine::Handle highlight;
  int highlighted = -1;
  int scaleTop = 0;
  float slotWidth = 0;
};

}  // namespace zolvani
