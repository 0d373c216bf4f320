#include "platform/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/Widgets.h"

namespace platform {

namespace {

constexpr float PRESSED_SCALE = 0.94f;
constexpr float PRESSED_SHADE = 0.8f;
constexpr engine::Color FOCUS_RING{255, 212, 59, 255};
constexpr engine::Color SLIDER_TRACK{214, 224, 240, 255};
constexpr engine::Color SLIDER_FILL{91, 156, 240, 255};
constexpr engine::Color SLIDER_KNOB{255, 255, 255, 255};
constexpr engine::Color SLIDER_KNOB_EDGE{46, 63, 115, 255};
constexpr float PI = 3.14159265358979f;
// Design pixels between a button's edge and the text on it.
constexpr float BUTTON_MARGIN = 14;
// More changed parts than this in a frame are drawn as one; at most MAX_RECTS go to a present.
constexpr size_t MAX_DIRTY = 64;
constexpr size_t MAX_RECTS = 8;

Uint8 Shade(Uint8 c, float k) {
  return static_cast<Uint8>(std::clamp(std::lround(static_cast<float>(c) * k), 0L, 255L));
}

// Whole window pixels: the CPU renderer cuts a fractional rectangle short while a GPU blends it over
// two pixels, so both draw alike only on whole pixels (and text stays sharp on either).
SDL_FRect Snap(const Viewport::Box& b) {
  float x0 = std::round(b.x), y0 = std::round(b.y);
  return {x0, y0, std::round(b.x + b.w) - x0, std::round(b.y + b.h) - y0};
}

// A texture made for the box drawn pixel for pixel, so that no renderer stretches it.
SDL_FRect Snap(const Viewport::Box& b, SDL_Texture* t) {
  int tw = 0, th = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
  SDL_FRect r = Snap(b);
  if (std::fabs(static_cast<float>(tw) - b.w) < 1.0f && std::fabs(static_cast<float>(th) - b.h) < 1.0f) {
    r.w = static_cast<float>(tw);
    r.h = static_cast<float>(th);
  }
  return r;
}

Uint32 Rgb(engine::Color c, float shade) {
  return (static_cast<Uint32>(Shade(c.r, shade)) << 16) | (static_cast<Uint32>(Shade(c.g, shade)) << 8) |
         Shade(c.b, shade);
}

SDL_FPoint Corner(const Viewport::Box& b, float u, float v) {
  return {b.x + u * b.w, b.y + v * b.h};
}

// Point on the box's border at `angle` (0 at the top, clockwise) from the centre, in unit coordinates
// (u right, v down).
SDL_FPoint BorderPoint(float angle) {
  float dx = std::sin(angle), dy = -std::cos(angle);
  float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
  return {0.5f + dx * k, 0.5f + dy * k};
}

}  // namespace

Renderer::Renderer(SDL_Renderer* r, const engine::Resources& resources, Log l)
    : renderer(r), log(std::move(l)), texts(r, fonts), pictures(r, resources, log) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() = default;

bool Renderer::Resting(const void* what, float sx, float sy) {
  scalesNow[what] = {sx, sy};
  auto it = scalesBefore.find(what);
  return it != scalesBefore.end() && it->second.first == sx && it->second.second == sy;
}

bool Renderer::Approaching(const void* what, const Viewport::Box& box, bool near) {
  if (!near) return false;
  placesNow[what] = box;
  auto it = placesBefore.find(what);
  return it != placesBefore.end() &&
         (it->second.x != box.x || it->second.y != box.y || it->second.w != box.w || it->second.h != box.h);
}

void Renderer::Draw(engine::Engine& engine, const Viewport& viewport) {
  view = viewport;
  std::swap(placesBefore, placesNow);
  placesNow.clear();
  const bool newScreen = engine.ActiveSceneName() != sceneDrawn || &engine.ActiveScene() != sceneDrawnAt;
  sceneDrawn = engine.ActiveSceneName();
  sceneDrawnAt = &engine.ActiveScene();
  newScreenDrawn = newScreen;
  if (newScreen) pictures.NewScreen();
  std::swap(scalesBefore, scalesNow);
  scalesNow.clear();
  current.clear();
  SDL_GetRendererOutputSize(renderer, &current.width, &current.height);
  clip = {0, 0, current.width, current.height};
  State root;
  root.clipped = true;
  root.cx = view.X();
  root.cy = view.Y();
  root.cw = view.Width();
  root.ch = view.Height();
  groupPixels.clear();
  for (auto& o : engine.ActiveScene().Roots()) SizeGroups(*o, nullptr);
  for (auto& o : engine.PersistentObjects().Roots()) SizeGroups(*o, nullptr);
  if (newScreen && pictures.OffFrame()) {
    // A first pass asks for every picture in sight, so that they are made side by side while the
    // screen before stays on show; the frame is then drawn with them.
    pictures.Prefetch(true);
    for (auto& o : engine.ActiveScene().Roots()) DrawObject(*o, root);
    for (auto& o : engine.PersistentObjects().Roots()) DrawObject(*o, root);
    pictures.Prefetch(false);
    current.clear();
    clip = {0, 0, current.width, current.height};
  }
  for (auto& o : engine.ActiveScene().Roots()) DrawObject(*o, root);
  for (auto& o : engine.PersistentObjects().Roots()) DrawObject(*o, root);
  FindChanges(current.width, current.height);
  for (const SDL_Rect& area : changed) {
    // The bands and whatever lies under the frame are black.
    SDL_RenderSetClipRect(renderer, &area);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer, &area);
    for (const Op& op : current.ops)
      if (SDL_HasIntersection(&op.bounds, &area)) Replay(current, op, area);
  }
  SDL_RenderSetClipRect(renderer, nullptr);
  std::swap(previous, current);
  // The first frame of a new screen is in the target now: what the screen before showed goes.
  texts.EndFrame(newScreen);
  pictures.EndFrame(newScreen);
  if (newScreen && pictures.LateLastFrame() > 0 && log)
    log("the first frame of " + sceneDrawn + " showed " + std::to_string(pictures.LateLastFrame()) +
        " pictures late: they took longer than " + std::to_string(PictureCache::FIRST_FRAME_WAIT.count()) +
        " ms to make");
  if (!fontReported && !fonts.LastError().empty()) {
    fontReported = true;
    if (log) log(fonts.LastError());
  }
}

