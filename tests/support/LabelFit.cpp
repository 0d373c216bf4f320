#include "LabelFit.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <sstream>

#include "engine/Widgets.h"
#include "platform/FontLibrary.h"
#include "platform/HeadlessCanvas.h"
#include "platform/TextRenderer.h"

namespace zolvani::testing {

namespace {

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
  game.Engine().VisitDrawable([&](engine::Object& o) {
    auto* t = o.GetComponent<engine::Text>();
    if (!t || t->text.empty() || o.Destroyed() || !o.ActiveInHierarchy()) return;
    if (o.LossyScale().x != 1 || o.LossyScale().y != 1) return;
    const engine::Rect r = o.ScreenRect();
    const auto p = texts.Render(*t, r.w, r.h, 1);
    auto fault = [&](const std::string& what) {
      std::ostringstream line;
      line << lead << o.Name() << " \"" << t->text << "\" " << what << " (box " << r.w << " x " << r.h
           << ", font " << t->fontSize << ")";
      misfits.push_back(line.str());
    };
    if (!p.texture) return fault("cannot be drawn");
    const float outline = t->outline.a ? t->outlineWidth : 0;
    if (p.x + outline < -1 || p.x + p.w - outline > r.w + 1) fault("is wider than its box");
    if (p.y + outline < -1 || p.y + p.h - outline > r.h + 1) fault("is taller than its box");
    if (p.pixelSize < readable * t->fontSize)
      fault("shrinks to " + std::to_string(p.pixelSize) + " px to fit, too small to read");
  });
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
