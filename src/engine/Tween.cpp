#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

float Evaluate(Ease ease, float t) {
  // Every curve starts at exactly 0 and ends at exactly 1, whatever rounding says in between.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::LINEAR:
      return t;
    case Ease::OUT_QUAD:
      return t * (2 - t);
    case Ease::OUT_ELASTIC: {
      constexpr float period = 0.3f;
      constexpr float shift = period / 4;
      return std::pow(2.0f, -10 * t) * std::sin((t - shift) * 2 * std::numbers::pi_v<float> / period) + 1;
    }
    case Ease::OUT_BOUNCE: {
      constexpr float n = 7.5625f, d = 2.75f;
      if (t < 1 / d) return n * t * t;
      if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
      }
      if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
      }
      t -= 2.625f / d;
      return n * t * t + 0.984375f;
    }
  }
  return t;
}

namespace {

// End points are hit exactly, so a tween "to 0.9" leaves 0.9 and a rewind leaves the start.
// Exact at both ends; past them (an elastic ease's overshoot) it goes on along the line.
float Mix(float a, float b, float p) {
  return p == 1 ? b : p == 0 ? a : a + (b - a) * p;
}
Vec3 Mix(Vec3 a, Vec3 b, float p) {
  return {Mix(a.x, b.x, p), Mix(a.y, b.y, p), Mix(a.z, b.z, p)};
}

// Endless loops with a tiny period would otherwise spin for ages on a long frame.
constexpr int MAX_LOOPS_PER_STEP = 1000;

class ObjectTween : public Tween {
 public:
  explicit ObjectTween(Object& object) : target(object.GetHandle()) {}

 protected:
  Handle target;
};

class ScaleTween : public ObjectTween {
 public:
  ScaleTween(Object& object, Vec3 to) : ObjectTween(object), to(to) {}

 protected:
  void Startup() override {
    if (Object* o = target.Get()) from = o->LocalScale();
  }
  void Apply(float p) override {
    if (Object* o = target.Get()) o->SetLocalScale(Mix(from, to, p));
  }
  Vec3 from, to;
};

class MoveTween : public ObjectTween {
 public:
  MoveTween(Object& object, Vec3 to) : ObjectTween(object), to(to) {}

 protected:
  void Startup() override {
    if (Object* o = target.Get()) from = o->WorldPosition();
  }
  void Apply(float p) override {
    if (Object* o = target.Get()) o->SetWorldPosition(Mix(from, to, p));
  }
  Vec3 from, to;
};

class MoveXTween : public ObjectTween {
 public:
  MoveXTween(Object& object, float to) : ObjectTween(object), to(to) {}

 protected:
  void Startup() override {
    if (Object* o = target.Get()) from = o->WorldPosition().x;
  }
  // Only x is ours: y and z stay wherever anything else puts them.
  void Apply(float p) override {
    if (Object* o = target.Get()) {
      Vec3 w = o->WorldPosition();
      w.x = Mix(from, to, p);
      o->SetWorldPosition(w);
    }
  }
  float from = 0, to;
};

class LocalMoveByTween : public ObjectTween {
 public:
  LocalMoveByTween(Object& object, Vec3 delta) : ObjectTween(object), delta(delta) {}

 protected:
  void Startup() override {
    if (Object* o = target.Get()) {
      from = o->LocalPosition();
      to = from + delta;
    }
  }
  void Apply(float p) override {
    if (Object* o = target.Get()) o->SetLocalPosition(Mix(from, to, p));
  }
  Vec3 delta, from, to;
};

class ValueTween : public Tween {
 public:
  ValueTween(std::function<float()> getter, std::function<void(float)> setter, float to)
      : getter(std::move(getter)), setter(std::move(setter)), to(to) {}

 protected:
  void Startup() override {
    if (getter) from = getter();
  }
  void Apply(float p) override {
    if (setter) setter(Mix(from, to, p));
  }
  std::function<float()> getter;
  std::function<void(float)> setter;
  float from = 0, to;
};

// Runs through a path of offsets drawn when the shake is made (so a restart shakes the same way)
// and ends on the start position.
class ShakeTween : public ObjectTween {
 public:
  ShakeTween(Object& object, std::vector<Vec3> path, bool snapping)
      : ObjectTween(object), path(std::move(path)), snapping(snapping) {}

