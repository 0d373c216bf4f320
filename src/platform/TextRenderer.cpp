#include "platform/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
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
    auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                              std::ptrdiff_t{sy} * src->pitch);
    auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + std::ptrdiff_t{dy} * dst->pitch);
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
  std::vector<int> widths;
  int maxWidth = 0;
  int lineSkip = 0;
  // From the top of the first line to the bottom of the lowest glyph: descenders reach below the
  // font's line height, so the last line's own height counts, not the line spacing.
  int inkHeight = 0;
  bool cutsWord = false;  // some line ends inside a word
};

constexpr double LINE_GAP = 0.2;

Layout LayOut(TTF_Font* font, const std::string& text, int boxW, bool wrap, bool balanced) {
  Layout l;
  auto measure = [font](const std::string& s) {
    int w = 0, h = 0;
    if (!s.empty()) TTF_SizeUTF8(font, s.c_str(), &w, &h);
    return w;
  };
  TextLayout::Result wrapped = TextLayout::Wrap(text, boxW, wrap, measure, balanced);
  l.lines = std::move(wrapped.lines);
  l.cutsWord = wrapped.cutsWord;
  const int fontHeight = TTF_FontHeight(font);
  // The face's own spacing sets kana and kanji nearly touching from line to line: lines of a
  // paragraph get a fifth of the size more between them.
  l.lineSkip = TTF_FontLineSkip(font) + static_cast<int>(std::lround(LINE_GAP * fontHeight));
  for (size_t i = 0; i < l.lines.size(); ++i) {
    int w = 0, h = fontHeight;
    if (!l.lines[i].empty()) TTF_SizeUTF8(font, l.lines[i].c_str(), &w, &h);
    l.widths.push_back(w);
    l.maxWidth = std::max(l.maxWidth, w);
    l.inkHeight = std::max(l.inkHeight, static_cast<int>(i) * l.lineSkip + std::max(h, fontHeight));
  }
  return l;
}

bool Fits(const Layout& l, int boxW, int boxH) {
  return l.maxWidth <= boxW && l.inkHeight <= boxH;
}

// A short label (an answer) reads best on one line rather than broken in two, but only while that
// keeps it about as large as the wrapped lines would be: a sentence squeezed onto one line at a
// fraction of its size reads worse than two lines.
constexpr double ONE_LINE_KEEPS = 0.9;
// A wrap that leaves a glyph or two alone, or cuts a word, is worth more size to avoid.
constexpr double ONE_LINE_FLOOR = 0.7;
constexpr size_t LONELY_GLYPHS = 2;

size_t GlyphCount(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80 && c != ' ') ++n;
  return n;
}

// A label without spaces or punctuation is one term (an answer such as 水酸化カルシウム, a name):
// a reader takes it in as one word, so any break cuts it.
bool IsOneTerm(const std::string& text) {
  for (const CodePoint& cp : DecodeUtf8(text)) {
    const char32_t code = cp.code;
    bool punctuation =
        (code < 0x80 && (std::isspace(static_cast<int>(code)) || std::ispunct(static_cast<int>(code)))) ||
        (code >= 0x2010 && code <= 0x206F) || (code >= 0x3000 && code <= 0x303F) ||
        (code >= 0xFF01 && code <= 0xFF0F) || (code >= 0xFF1A && code <= 0xFF20) ||
        (code >= 0xFF5B && code <= 0xFF65);
    if (punctuation) return false;
  }
  return true;
}

// Lines that read badly: one left with a glyph or two, or a break inside a word.
bool PoorWrap(const Layout& l, const std::string& text) {
  if (l.lines.size() > 1 && IsOneTerm(text)) return true;
  for (const std::string& line : l.lines)
    if (GlyphCount(line) <= LONELY_GLYPHS) return true;
  return l.cutsWord;
}

// A label that may shrink shrinks rather than cut a word, down to this fraction of its size; below
// it a cut reads better than tiny glyphs.
constexpr double KEEP_WORDS_DOWN_TO = 0.5;

// A clear pixel round every text image, so that linear filtering never smears a cut edge.
constexpr int PAD = 1;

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
         std::to_string(static_cast<int>(t.valign)) + (t.wrap ? "w" : "") + (t.balance ? "" : "g") +
         (t.shrinkToFit ? "s" : "") + (t.bold ? "b" : "");
}

}  // namespace