bool Renderer::Same(const Frame& fa, const Op& a, const Frame& fb, const Op& b) {
  auto sameRect = [](const SDL_Rect& p, const SDL_Rect& q) {
    return p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h;
  };
  if (a.kind != b.kind || a.serial != b.serial || a.blend != b.blend || a.r != b.r || a.g != b.g ||
      a.b != b.b || a.a != b.a || a.hasSource != b.hasSource ||
      (a.hasSource && !sameRect(a.source, b.source)) || !sameRect(a.clip, b.clip) ||
      a.target.x != b.target.x || a.target.y != b.target.y || a.target.w != b.target.w ||
      a.target.h != b.target.h || a.vertices != b.vertices || a.indices != b.indices)
    return false;
  for (size_t i = 0; i < a.vertices; ++i) {
    const SDL_Vertex &p = fa.vertices[a.firstVertex + i], &q = fb.vertices[b.firstVertex + i];
    if (p.position.x != q.position.x || p.position.y != q.position.y || p.tex_coord.x != q.tex_coord.x ||
        p.tex_coord.y != q.tex_coord.y || p.color.r != q.color.r || p.color.g != q.color.g ||
        p.color.b != q.color.b || p.color.a != q.color.a)
      return false;
  }
  for (size_t i = 0; i < a.indices; ++i)
    if (fa.indices[a.firstIndex + i] != fb.indices[b.firstIndex + i]) return false;
  return true;
}

