#include "LabelFit.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/KeyboardFocus.h"
#include "engine/Widgets.h"
#include "platform/FontLibrary.h"
#include "platform/HeadlessCanvas.h"
#include "platform/Renderer.h"
#include "platform/TextRenderer.h"

namespace zolvani::testing {

namespace {

// The narrowest gap between two labels' letters on one line, as a share of the smaller one's font
// size: about a space.
constexpr float WORD_SPACE = 0.3f;

// SDL_ttf for as long as a check runs, unless the caller has it open already.
class TtfSession {
 public:
  TtfSession() : owns(TTF_WasInit() == 0) {
    if (owns) TTF_Init();
  }
  ~TtfSession() {
    if (owns) TTF_Quit();
  }
  TtfSession(const TtfSession&) = delete;
  TtfSession& operator=(const TtfSession&) = delete;

 private:
  bool owns;
};

}  // namespace

std::vector<std::string> LabelFit::Misfits(GameHarness& game, const std::string& moment) const {
  TtfSession ttf;
  platform::HeadlessCanvas canvas;
  if (!canvas.Ok()) return {"no canvas to measure labels on: " + canvas.Error()};
  platform::FontLibrary fonts;
  platform::TextRenderer texts(canvas.Renderer(), fonts);
  std::vector<std::string> misfits;
  const std::string lead = moment.empty() ? "" : moment + ": ";
  // What the player sees undimmed: labels and widgets drawn over the topmost panel covering the
  // screen (all of them when none does), with where each label's letters are.
  struct Inked {
    const engine::Object* label;
    engine::Rect ink;
    float pixels;  // the size drawn, in design pixels
  };
  std::vector<Inked> inked;
  std::vector<const engine::Object*> widgets;
  // Labels of a size group are drawn at the smallest size any of them on show takes.
  std::map<std::string, int> groupPixels;
  game.Engine().VisitDrawable([&](engine::Object& o) {
    auto* t = o.GetComponent<engine::Text>();
    if (o.Destroyed() || !o.ActiveInHierarchy() || !t || t->sizeGroup.empty()) return;
    const engine::Rect r = o.ScreenRect();
    if (const auto p = texts.Render(*t, r.w * scale, r.h * scale, scale); p.texture) {
      auto [it, first] = groupPixels.try_emplace(t->sizeGroup, p.pixelSize);
      if (!first) it->second = std::min(it->second, p.pixelSize);
    }
  });
  game.Engine().VisitDrawable([&](engine::Object& o) {
    if (o.Destroyed() || !o.ActiveInHierarchy()) return;
    if (engine::KeyboardFocus::CoversScreen(o)) {
      inked.clear();
      widgets.clear();
      return;
    }
    // A button with nothing drawn (a tap area) is no widget to the eye.
    if ((o.GetComponent<engine::Button>() && o.GetComponent<engine::Image>()) ||
        o.GetComponent<engine::Slider>())
      widgets.push_back(&o);
    auto* t = o.GetComponent<engine::Text>();
    if (!t || t->text.empty()) return;
    if (o.LossyScale().x != 1 || o.LossyScale().y != 1) return;
    const engine::Rect r = o.ScreenRect();
    const auto group = groupPixels.find(t->sizeGroup);
    const auto p =
        texts.Render(*t, r.w * scale, r.h * scale, scale, group == groupPixels.end() ? 0 : group->second);
    auto fault = [&](const std::string& what) {
      std::ostringstream line;
      line << lead << o.Name() << " \"" << t->text << "\" " << what << " (box " << r.w << " x " << r.h
           << ", font " << t->fontSize << ")";
      misfits.push_back(line.str());
    };
    if (!p.texture) return fault("cannot be drawn");
    // In window pixels, as drawn at `scale`.
    const float outline =
        t->outline.a && t->outlineWidth > 0 ? std::max(1.0f, std::round(t->outlineWidth * scale)) : 0;
    const float boxW = std::round(r.w * scale), boxH = std::round(r.h * scale);  // as the layout rounds it
    if (p.x + outline < -1 || p.x + p.w - outline > boxW + 1) fault("is wider than its box");
    if (p.y + outline < -1 || p.y + p.h - outline > boxH + 1) fault("is taller than its box");
    if (p.pixelSize < readable * t->fontSize * scale)
      fault("shrinks to " + std::to_string(p.pixelSize) + " px to fit, too small to read");
    // The letters, without the image's clear edge and outline (y up, as the layout has it).
    const float edge = 1 + outline;
    const float x0 = r.Left() + (p.x + edge) / scale,
                x1 = r.Left() + (p.x + static_cast<float>(p.w) - edge) / scale;
    const float y1 = r.Top() - (p.y + edge) / scale,
                y0 = r.Top() - (p.y + static_cast<float>(p.h) - edge) / scale;
    // A page of a list beside the one shown is cut away by the list: nothing of it is seen.
    for (const engine::Object* up = o.Parent(); up; up = up->Parent())
      if (up->GetComponent<engine::ScrollSnap>()) {
        const engine::Rect list = up->ScreenRect();
        if (x1 <= list.Left() || x0 >= list.Right()) return;
      }
    inked.push_back(
        {&o, {(x0 + x1) / 2, (y0 + y1) / 2, x1 - x0, y1 - y0}, static_cast<float>(p.pixelSize) / scale});
  });
  // No label's letters run into another widget, or its focus ring, or another label's letters.
  auto within = [](const engine::Object* o, const engine::Object* ancestor) {
    for (; o; o = o->Parent())
      if (o == ancestor) return true;
    return false;
  };
  auto meet = [](const engine::Rect& a, const engine::Rect& b) {
    constexpr float SLACK = 1;
    return a.Left() < b.Right() - SLACK && b.Left() < a.Right() - SLACK && a.Bottom() < b.Top() - SLACK &&
           b.Bottom() < a.Top() - SLACK;
  };
  // Nor out of the rounded card it is drawn on: its letters keep `cardMargin` inside the card's
  // edges and round its corners.
  auto outOfCard = [&](const Inked& a) -> const engine::Object* {
    for (const engine::Object* up = a.label->Parent(); up; up = up->Parent()) {
      const auto* card = up->GetComponent<engine::Image>();
      if (!card || !card->picture.empty() || card->color.a == 0 || card->cornerRadius <= 0) continue;
      const engine::Rect c = up->ScreenRect();
      const float m = cardMargin, r = std::max(0.0f, card->cornerRadius - m);
      const float l = c.Left() + m, rt = c.Right() - m, b = c.Bottom() + m, t = c.Top() - m;
      for (float x : {a.ink.Left(), a.ink.Right()})
        for (float y : {a.ink.Bottom(), a.ink.Top()}) {
          if (x < l - 1 || x > rt + 1 || y < b - 1 || y > t + 1) return up;
          const float cx = std::clamp(x, l + r, rt - r), cy = std::clamp(y, b + r, t - r);
          if (std::hypot(x - cx, y - cy) > r + 1) return up;
        }
      return nullptr;
    }
    return nullptr;
  };
  for (size_t i = 0; i < inked.size(); ++i) {
    const Inked& a = inked[i];
    if (const engine::Object* card = outOfCard(a))
      misfits.push_back(lead + a.label->Name() + " runs into the edge or a corner of " + card->Name());
    for (const engine::Object* w : widgets) {
      if (within(a.label, w)) continue;
      engine::Rect area = w->ScreenRect();
      if (area.w <= 0 || area.h <= 0) continue;
      area.w += 2 * platform::Renderer::FOCUS_RING_REACH;
      area.h += 2 * platform::Renderer::FOCUS_RING_REACH;
      if (meet(a.ink, area))
        misfits.push_back(lead + a.label->Name() + " runs into " + w->Name() + " or its focus ring");
    }
    for (size_t k = i + 1; k < inked.size(); ++k)
      if (!within(a.label, inked[k].label) && !within(inked[k].label, a.label)) {
        const Inked& b = inked[k];
        if (meet(a.ink, b.ink)) {
          misfits.push_back(lead + a.label->Name() + " overlaps the letters of " + b.label->Name());
          continue;
        }
        // Side by side on a line, two labels nearer than a space read as one (Ca(NO₃)₂Calcium).
        const float shared = std::min(a.ink.Top(), b.ink.Top()) - std::max(a.ink.Bottom(), b.ink.Bottom());
        const float gap = std::max(a.ink.Left(), b.ink.Left()) - std::min(a.ink.Right(), b.ink.Right());
        if (shared > 0.5f * std::min(a.ink.h, b.ink.h) && gap < WORD_SPACE * std::min(a.pixels, b.pixels))
          misfits.push_back(lead + a.label->Name() + " comes so near the letters of " + b.label->Name() +
                            " that they read as one");
      }
  }
  return misfits;
}

bool LabelFit::ExpectSceneFits(const std::string& scene, const std::function<void(GameHarness&)>& prepare,
                               GameHarness::Options options) const {
  bool fits = true;
  for (const char* language : {"ja", "en"}) {
    options.language = language;
    GameHarness game(options);
    if (!game.LoadScene(scene)) {
      ADD_FAILURE() << scene << " does not load: " << game.Engine().LastError();
      return false;
    }
    if (prepare)
      prepare(game);
    else
      game.Step(2);
    for (const auto& misfit : Misfits(game, scene + " (" + language + ")")) {
      ADD_FAILURE() << misfit;
      fits = false;
    }
  }
  return fits;
}

}  // namespace zolvani::testing
