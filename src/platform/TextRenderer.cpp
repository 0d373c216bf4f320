#include "platform/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/FontLibrary.h"
#include "platform/TextLayout.h"

namespace platform {

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr MakeSurface(int w, int h) {
  return SurfacePtr(
      SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_ARGB8888),
      SDL_FreeSurface);
}

// Straight-alpha "over" of src onto dst at (x, y). SDL's own blit darkens anti-aliased edges on a
// transparent target, which shows as a dark fringe around light text.
void BlendOver(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
  SurfacePtr converted(nullptr, SDL_FreeSurface);
  if (src->format->format != SDL_PIXELFORMAT_ARGB8888) {
    converted.reset(SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!converted) return;
    src = converted.get();
  }
  SDL_LockSurface(src);
  SDL_LockSurface(dst);
  for (int sy = 0; sy < src->h; ++sy) {
    int dy = y + sy;
    if (dy < 0 || dy >= dst->h) continue;
    auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + sy * src->pitch);
    auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + dy * dst->pitch);
    for (int sx = 0; sx < src->w; ++sx) {
      int dx = x + sx;
      if (dx < 0 || dx >= dst->w) continue;
      Uint32 sp = s[sx];
      float sa = static_cast<float>(sp >> 24) / 255.0f;
      if (sa <= 0) continue;
      Uint32 dp = d[dx];
      float da = static_cast<float>(dp >> 24) / 255.0f;
      float oa = sa + da * (1 - sa);
      auto channel = [&](int shift) {
        float sc = static_cast<float>((sp >> shift) & 0xFF), dc = static_cast<float>((dp >> shift) & 0xFF);
        return static_cast<Uint32>(std::lround((sc * sa + dc * da * (1 - sa)) / oa)) << shift;
      };
      d[dx] = (static_cast<Uint32>(std::lround(oa * 255)) << 24) | channel(16) | channel(8) | channel(0);
    }
  }
  SDL_UnlockSurface(dst);
  SDL_UnlockSurface(src);
}

struct Layout {
  std::vector<std::string> lines;
  int maxWidth = 0;
  int lineSkip = 0;
};

Layout LayOut(TTF_Font* font, const engine::Text& t, int boxW) {
  Layout l;
  auto measure = [font](const std::string& s) {
    int w = 0, h = 0;
    if (!s.empty()) TTF_SizeUTF8(font, s.c_str(), &w, &h);
    return w;
  };
  l.lines = TextLayout::Lines(t.text, boxW, t.wrap, measure);
  for (auto& line : l.lines) l.maxWidth = std::max(l.maxWidth, measure(line));
  l.lineSkip = TTF_FontLineSkip(font);
  return l;
}

std::string Key(const engine::Text& t, int boxW, int boxH, int px, int outline) {
  auto hex = [](engine::Color c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
    return std::string(buf);
  };
  engine::Color fill = t.color;
  fill.a = 255;  // the label's alpha is applied when drawing, so a fade does not re-render
  return t.text + '\x1f' + t.font + '\x1f' + std::to_string(px) + '/' + std::to_string(boxW) + 'x' +
         std::to_string(boxH) + '/' + hex(fill) + '/' + (outline > 0 ? hex(t.outline) : "") + '/' +
         std::to_string(outline) + '/' + std::to_string(static_cast<int>(t.align)) +
         std::to_string(static_cast<int>(t.valign)) + (t.wrap ? "w" : "") + (t.shrinkToFit ? "s" : "") +
         (t.bold ? "b" : "");
}

}  // namespace

void TextRenderer::Entry::Free::operator()(SDL_Texture* t) const {
  if (t) SDL_DestroyTexture(t);
}

TextRenderer::TextRenderer(SDL_Renderer* r, FontLibrary& f) : renderer(r), fonts(f) {}
TextRenderer::~TextRenderer() = default;