void Renderer::FindChanges(int width, int height) {
  changed.clear();
  const SDL_Rect whole{0, 0, width, height};
  if (!partial || previous.width != width || previous.height != height) {
    changed.push_back(whole);
    return;
  }
  // Where a step differs from the last frame's step in its place, both may have drawn: that part is
  // drawn again, every step that touches it.
  std::vector<SDL_Rect> dirty;
  const size_t steps = std::max(current.ops.size(), previous.ops.size());
  for (size_t i = 0; i < steps; ++i) {
    const Op* now = i < current.ops.size() ? &current.ops[i] : nullptr;
    const Op* before = i < previous.ops.size() ? &previous.ops[i] : nullptr;
    if (now && before && Same(current, *now, previous, *before)) continue;
    for (const Op* op : {now, before})
      if (op && op->bounds.w > 0 && op->bounds.h > 0) dirty.push_back(op->bounds);
  }
  if (dirty.size() > MAX_DIRTY) {
    SDL_Rect all = dirty.front();
    for (const SDL_Rect& r : dirty) SDL_UnionRect(&all, &r, &all);
    dirty.assign(1, all);
  }
  // Overlapping parts become one; then the nearest two while there are too many to present.
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t i = 0; i < dirty.size() && !merged; ++i)
      for (size_t j = i + 1; j < dirty.size() && !merged; ++j)
        if (SDL_HasIntersection(&dirty[i], &dirty[j])) {
          SDL_UnionRect(&dirty[i], &dirty[j], &dirty[i]);
          dirty.erase(dirty.begin() + static_cast<ptrdiff_t>(j));
          merged = true;
        }
  }
  auto area = [](const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; };
  while (dirty.size() > MAX_RECTS) {
    size_t bi = 0, bj = 1;
    long best = -1;
    for (size_t i = 0; i < dirty.size(); ++i)
      for (size_t j = i + 1; j < dirty.size(); ++j) {
        SDL_Rect u;
        SDL_UnionRect(&dirty[i], &dirty[j], &u);
        const long extra = area(u) - area(dirty[i]) - area(dirty[j]);
        if (best < 0 || extra < best) best = extra, bi = i, bj = j;
      }
    SDL_UnionRect(&dirty[bi], &dirty[bj], &dirty[bi]);
    dirty.erase(dirty.begin() + static_cast<ptrdiff_t>(bj));
  }
  for (SDL_Rect& r : dirty)
    if (SDL_IntersectRect(&r, &whole, &r)) changed.push_back(r);
}

Renderer::Op& Renderer::Record(Op::Kind kind, SDL_Texture* t, SDL_Rect bounds) {
  Op& op = current.ops.emplace_back();
  op.kind = kind;
  op.texture = t;
  op.clip = clip;
  if (t) {
    // A texture's serial lives with it: one made later at the same address has none yet.
    void* serial = SDL_GetTextureUserData(t);
    if (!serial) {
      // A tag, never read through.
      serial = reinterpret_cast<void*>(nextSerial++);  // NOLINT(performance-no-int-to-ptr)
      SDL_SetTextureUserData(t, serial);
    }
    op.serial = reinterpret_cast<uintptr_t>(serial);
    SDL_GetTextureColorMod(t, &op.r, &op.g, &op.b);
    SDL_GetTextureAlphaMod(t, &op.a);
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(t, &blend);
    op.blend = blend;
  }
  // A pixel more on every side: what the CPU renderer rounds outwards.
  bounds = {bounds.x - 1, bounds.y - 1, bounds.w + 2, bounds.h + 2};
  if (!SDL_IntersectRect(&bounds, &clip, &op.bounds)) op.bounds = {0, 0, 0, 0};
  return op;
}

namespace {
SDL_Rect Outer(const SDL_FRect& r) {
  const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
  return {x0, y0, static_cast<int>(std::ceil(r.x + r.w)) - x0, static_cast<int>(std::ceil(r.y + r.h)) - y0};
}
}  // namespace

void Renderer::Fill(const SDL_FRect& r, engine::Color c, float shade) {
  Op& op = Record(Op::Kind::FILL, nullptr, Outer(r));
  op.blend = c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  op.r = Shade(c.r, shade);
  op.g = Shade(c.g, shade);
  op.b = Shade(c.b, shade);
  op.a = c.a;
  op.target = r;
}

void Renderer::Copy(SDL_Texture* t, const SDL_Rect* source, const SDL_FRect& target) {
  Op& op = Record(Op::Kind::COPY, t, Outer(target));
  op.hasSource = source != nullptr;
  if (source) op.source = *source;
  op.target = target;
}