 protected:
  void Startup() override {
    if (Object* o = target.Get()) from = o->LocalPosition();
  }
  void Apply(float p) override {
    Object* o = target.Get();
    if (!o) return;
    if (p >= 1 || p <= 0 || path.empty()) {
      o->SetLocalPosition(from);
      return;
    }
    float at = p * static_cast<float>(path.size());
    size_t k = std::min(static_cast<size_t>(at), path.size() - 1);
    Vec3 a = k == 0 ? Vec3{} : path[k - 1];
    Vec3 offset = Lerp(a, path[k], at - static_cast<float>(k));
    if (snapping) offset = {std::round(offset.x), std::round(offset.y), std::round(offset.z)};
    o->SetLocalPosition(from + offset);
  }
  Vec3 from;
  std::vector<Vec3> path;  // the last point is the start (no offset)
  bool snapping;
};

}  // namespace

// ---- Tween -------------------------------------------------------------------------------------

Tween::~Tween() {
  for (auto& e : entries)
    if (e.tween) e.tween->parent = nullptr;
}

bool Tween::LinkAlive() const {
  return !hasLink || static_cast<bool>(link);
}

void Tween::AddChild(float at, TweenPtr tween) {
  if (!isSequence || !tween || tween->nested) return;
  for (Tween* p = this; p; p = p->parent)
    if (p == tween.get()) return;  // a sequence cannot hold itself
  tween->nested = true;
  tween->parent = this;
  tween->playing = false;
  Entry e;
  e.at = at;
  e.tween = std::move(tween);
  entries.push_back(std::move(e));
}

Tween& Tween::Append(TweenPtr tween) {
  if (!isSequence) return *this;
  float at = Duration();
  lastAppendStart = at;
  AddChild(at, std::move(tween));
  return *this;
}

Tween& Tween::Join(TweenPtr tween) {
  AddChild(lastAppendStart, std::move(tween));
  return *this;
}

Tween& Tween::Insert(float atSeconds, TweenPtr tween) {
  if (!isSequence) return *this;
  float at = atSeconds > 0 ? atSeconds : 0;
  lastAppendStart = at;
  AddChild(at, std::move(tween));
  return *this;
}

Tween& Tween::AppendInterval(float seconds) {
  if (!isSequence) return *this;
  Entry e;
  e.at = Duration();
  e.interval = seconds > 0 ? seconds : 0;
  lastAppendStart = e.at;
  entries.push_back(std::move(e));
  return *this;
}

Tween& Tween::AppendCallback(std::function<void()> callback) {
  return InsertCallback(Duration(), std::move(callback));
}

Tween& Tween::InsertCallback(float atSeconds, std::function<void()> callback) {
  if (!isSequence || !callback) return *this;
  Entry e;
  e.at = atSeconds > 0 ? atSeconds : 0;
  e.callback = std::move(callback);
  entries.push_back(std::move(e));
  return *this;
}

Tween& Tween::SetEase(Ease e) {
  ease = e;
  return *this;
}

Tween& Tween::SetLoops(int n) {
  loops = n < 0 ? -1 : n == 0 ? 1 : n;
  return *this;
}

Tween& Tween::SetAutoKill(bool on) {
  autoKill = on;
  return *this;
}

Tween& Tween::SetLink(Object& object) {
  link = object.GetHandle();
  hasLink = true;
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
  unscaled = unscaledTime;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  onComplete = std::move(callback);
  return *this;
}

float Tween::Duration() const {
  if (!isSequence) return duration;
  float d = 0;
  for (auto& e : entries) d = std::max(d, e.at + (e.tween ? e.tween->Span() : e.interval));
  return d;
}

float Tween::Span() const {
  return loops > 1 ? Duration() * static_cast<float>(loops) : Duration();
}

float Tween::Total() const {
  return static_cast<float>(loopsDone) * Duration() + elapsed;
}

Tween& Tween::Root() {
  Tween* t = this;
  while (t->parent) t = t->parent;
  return *t;
}

bool Tween::Interrupted(const Tween& root, unsigned epochAtStart) const {
  return root.killed || root.epoch != epochAtStart;
}

std::vector<size_t> Tween::TimeOrder() const {
  std::vector<size_t> order(entries.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return entries[a].at < entries[b].at; });
  return order;
}

void Tween::Play() {
  if (killed || completed || nested) return;
  playing = true;
}

void Tween::Pause() {
  if (!playing) return;
  playing = false;
  ++epoch;
}

void Tween::Restart() {
  if (killed || nested) return;
  ++epoch;
  ResetForRestart();
  playing = true;
}

void Tween::Complete() {
  if (killed || completed || nested) return;
  auto self = weak_from_this().lock();  // a callback may drop the last owner
  ++epoch;
  if (!GoToEnd(false)) return;
  Finish(true);
}