void TextRenderer::Entry::Free::operator()(SDL_Texture* t) const {
  if (t) SDL_DestroyTexture(t);
}

TextRenderer::TextRenderer(SDL_Renderer* r, FontLibrary& f, size_t budgetBytes)
    : renderer(r), fonts(f), budget(budgetBytes) {}
TextRenderer::~TextRenderer() = default;

TextRenderer::Placed TextRenderer::Render(const engine::Text& t, float boxWf, float boxHf, float scale,
                                          int maxPixels) {
  Placed none;
  if (t.text.empty() || TextLayout::StripInvisible(t.text).empty()) return none;
  int boxW = std::max(1, static_cast<int>(std::lround(boxWf)));
  int boxH = std::max(1, static_cast<int>(std::lround(boxHf)));
  int px = std::max(1, static_cast<int>(std::lround(t.fontSize * scale)));
  if (maxPixels > 0) px = std::min(px, maxPixels);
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
  Layout layout = LayOut(font, t.text, boxW, t.wrap, t.balance);
  auto fitsAt = [&](int candidate, bool wrap, Layout& out) {
    TTF_Font* f = fonts.Get(t.font, candidate, t.bold);
    if (!f) return false;
    out = LayOut(f, t.text, boxW, wrap, t.balance);
    return Fits(out, boxW, boxH) && !(out.cutsWord && candidate >= KEEP_WORDS_DOWN_TO * px);
  };
  int size = px;
  Layout trial;
  if (t.shrinkToFit && (!Fits(layout, boxW, boxH) || layout.cutsWord)) {
    const int minimum = std::max(1, static_cast<int>(std::lround(4 * scale)));
    // A long speech costs a few milliseconds per layout, so guess the size from the area the text
    // takes at full size, then step from the guess to the largest size that fits.
    double area = 0;
    for (int w : layout.widths) area += static_cast<double>(w) * layout.lineSkip;
    double guess = px * std::sqrt(0.85 * boxW * boxH / std::max(area, 1.0));
    double hardLines = 1 + static_cast<double>(std::count(t.text.begin(), t.text.end(), '\n'));
    guess = std::min(guess, static_cast<double>(px) * boxH / (hardLines * layout.lineSkip + 2));
    if (!t.wrap) guess = std::min(guess, static_cast<double>(px) * boxW / std::max(layout.maxWidth, 1));
    size = std::clamp(static_cast<int>(guess), minimum, px - 1);
    if (fitsAt(size, t.wrap, trial)) {
      layout = trial;
      const int limit = std::min(px - 1, size + 6);
      for (int up = size + 1; up <= limit && fitsAt(up, t.wrap, trial); ++up) {
        size = up;
        layout = trial;
      }
    } else {
      while (size > minimum) {
        size = std::max(minimum, size - std::max(1, size / 16));
        if (fitsAt(size, t.wrap, trial)) break;
      }
      layout = trial;
    }
  }
  if (t.shrinkToFit && t.wrap && layout.lines.size() > 1 && t.text.find('\n') == std::string::npos) {
    // One line instead, if it stays nearly as large as the wrapped lines (or they wrap badly).
    const double floor = (PoorWrap(layout, t.text) ? ONE_LINE_FLOOR : ONE_LINE_KEEPS) * size;
    Layout single = LayOut(font, t.text, boxW, false, t.balance);
    double guess = std::min(static_cast<double>(px) * boxW / std::max(single.maxWidth, 1),
                            static_cast<double>(px) * boxH / std::max(single.inkHeight, 1));
    int candidate = std::min(px, static_cast<int>(guess));
    for (int tries = 0; tries < 4 && candidate >= floor; ++tries, --candidate)
      if (fitsAt(candidate, false, trial)) {
        size = candidate;
        layout = trial;
        break;
      }
  }
  if (size != px) {
    px = size;
    font = fonts.Get(t.font, px, t.bold);
    if (!font) return none;
  }

  // Each line's glyphs (and outline) first, so that the image is made as large as they really are.
  SDL_Color fill{t.color.r, t.color.g, t.color.b, 255};
  SDL_Color edge{t.outline.r, t.outline.g, t.outline.b, t.outline.a};
  TTF_Font* outlined = outline > 0 ? fonts.Get(t.font, px, t.bold, outline) : nullptr;
  struct Line {
    SurfacePtr glyphs{nullptr, SDL_FreeSurface}, edge{nullptr, SDL_FreeSurface};
  };
  std::vector<Line> rendered(layout.lines.size());
  // As wide as the widest line, not the box: the transparent rest would cost blending every frame.
  int contentW = layout.maxWidth;
  int inkW = layout.maxWidth, inkH = layout.inkHeight;
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const std::string& line = layout.lines[i];
    if (line.empty()) continue;
    rendered[i].glyphs.reset(TTF_RenderUTF8_Blended(font, line.c_str(), fill));
    if (outlined) rendered[i].edge.reset(TTF_RenderUTF8_Blended(outlined, line.c_str(), edge));
    if (SDL_Surface* g = rendered[i].glyphs.get()) {
      inkW = std::max(inkW, g->w);
      inkH = std::max(inkH, static_cast<int>(i) * layout.lineSkip + g->h);
    }
    if (SDL_Surface* e = rendered[i].edge.get()) {
      inkW = std::max(inkW, e->w - 2 * outline);
      inkH = std::max(inkH, static_cast<int>(i) * layout.lineSkip + e->h - 2 * outline);
    }
  }
  contentW = std::max(contentW, inkW);
  auto surface = MakeSurface(contentW + 2 * outline + 2 * PAD, inkH + 2 * outline + 2 * PAD);
  if (!surface) return none;
  SDL_FillRect(surface.get(), nullptr, 0);
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    int w = layout.widths[i];
    int x = t.align == engine::Align::LEFT    ? 0
            : t.align == engine::Align::RIGHT ? contentW - w
                                              : (contentW - w) / 2;
    int y = static_cast<int>(i) * layout.lineSkip;
    if (rendered[i].edge) BlendOver(rendered[i].edge.get(), surface.get(), x + PAD, y + PAD);
    if (rendered[i].glyphs)
      BlendOver(rendered[i].glyphs.get(), surface.get(), x + outline + PAD, y + outline + PAD);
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
              : t.valign == engine::VAlign::BOTTOM ? static_cast<float>(boxH - inkH)
                                                   : static_cast<float>(boxH - inkH) * 0.5f;
  p.x = left - static_cast<float>(outline + PAD);
  p.y = top - static_cast<float>(outline + PAD);
  entry.lastUsed = frame;
  entry.bytes = static_cast<size_t>(p.w) * static_cast<size_t>(p.h) * 4;
  bytes += entry.bytes;
  Placed result = p;
  cache.emplace(std::move(key), std::move(entry));
  return result;
}

