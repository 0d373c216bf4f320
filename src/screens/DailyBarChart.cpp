#include "screens/DailyBarChart.h"

#include <algorithm>

#include "core/PrefsKeys.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "screens/RecordManager.h"
#include "text/LocalizeManager.h"

namespace zolvani {

namespace {

// Room around the plot, design pixels: the scale's figures on the left, the dates below, and the
// card's round corners clear of both.
constexpr float LEFT = 58, RIGHT = 26, TOP = 22, BOTTOM = 40;
constexpr float DATE_HEIGHT = 28;
constexpr float BAR_SHARE = 0.68f;  // of a day's slot; the rest is the gap
constexpr engine::Color BAR{91, 156, 240, 255};
constexpr engine::Color BAR_TODAY{255, 146, 43, 255};
constexpr engine::Color HIGHLIGHT{46, 63, 115, 56};
constexpr engine::Color GRID{46, 63, 115, 70};
constexpr engine::Color INK{46, 63, 115, 255};

engine::Object& Make(const std::string& name, engine::Object& parent, engine::Anchor anchor,
                     engine::Vec2 size, engine::Vec2 pos) {
  engine::Object& o = engine::Engine::Get().CreateObject(name, &parent);
  o.MakeUi(engine::RectTransform{anchor, size});
  o.SetLocalPosition({pos.x, pos.y, 0});
  return o;
}

engine::Image& Fill(engine::Object& o, engine::Color color, float corner = 0) {
  auto& img = engine::Engine::Get().AddComponent<engine::Image>(o);
  img.color = color;
  img.cornerRadius = corner;
  img.raycastTarget = false;
  return img;
}

engine::Text& Label(engine::Object& o, const std::string& text, float size, engine::Align align) {
  auto& t = engine::Engine::Get().AddComponent<engine::Text>(o);
  t.text = text;
  t.fontSize = size;
  t.color = INK;
  t.align = align;
  t.wrap = false;
  t.shrinkToFit = true;
  return t;
}

// "MM/dd" of a "yyyyMMdd" date.
std::string ShortDate(const std::string& d) {
  return d.size() == 8 ? d.substr(4, 2) + "/" + d.substr(6, 2) : d;
}

}  // namespace

int DailyBarChart::ScaleTop(long long maxValue) {
  constexpr long long LIMIT = 2000000000LL;
  long long top = 10;
  while (top < maxValue && top < LIMIT) {
    long long power = 1;
    while (power * 10 <= top) power *= 10;
    const long long lead = top / power;  // 1, 2 or 5
    top = (lead == 1 ? 2 : lead == 2 ? 5 : 10) * power;
  }
  return static_cast<int>(std::min(top, LIMIT));
}

void DailyBarChart::Start() {
  sums.clear();
  for (int k = DAYS - 1; k >= 0; --k) {
    auto c = RecordManager::DayCounts(PrefsKeys::LocalDaysAgo(k));
    sums.push_back(static_cast<long long>(c[0]) + c[1] + c[2] + c[3]);
  }
  Build();
  if (auto* list = List()) Highlight(list->CurrentPanel());
}

engine::ScrollSnap* DailyBarChart::List() const {
  engine::Object* o = engine::Engine::Get().Find(*listName);
  return o ? o->GetComponentInChildren<engine::ScrollSnap>() : nullptr;
}

void DailyBarChart::Build() {
  engine::Object& self = GetObject();
  const engine::Vec2 size = self.LocalSize();
  const float plotW = std::max(1.0f, size.x - LEFT - RIGHT), plotH = std::max(1.0f, size.y - TOP - BOTTOM);
  const engine::Vec2 plotPos{(LEFT - RIGHT) * 0.5f, (BOTTOM - TOP) * 0.5f};
  engine::Object& plot = Make("DailyChartPlot", self, engine::Anchor::CENTER, {plotW, plotH}, plotPos);

  long long most = 0;
  for (long long s : sums) most = std::max(most, s);
  scaleTop = ScaleTop(most);

  // Grid lines and the scale's figures at 0, half and the top.
  for (int i = 0; i <= 2; ++i) {
    const float y = plotH * static_cast<float>(i) / 2;
    Fill(Make("DailyChartGrid" + std::to_string(i), plot, engine::Anchor::BOTTOM,
              {plotW, i == 0 ? 3.0f : 1.5f}, {0, y}),
         GRID);
    const long long value = static_cast<long long>(scaleTop) * i / 2;
    Label(Make("DailyChartScale" + std::to_string(i), self, engine::Anchor::BOTTOM_LEFT, {LEFT - 8, 26},
               {(LEFT - 8) * 0.5f, BOTTOM + y}),
          std::to_string(value), 20, engine::Align::RIGHT);
  }

  slotWidth = plotW / DAYS;
  highlight = Make("DailyChartHighlight", plot, engine::Anchor::BOTTOM_LEFT, {slotWidth, plotH + 8},
                   {0, (plotH + 8) * 0.5f})
                  .GetHandle();
  Fill(*highlight, HIGHLIGHT, 6);
  highlight->SetActive(false);

  buttons.clear();
  fills.clear();
  for (int i = 0; i < DAYS; ++i) {
    const float x = slotWidth * (static_cast<float>(i) + 0.5f);
    engine::Object& slot = Make("DailyChartBar" + std::to_string(i), plot, engine::Anchor::BOTTOM_LEFT,
                                {slotWidth, plotH}, {x, plotH * 0.5f});
    auto& button = engine::Engine::Get().AddComponent<engine::Button>(slot);
    button.onClickListener = [this, i] {
      if (auto* list = List()) list->GoToPanel(i);
      Highlight(i);
    };
    float h = plotH * static_cast<float>(sums[i]) / static_cast<float>(scaleTop);
    if (sums[i] > 0) h = std::max(h, 3.0f);  // a day with answers never looks empty
    h = std::min(h, plotH);
    engine::Object& bar = Make("DailyChartBarFill" + std::to_string(i), slot, engine::Anchor::BOTTOM,
                               {slotWidth * BAR_SHARE, h}, {0, h * 0.5f});
    Fill(bar, i == DAYS - 1 ? BAR_TODAY : BAR, std::min(4.0f, slotWidth * BAR_SHARE * 0.4f));
    bar.SetActive(h > 0);
    buttons.push_back(slot.GetHandle());
    fills.push_back(bar.GetHandle());
  }

  // Dates under the first, the middle and today's bar; today's is its word.
  const int marks[] = {0, DAYS / 2, DAYS - 1};
  for (int i : marks) {
    const std::string date = PrefsKeys::DateText(PrefsKeys::LocalDaysAgo(DAYS - 1 - i));
    const bool today = i == DAYS - 1;
    const float w = 110;
    // The first date starts at the plot's left edge, today's word ends at its right edge.
    const float x = i == 0  ? LEFT + w * 0.5f
                    : today ? size.x - RIGHT - w * 0.5f
                            : LEFT + slotWidth * (static_cast<float>(i) + 0.5f);
    auto& t = Label(Make(today ? "DailyChartToday" : "DailyChartDate" + std::to_string(i), self,
                         engine::Anchor::BOTTOM_LEFT, {w, DATE_HEIGHT}, {x, BOTTOM * 0.5f}),
                    today ? LocalizeManager::GetText("todayLabel") : ShortDate(date), 20,
                    today ? engine::Align::RIGHT : (i == 0 ? engine::Align::LEFT : engine::Align::CENTER));
    if (today) {
      t.color = BAR_TODAY;
      t.bold = true;
    }
  }
}

void DailyBarChart::Update() {
  if (auto* list = List(); list && list->CurrentPanel() != highlighted) Highlight(list->CurrentPanel());
}

void DailyBarChart::Highlight(int index) {
  if (index < 0 || index >= DAYS || !highlight) return;
  highlighted = index;
  highlight->SetActive(true);
  engine::Vec3 p = highlight->LocalPosition();
  highlight->SetLocalPosition({slotWidth * (static_cast<float>(index) + 0.5f), p.y, p.z});
  // The chart is one stop for the keyboard (its object a focus group): Tab comes in on this day.
  engine::Engine::Get().ChooseInFocusGroup(BarButton(index));
}

engine::Object* DailyBarChart::BarButton(int index) const {
  return index >= 0 && index < static_cast<int>(buttons.size()) ? buttons[index].Get() : nullptr;
}

engine::Object* DailyBarChart::BarFill(int index) const {
  return index >= 0 && index < static_cast<int>(fills.size()) ? fills[index].Get() : nullptr;
}

}  // namespace zolvani