void Tween::Kill() {
  killed = true;
  playing = false;
  ++epoch;
}

void Tween::Advance(float dt) {
  if (killed || !playing || completed || nested) return;
  auto self = weak_from_this().lock();
  if (!LinkAlive()) {
    Kill();
    return;
  }
  Step(dt, true);
}

void Tween::ResetForRestart() {
  Rewind();
  elapsed = 0;
  loopsDone = 0;
  completed = false;
}

void Tween::Rewind() {
  if (!isSequence) {
    if (started) Apply(0);
    return;
  }
  // Later steps first, so the earliest one leaves its start value behind.
  auto order = TimeOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Entry& e = entries[*it];
    e.fired = false;
    if (e.tween && !e.tween->killed) e.tween->ResetForRestart();
  }
}

bool Tween::Step(float dt, bool runCallbacks) {
  if (!(dt > 0)) dt = 0;
  Tween& root = Root();
  unsigned ep = root.epoch;
  if (!started) {
    started = true;
    Startup();
    if (Interrupted(root, ep)) return false;
  }
  for (int loopsThisStep = 1;; ++loopsThisStep) {
    float d = Duration();
    float target = elapsed + dt;
    if (target < d) return SeekInLoop(target, runCallbacks);
    if (!SeekInLoop(d, runCallbacks)) return false;
    dt = target - d;
    ++loopsDone;
    if (loops >= 0 && loopsDone >= loops) return Finish(runCallbacks);
    Rewind();
    elapsed = 0;
    if (Interrupted(root, ep)) return false;
    if (d <= 0) return true;  // a loop that takes no time runs once per step
    if (loopsThisStep >= MAX_LOOPS_PER_STEP && dt >= d) {
      float whole = std::floor(dt / d);
      if (loops >= 0) whole = std::min(whole, static_cast<float>(loops - loopsDone - 1));
      if (loops >= 0) loopsDone += static_cast<int>(whole);
      dt = std::max(0.0f, dt - whole * d);
    }
  }
}

bool Tween::GoToEnd(bool runCallbacks) {
  Tween& root = Root();
  unsigned ep = root.epoch;
  if (!started) {
    started = true;
    Startup();
    if (Interrupted(root, ep)) return false;
  }
  for (;;) {
    if (!SeekInLoop(Duration(), runCallbacks)) return false;
    ++loopsDone;
    if (loops < 0 || loopsDone >= loops) return true;
    Rewind();
    elapsed = 0;
    if (Interrupted(root, ep)) return false;
  }
}

bool Tween::Finish(bool runOnComplete) {
  Tween& root = Root();
  unsigned ep = root.epoch;
  completed = true;
  if (!nested) playing = false;
  if (runOnComplete && onComplete) {
    auto callback = onComplete;  // it may replace itself
    callback();
  }
  if (Interrupted(root, ep)) return false;  // restarted or killed from its own callback
  if (!nested && autoKill) killed = true;
  return true;
}

bool Tween::SeekInLoop(float time, bool runCallbacks) {
  Tween& root = Root();
  unsigned ep = root.epoch;
  if (!isSequence) {
    elapsed = time;
    Apply(Evaluate(ease, duration > 0 ? time / duration : 1));
    return !Interrupted(root, ep);
  }
  // Stop at every start and end on the way, so that what happens at 0.5 s sees the world as it is
  // at 0.5 s even when one frame covers several steps.
  std::vector<float> stops;
  for (auto& e : entries) {
    float start = e.at, end = e.at + (e.tween ? e.tween->Span() : e.interval);
    if (start > elapsed && start < time) stops.push_back(start);
    if (end > elapsed && end < time) stops.push_back(end);
  }
  std::sort(stops.begin(), stops.end());
  stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
  stops.push_back(time);
  for (float stop : stops) {
    elapsed = stop;
    if (!UpdateEntries(stop, runCallbacks)) return false;
  }
  return true;
}

bool Tween::UpdateEntries(float time, bool runCallbacks) {
  Tween& root = Root();
  unsigned ep = root.epoch;
  for (size_t i : TimeOrder()) {
    if (i >= entries.size() || entries[i].at > time) continue;
    if (entries[i].callback) {
      if (entries[i].fired) continue;
      entries[i].fired = true;
      if (!runCallbacks) continue;
      auto callback = entries[i].callback;  // the callback may add steps to this sequence
      callback();
      if (Interrupted(root, ep)) return false;
      continue;
    }
    TweenPtr child = entries[i].tween;
    if (!child || child->killed || child->completed) continue;
    float at = entries[i].at;
    float end = at + child->Span();
    bool ok = time >= end ? child->GoToEnd(runCallbacks) && child->Finish(runCallbacks)
                          : child->Step(time - at - child->Total(), runCallbacks);
    if (!ok || Interrupted(root, ep)) return false;
  }
  return true;
}