float TextRenderer::Level(float own) {
  if (!(own > 0)) return 1;
  if (std::fabs(own - 1) < 1e-3f) return 1;
  float steps = std::ceil(std::log2(own) * 2 - 1e-3f);
  return std::clamp(std::exp2(steps / 2), 1.0f / 8, 16.0f);
}

void TextRenderer::EndFrame(bool newScreen) {
  // Texts no screen has shown for a while go, whatever the budget (a label that changed, a screen
  // left); on a new screen's first frame, whatever that frame did not draw.
  const long keep = newScreen ? 0 : UNSEEN_FRAMES;
  for (auto it = cache.begin(); it != cache.end();)
    if (it->second.lastUsed + keep < frame) {
      bytes -= it->second.bytes;
      it = cache.erase(it);
    } else {
      ++it;
    }
  if (bytes > budget) {
    // Oldest first, down to the budget; what this frame drew stays.
    std::vector<std::pair<long, const std::string*>> byAge;
    byAge.reserve(cache.size());
    for (auto& [key, e] : cache)
      if (e.lastUsed < frame) byAge.emplace_back(e.lastUsed, &key);
    std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [age, key] : byAge) {
      if (bytes <= budget) break;
      auto it = cache.find(*key);
      bytes -= it->second.bytes;
      cache.erase(it);
    }
  }
  fonts.EndFrame();
  ++frame;
}

}  // namespace platform