void Renderer::Geometry(SDL_Texture* t, const std::vector<SDL_Vertex>& v, const std::vector<int>& i) {
  if (v.empty()) return;
  float x0 = v.front().position.x, x1 = x0, y0 = v.front().position.y, y1 = y0;
  for (const SDL_Vertex& p : v) {
    x0 = std::min(x0, p.position.x);
    x1 = std::max(x1, p.position.x);
    y0 = std::min(y0, p.position.y);
    y1 = std::max(y1, p.position.y);
  }
  Op& op = Record(Op::Kind::GEOMETRY, t, Outer({x0, y0, x1 - x0, y1 - y0}));
  op.firstVertex = current.vertices.size();
  op.vertices = v.size();
  op.firstIndex = current.indices.size();
  op.indices = i.size();
  current.vertices.insert(current.vertices.end(), v.begin(), v.end());
  current.indices.insert(current.indices.end(), i.begin(), i.end());
}

void Renderer::Replay(const Frame& frame, const Op& op, const SDL_Rect& area) {
  SDL_Rect r;
  if (!SDL_IntersectRect(&op.clip, &area, &r)) return;
  SDL_RenderSetClipRect(renderer, &r);
  const auto blend = static_cast<SDL_BlendMode>(op.blend);
  if (op.kind == Op::Kind::FILL) {
    SDL_SetRenderDrawBlendMode(renderer, blend);
    SDL_SetRenderDrawColor(renderer, op.r, op.g, op.b, op.a);
    SDL_RenderFillRectF(renderer, &op.target);
    return;
  }
  SDL_SetTextureColorMod(op.texture, op.r, op.g, op.b);
  SDL_SetTextureAlphaMod(op.texture, op.a);
  SDL_SetTextureBlendMode(op.texture, blend);
  if (op.kind == Op::Kind::COPY) {
    SDL_RenderCopyF(renderer, op.texture, op.hasSource ? &op.source : nullptr, &op.target);
    return;
  }
  SDL_RenderGeometry(renderer, op.texture, &frame.vertices[op.firstVertex], static_cast<int>(op.vertices),
                     &frame.indices[op.firstIndex], static_cast<int>(op.indices));
}

void Renderer::ApplyClip(const State& s) {
  clip = {static_cast<int>(std::floor(s.cx)), static_cast<int>(std::floor(s.cy)),
          static_cast<int>(std::ceil(s.cx + s.cw) - std::floor(s.cx)),
          static_cast<int>(std::ceil(s.cy + s.ch) - std::floor(s.cy))};
}

void Renderer::SizeGroups(const engine::Object& o, const Viewport::Box* button) {
  if (o.Destroyed() || !o.ActiveSelf()) return;
  const Viewport::Box box = view.BoxOf(o.ScreenRect());
  if (o.GetComponent<engine::Button>()) button = &box;
  auto* text = o.GetComponent<engine::Text>();
  if (text && !text->sizeGroup.empty() && text->color.a != 0) {
    const Viewport::Box inside = button ? InsideButton(box, *button, BUTTON_MARGIN * view.Scale()) : box;
    const TextRenderer::Placed p = texts.Render(*text, inside.w, inside.h, view.Scale());
    if (p.texture) {
      auto [it, first] = groupPixels.try_emplace(text->sizeGroup, p.pixelSize);
      if (!first) it->second = std::min(it->second, p.pixelSize);
    }
  }
  for (auto& child : o.Children()) SizeGroups(*child, button);
}

Viewport::Box Renderer::InsideButton(Viewport::Box box, const Viewport::Box& button, float m) {
  float x0 = std::max(box.x, button.x + m), x1 = std::min(box.x + box.w, button.x + button.w - m);
  float y0 = std::max(box.y, button.y + m * 0.5f);
  float y1 = std::min(box.y + box.h, button.y + button.h - m * 0.5f);
  if (x1 > x0 && y1 > y0) box = {x0, y0, x1 - x0, y1 - y0};
  return box;
}