// ---- Tweens ------------------------------------------------------------------------------------

TweenPtr Tweens::Add(TweenPtr t) {
  t->playing = autoPlay;
  t->generation = generation;
  all.push_back(t);
  return t;
}

TweenPtr Tweens::AddPrimitive(const TweenPtr& t, float duration, Ease ease) {
  t->duration = duration > 0 ? duration : 0;
  t->ease = ease;
  return Add(t);
}

TweenPtr Tweens::Sequence() {
  auto t = std::make_shared<Tween>();
  t->isSequence = true;
  t->ease = Ease::LINEAR;  // a sequence's own time always runs evenly
  return Add(t);
}

TweenPtr Tweens::Scale(Object& object, Vec3 to, float duration) {
  return AddPrimitive(std::make_shared<ScaleTween>(object, to), duration, defaultEase);
}

TweenPtr Tweens::Move(Object& object, Vec3 worldTo, float duration) {
  return AddPrimitive(std::make_shared<MoveTween>(object, worldTo), duration, defaultEase);
}

TweenPtr Tweens::MoveX(Object& object, float worldX, float duration) {
  return AddPrimitive(std::make_shared<MoveXTween>(object, worldX), duration, defaultEase);
}

TweenPtr Tweens::LocalMoveBy(Object& object, Vec3 delta, float duration) {
  return AddPrimitive(std::make_shared<LocalMoveByTween>(object, delta), duration, defaultEase);
}

TweenPtr Tweens::Value(std::function<float()> getter, std::function<void(float)> setter, float to,
                       float duration) {
  return AddPrimitive(std::make_shared<ValueTween>(std::move(getter), std::move(setter), to), duration,
                      defaultEase);
}

TweenPtr Tweens::ShakeAnchorPos(Object& object, float duration, float strength, int vibrato, float randomness,
                                bool snapping, bool fadeOut) {
  Random& rng = random ? *random : fallbackRandom;
  float seconds = duration > 0 ? duration : 0;
  int shakes = std::max(1, static_cast<int>(std::lround(static_cast<float>(std::max(vibrato, 0)) * seconds)));
  randomness = std::clamp(randomness, 0.0f, 180.0f);
  // Each shake turns roughly back on the previous one; randomness widens the turn.
  std::vector<Vec3> path;
  float angle = rng.Range(0.0f, 360.0f);
  for (int i = 0; i < shakes; ++i) {
    if (i > 0) angle += 180.0f + rng.Range(-randomness, randomness);
    float s = fadeOut ? strength * static_cast<float>(shakes - i) / static_cast<float>(shakes) : strength;
    float radians = angle * std::numbers::pi_v<float> / 180.0f;
    path.push_back({s * std::cos(radians), s * std::sin(radians), 0});
  }
  path.push_back({});
  // Evenly spaced shakes: an easing curve would bunch them up.
  return AddPrimitive(std::make_shared<ShakeTween>(object, std::move(path), snapping), seconds, Ease::LINEAR);
}

void Tweens::Prune() {
  std::erase_if(all, [](const TweenPtr& t) { return t->killed || t->nested; });
}

size_t Tweens::Count() const {
  return static_cast<size_t>(
      std::count_if(all.begin(), all.end(), [](const TweenPtr& t) { return !t->killed && !t->nested; }));
}

void Tweens::Update(float dt, float unscaledDt) {
  // Callbacks may add, restart or kill tweens (even all of them): walk a copy, skip the dead.
  auto snapshot = all;
  for (auto& t : snapshot) {
    if (t->killed || t->nested) continue;
    if (!t->LinkAlive()) {
      t->Kill();
      continue;
    }
    t->Advance(t->unscaled ? unscaledDt : dt);
  }
  Prune();
}

void Tweens::CompleteAll() {
  auto snapshot = all;
  for (auto& t : snapshot)
    if (!t->killed && !t->nested) t->Complete();
  Prune();
}

void Tweens::KillAll() {
  auto snapshot = std::move(all);
  all.clear();
  for (auto& t : snapshot) t->Kill();
}

void Tweens::KillGeneration(long g) {
  for (auto& t : all)
    if (t->generation == g && !(t->hasLink && t->link)) t->Kill();
  Prune();
}

}  // namespace engine