TextRenderer::Placed TextRenderer::Render(const engine::Text& t, float boxWf, float boxHf, float scale) {
  Placed none;
  if (t.text.empty() || TextLayout::StripInvisible(t.text).empty()) return none;
  int boxW = std::max(1, static_cast<int>(std::lround(boxWf)));
  int boxH = std::max(1, static_cast<int>(std::lround(boxHf)));
  int px = std::max(1, static_cast<int>(std::lround(t.fontSize * scale)));
  int outline = t.outline.a > 0 && t.outlineWidth > 0
                    ? std::max(1, static_cast<int>(std::lround(t.outlineWidth * scale)))
                    : 0;
  std::string key = Key(t, boxW, boxH, px, outline);
  auto it = cache.find(key);
  if (it != cache.end()) {
    it->second.lastUsed = frame;
    return it->second.placed;
  }

  TTF_Font* font = fonts.Get(t.font, px, t.bold);
  if (!font) return none;
  Layout layout = LayOut(font, t, boxW);
  if (t.shrinkToFit) {
    auto fits = [&](const Layout& l) {
      return l.maxWidth <= boxW && static_cast<int>(l.lines.size()) * l.lineSkip <= boxH;
    };
    if (!fits(layout)) {
      // A long speech costs a few milliseconds per layout, so guess the size from the area the text
      // takes at full size, then step from the guess to the largest size that fits.
      auto widthOf = [](TTF_Font* f, const std::string& line) {
        int w = 0, h = 0;
        if (!line.empty()) TTF_SizeUTF8(f, line.c_str(), &w, &h);
        return w;
      };
      double area = 0;
      for (auto& line : layout.lines) area += static_cast<double>(widthOf(font, line)) * layout.lineSkip;
      double guess = px * std::sqrt(0.85 * boxW * boxH / std::max(area, 1.0));
      double hardLines = 1 + static_cast<double>(std::count(t.text.begin(), t.text.end(), '\n'));
      guess = std::min(guess, static_cast<double>(px) * boxH / (hardLines * layout.lineSkip));
      if (!t.wrap) guess = std::min(guess, static_cast<double>(px) * boxW / std::max(layout.maxWidth, 1));
      int minimum = std::max(1, static_cast<int>(std::lround(4 * scale)));
      int size = std::clamp(static_cast<int>(guess), minimum, px - 1);
      auto fitsAt = [&](int candidate, Layout& out) {
        TTF_Font* f = fonts.Get(t.font, candidate, t.bold);
        if (!f) return false;
        out = LayOut(f, t, boxW);
        return fits(out);
      };
      Layout trial;
      if (fitsAt(size, trial)) {
        layout = trial;
        const int limit = std::min(px - 1, size + 6);
        for (int up = size + 1; up <= limit && fitsAt(up, trial); ++up) {
          size = up;
          layout = trial;
        }
      } else {
        while (size > minimum) {
          size = std::max(minimum, size - std::max(1, size / 16));
          if (fitsAt(size, trial)) break;
        }
        layout = trial;
      }
      px = size;
      font = fonts.Get(t.font, px, t.bold);
      if (!font) return none;
    }
  }

  int contentW = std::max(boxW, layout.maxWidth);
  // A line can reach below the font's own descent (VL PGothic's "g" does), so the picture is as tall as
  // the lowest line really is, and the last line keeps its tails.
  int contentH = static_cast<int>(layout.lines.size()) * layout.lineSkip;
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    int w = 0, h = 0;
    if (!layout.lines[i].empty() && TTF_SizeUTF8(font, layout.lines[i].c_str(), &w, &h) == 0)
      contentH = std::max(contentH, static_cast<int>(i) * layout.lineSkip + h);
  }
  auto surface = MakeSurface(contentW + 2 * outline, contentH + 2 * outline);
  if (!surface) return none;
  SDL_FillRect(surface.get(), nullptr, 0);
  SDL_Color fill{t.color.r, t.color.g, t.color.b, 255};
  SDL_Color edge{t.outline.r, t.outline.g, t.outline.b, t.outline.a};
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const std::string& line = layout.lines[i];
    if (line.empty()) continue;
    int w = 0, h = 0;
    TTF_SizeUTF8(font, line.c_str(), &w, &h);
    int x = t.align == engine::Align::LEFT    ? 0
            : t.align == engine::Align::RIGHT ? contentW - w
                                              : (contentW - w) / 2;
    int y = static_cast<int>(i) * layout.lineSkip;
    if (outline > 0) {
      if (TTF_Font* outlined = fonts.Get(t.font, px, t.bold, outline)) {
        SurfacePtr o(TTF_RenderUTF8_Blended(outlined, line.c_str(), edge), SDL_FreeSurface);
        if (o) BlendOver(o.get(), surface.get(), x, y);
      }
    }
    SurfacePtr g(TTF_RenderUTF8_Blended(font, line.c_str(), fill), SDL_FreeSurface);
    if (g) BlendOver(g.get(), surface.get(), x + outline, y + outline);
  }

  Entry entry;
  entry.texture.reset(SDL_CreateTextureFromSurface(renderer, surface.get()));
  if (!entry.texture) return none;
  SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
  Placed& p = entry.placed;
  p.texture = entry.texture.get();
  p.w = surface->w;
  p.h = surface->h;
  p.pixelSize = px;
  p.lineCount = static_cast<int>(layout.lines.size());
  // Lines wider than the box (no wrap, no shrink) spread from the aligned edge.
  float left = t.align == engine::Align::LEFT    ? 0.0f
               : t.align == engine::Align::RIGHT ? static_cast<float>(boxW - contentW)
                                                 : static_cast<float>(boxW - contentW) * 0.5f;
  float top = t.valign == engine::VAlign::TOP      ? 0.0f
              : t.valign == engine::VAlign::BOTTOM ? static_cast<float>(boxH - contentH)
                                                   : static_cast<float>(boxH - contentH) * 0.5f;
  p.x = left - static_cast<float>(outline);
  p.y = top - static_cast<float>(outline);
  entry.lastUsed = frame;
  Placed result = p;
  cache.emplace(std::move(key), std::move(entry));
  return result;
}

void TextRenderer::EndFrame() {
  ++frame;
  // Keep what was drawn in the last few seconds; a label whose text changes every frame (a
  // counter) would otherwise pile up textures.
  for (auto it = cache.begin(); it != cache.end();)
    it = frame - it->second.lastUsed > 180 ? cache.erase(it) : std::next(it);
}

}  // namespace platform