void Renderer::DrawObject(const engine::Object& o, State s) {
  if (o.Destroyed() || !o.ActiveSelf()) return;
  Viewport::Box box = view.BoxOf(o.ScreenRect());
  auto* button = o.GetComponent<engine::Button>();
  if (button && button->pressed) {
    float cx = (box.x + box.w * 0.5f) * s.a + s.bx, cy = (box.y + box.h * 0.5f) * s.a + s.by;
    s.a *= PRESSED_SCALE;
    s.bx = s.bx * PRESSED_SCALE + cx * (1 - PRESSED_SCALE);
    s.by = s.by * PRESSED_SCALE + cy * (1 - PRESSED_SCALE);
    s.shade *= PRESSED_SHADE;
  }
  box = {box.x * s.a + s.bx, box.y * s.a + s.by, box.w * s.a, box.h * s.a};
  if (button) {
    s.onButton = true;
    s.button = box;
  }
  ApplyClip(s);

  // What lies wholly outside the clip (a panel waiting above the screen, a list's panels scrolled
  // away) is not drawn, so it holds no raster: a result panel kept off screen through play is a
  // window's worth of pixels. A label's image may reach a little past its box (an outline, a
  // glyph's overhang), so it is kept while its box is within its own height of the clip.
  auto inSight = [&s](const Viewport::Box& b, float margin) {
    return b.x - margin < s.cx + s.cw && b.x + b.w + margin > s.cx && b.y - margin < s.cy + s.ch &&
           b.y + b.h + margin > s.cy;
  };
  if (auto* image = o.GetComponent<engine::Image>()) {
    if (inSight(box, 0))
      DrawImage(*image, box, s);
    else if (Approaching(image, box, inSight(box, std::max(s.cw, s.ch))) && !image->picture.empty())
      // On its way in (a panel dropping from above): made now, so that it is there when it shows.
      pictures.Picture(image->picture, std::max(1, static_cast<int>(std::lround(box.w))),
                       std::max(1, static_cast<int>(std::lround(box.h))));
  }
  if (auto* bar = o.GetComponent<engine::Slider>()) DrawSlider(*bar, box, s);
  if (auto* text = o.GetComponent<engine::Text>(); text && inSight(box, box.h)) DrawText(*text, box, s);

  State inner = s;
  if (o.GetComponent<engine::ScrollSnap>()) {
    // The panels outside the list are out of sight.
    float x0 = std::max(s.cx, box.x), y0 = std::max(s.cy, box.y);
    float x1 = std::min(s.cx + s.cw, box.x + box.w), y1 = std::min(s.cy + s.ch, box.y + box.h);
    inner.cx = x0;
    inner.cy = y0;
    inner.cw = std::max(0.0f, x1 - x0);
    inner.ch = std::max(0.0f, y1 - y0);
  }
  for (auto& child : o.Children()) DrawObject(*child, inner);

  auto* slider = o.GetComponent<engine::Slider>();
  if ((button && button->focused) || (slider && slider->focused)) {
    ApplyClip(s);
    float t = std::max(2.0f, FOCUS_RING_WIDTH * view.Scale()), gap = FOCUS_RING_GAP * view.Scale();
    Viewport::Box ring{box.x - gap - t, box.y - gap - t, box.w + 2 * (gap + t), box.h + 2 * (gap + t)};
    State plain = s;
    plain.shade = 1;
    FillBox({ring.x, ring.y, ring.w, t}, FOCUS_RING, 0, plain);
    FillBox({ring.x, ring.y + ring.h - t, ring.w, t}, FOCUS_RING, 0, plain);
    FillBox({ring.x, ring.y + t, t, ring.h - 2 * t}, FOCUS_RING, 0, plain);
    FillBox({ring.x + ring.w - t, ring.y + t, t, ring.h - 2 * t}, FOCUS_RING, 0, plain);
  }
}

void Renderer::FillBox(const Viewport::Box& box, engine::Color color, float radius, const State& s) {
  if (box.w <= 0 || box.h <= 0 || color.a == 0) return;
  if (radius <= 0) {
    Fill(Snap(box), color, s.shade);
    return;
  }
  SDL_Texture* t =
      pictures.RoundedRect(static_cast<int>(std::lround(box.w)), static_cast<int>(std::lround(box.h)),
                           static_cast<int>(std::lround(radius)), Rgb(color, s.shade));
  if (!t) return;
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, color.a);
  SDL_FRect dst = Snap(box, t);
  Copy(t, nullptr, dst);
}

void Renderer::DrawImage(const engine::Image& img, const Viewport::Box& box, const State& s) {
  float fill = img.FillAmount();
  if (fill <= 0 || img.color.a == 0 || box.w <= 0 || box.h <= 0) return;
  int pw = std::max(1, static_cast<int>(std::lround(box.w)));
  int ph = std::max(1, static_cast<int>(std::lround(box.h)));
  SDL_Texture* t = nullptr;
  bool opaque = false, tinted = false;
  if (!img.picture.empty()) {
    // A picture whose own scale animates (a popup, a bounce) is made at a step of that scale and
    // stretched a little when drawn, like text: a handful of rasters, not one a frame.
    const engine::Vec3 own = img.GetObject().LossyScale();
    const float ox = std::fabs(own.x), oy = std::fabs(own.y);
    if (ox > 0 && oy > 0 && (std::fabs(ox - 1) > 1e-3f || std::fabs(oy - 1) > 1e-3f) &&
        !Resting(&img, ox, oy)) {
      const float lx = TextRenderer::Level(ox), ly = TextRenderer::Level(oy);
      pw = std::max(1, static_cast<int>(std::lround(box.w / ox * lx)));
      ph = std::max(1, static_cast<int>(std::lround(box.h / oy * ly)));
    }
    t = pictures.Picture(img.picture, pw, ph, &opaque);
  } else if (img.cornerRadius > 0) {
    t = pictures.RoundedRect(pw, ph, static_cast<int>(std::lround(img.cornerRadius * view.Scale() * s.a)),
                             Rgb(img.color, s.shade));
    tinted = true;
  } else if (fill >= 1) {
    // A plain rectangle is a fill, not a stretched texture.
    FillBox(box, img.color, 0, s);
    return;
  } else {
    t = pictures.White();
  }
  if (!t) return;
  if (tinted)
    SDL_SetTextureColorMod(t, 255, 255, 255);
  else
    SDL_SetTextureColorMod(t, Shade(img.color.r, s.shade), Shade(img.color.g, s.shade),
                           Shade(img.color.b, s.shade));
  SDL_SetTextureAlphaMod(t, img.color.a);
  // A picture with no transparent pixel, drawn at full alpha, needs no blending: a straight copy.
  SDL_SetTextureBlendMode(t, opaque && img.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);

  if (fill >= 1) {
    SDL_FRect dst = Snap(box, t);
    Copy(t, nullptr, dst);
    return;
  }
  // The part shown, in unit coordinates of the picture (u right, v down).
  if (img.fillMethod == engine::FillMethod::HORIZONTAL || img.fillMethod == engine::FillMethod::VERTICAL) {
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    if (img.fillMethod == engine::FillMethod::HORIZONTAL) {
      if (img.fillFromEnd)
        u0 = 1 - fill;
      else
        u1 = fill;
    } else {
      // Vertical fills grow from the bottom, or from the top with fillFromEnd.
      if (img.fillFromEnd)
        v1 = fill;
      else
        v0 = 1 - fill;
    }
    // A part of the picture copied to the same part of the box: a plain copy, no triangles.
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    SDL_FRect whole = Snap(box, t);
    float x0 = std::round(whole.x + u0 * whole.w), x1 = std::round(whole.x + u1 * whole.w);
    float y0 = std::round(whole.y + v0 * whole.h), y1 = std::round(whole.y + v1 * whole.h);
    if (x1 <= x0 || y1 <= y0) return;
    if (img.picture.empty() && img.cornerRadius <= 0) {
      FillBox({x0, y0, x1 - x0, y1 - y0}, img.color, 0, s);
      return;
    }
    SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
                 static_cast<int>(std::lround(v0 * static_cast<float>(th))), 0, 0};
    src.w = std::max(1, static_cast<int>(std::lround(u1 * static_cast<float>(tw))) - src.x);
    src.h = std::max(1, static_cast<int>(std::lround(v1 * static_cast<float>(th))) - src.y);
    SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    Copy(t, &src, dst);
    return;
  }
  // Radial: a fan from the centre, starting at the top and going clockwise (anticlockwise with
  // fillFromEnd), with a vertex at every corner it passes so the edges stay straight.
  float sweep = fill * 2 * PI;
  std::vector<float> angles{0.0f};
  for (float corner : {PI / 4, 3 * PI / 4, 5 * PI / 4, 7 * PI / 4})
    if (corner < sweep) angles.push_back(corner);
  angles.push_back(sweep);
  std::vector<SDL_Vertex> verts;
  verts.push_back({Corner(box, 0.5f, 0.5f), {255, 255, 255, 255}, {0.5f, 0.5f}});
  for (float a : angles) {
    SDL_FPoint uv = BorderPoint(img.fillFromEnd ? -a : a);
    verts.push_back({Corner(box, uv.x, uv.y), {255, 255, 255, 255}, uv});
  }
  std::vector<int> idx;
  for (int i = 1; i + 1 < static_cast<int>(verts.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
  Geometry(t, verts, idx);
}

void Renderer::DrawSlider(const engine::Slider& slider, const Viewport::Box& box, const State& s) {
  // A track across the middle, filled up to the value, and a round knob at the value.
  float trackH = std::max(4.0f, box.h * 0.3f);
  const engine::Slider::Track track = engine::Slider::TrackIn(box.x, box.w, box.h);
  float knob = track.knob, left = track.left, width = track.width;
  float y = box.y + (box.h - trackH) * 0.5f;
  float x = left + width * slider.Value();
  FillBox({left, y, width, trackH}, SLIDER_TRACK, trackH * 0.5f, s);
  FillBox({left, y, x - left, trackH}, SLIDER_FILL, trackH * 0.5f, s);
  float edge = std::max(2.0f, knob * 0.08f);
  FillBox({x - knob * 0.5f, box.y + (box.h - knob) * 0.5f, knob, knob}, SLIDER_KNOB_EDGE, knob * 0.5f, s);
  FillBox({x - knob * 0.5f + edge, box.y + (box.h - knob) * 0.5f + edge, knob - 2 * edge, knob - 2 * edge},
          SLIDER_KNOB, knob * 0.5f - edge, s);
}

void Renderer::DrawText(const engine::Text& text, const Viewport::Box& boxIn, const State& s) {
  if (text.color.a == 0) return;
  // A label's scale scales its letters too (popups grow, and shrink to nothing to hide).
  const float own = std::fabs(text.GetObject().LossyScale().y);
  Viewport::Box box = boxIn;
  // Text on a button keeps a margin inside it, whatever its own box says.
  if (s.onButton) box = InsideButton(box, s.button, BUTTON_MARGIN * view.Scale() * s.a * own);
  if (own <= 0 || box.w <= 0 || box.h <= 0) return;
  // Rendered at a step of its own scale and scaled when drawn, so an animated scale does not make
  // a new image every frame; a scale at rest is rendered as it is.
  const float level = Resting(&text, own, own) ? own : TextRenderer::Level(own), k = own / level;
  int cap = 0;
  if (!text.sizeGroup.empty())
    if (auto it = groupPixels.find(text.sizeGroup); it != groupPixels.end())
      cap = std::max(1, static_cast<int>(std::lround(static_cast<float>(it->second) * s.a * level)));
  TextRenderer::Placed p = texts.Render(text, box.w / k, box.h / k, view.Scale() * s.a * level, cap);
  if (!p.texture) return;
  Uint8 shade = Shade(255, s.shade);
  SDL_SetTextureColorMod(p.texture, shade, shade, shade);
  SDL_SetTextureAlphaMod(p.texture, text.color.a);
  SDL_FRect dst =
      Snap({box.x + p.x * k, box.y + p.y * k, static_cast<float>(p.w) * k, static_cast<float>(p.h) * k},
           p.texture);
  Copy(p.texture, nullptr, dst);
}

}  // namespace platform
