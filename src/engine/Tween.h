#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Random.h"

namespace engine {

enum class Ease { LINEAR, OUT_QUAD, OUT_ELASTIC, OUT_BOUNCE };
float Evaluate(Ease ease, float t);  // t in 0..1

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

// One tween or a sequence of them. Built by Tweens (below); values are captured when a tween first
// starts (for a tween inside a sequence: when the sequence first reaches it) and kept, so Restart
// replays exactly the same motion.
class Tween : public std::enable_shared_from_this<Tween> {
 public:
  Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;
  virtual ~Tween();

  // Sequence building (only on sequences). Append puts a tween after everything so far; Join runs it
  // with the last appended one (tween or interval); Insert puts it at a time from the sequence's
  // start. Steps due at the same time run in the order they were added; a tween put into a sequence
  // is driven by it from then on (its own loops count, its link and time scale do not).
  Tween& Append(TweenPtr tween);
  Tween& Join(TweenPtr tween);
  Tween& Insert(float atSeconds, TweenPtr tween);
  Tween& AppendInterval(float seconds);
  Tween& AppendCallback(std::function<void()> callback);
  Tween& InsertCallback(float atSeconds, std::function<void()> callback);

  // Settings.
  Tween& SetEase(Ease e);               // primitive tweens; a sequence's own time runs evenly
  Tween& SetLoops(int loops);           // -1: endless; each loop restarts from the first step
  Tween& SetAutoKill(bool autoKill);    // false: kept (and restartable) after completing
  Tween& SetLink(Object& object);       // killed when the object is destroyed
  Tween& SetUpdate(bool unscaledTime);  // true: runs on unscaled time
  Tween& OnComplete(std::function<void()> callback);

  // Control.
  void Play();  // starts or resumes (not a completed tween: Restart that)
  void Pause();
  void Restart();  // back to the start and play
  // Jumps to the end: every tween inside takes its end value, callbacks still ahead are skipped, the
  // completion callback runs (those of tweens inside do not). Works on paused tweens too. An
  // endless loop stops at the end of the loop it is in.
  void Complete();
  void Kill();  // stops for good; no callbacks

  bool IsPlaying() const { return playing && !killed; }
  bool IsActive() const { return !killed; }
  bool IsComplete() const { return completed; }
  float Duration() const;  // one loop, seconds
  float Elapsed() const { return elapsed; }

  // Advances by dt seconds (Tweens calls it once a frame). Does nothing to a paused, finished or
  // killed tween, nor to one inside a sequence: the sequence drives those.
  void Advance(float dt);

 protected:
  friend class Tweens;
  // For primitive tweens: capture start values, then apply progress 0..1 (eased outside).
  virtual void Startup() {}
  virtual void Apply(float /*easedProgress*/) {}
  virtual bool LinkAlive() const;

  // The stepping machinery shared by top-level tweens and the children of a sequence.
  float Span() const;                              // every loop (an endless loop counts once)
  float Total() const;                             // time covered so far over all loops
  bool Step(float dt, bool runCallbacks);          // false when a callback changed this tween's course
  bool GoToEnd(bool runCallbacks);                 // to the end of the last (endless: current) loop
  bool SeekInLoop(float time, bool runCallbacks);  // within the current loop, in time order
  bool UpdateEntries(float time, bool runCallbacks);
  bool Finish(bool runOnComplete);
  void Rewind();  // back to the captured start values, children in reverse order
  void ResetForRestart();
  Tween& Root();
  bool Interrupted(const Tween& root, unsigned epochAtStart) const;
  std::vector<size_t> TimeOrder() const;
  void AddChild(float at, TweenPtr tween);

  struct Entry {
    float at = 0;
    float interval = 0;              // an interval step: neither tween nor callback
    TweenPtr tween;                  // or
    std::function<void()> callback;  // a callback step
    bool fired = false;
  };
  bool isSequence = false;
  std::vector<Entry> entries;
  float lastAppendStart = 0;
  float duration = 0;  // primitive tweens
  Ease ease = Ease::OUT_QUAD;
  int loops = 1, loopsDone = 0;
  bool autoKill = true;
  bool unscaled = false;
  bool playing = false;
  bool killed = false;
  bool completed = false;
  bool started = false;  // start values captured
  bool nested = false;   // inside a sequence: the sequence drives it
  float elapsed = 0;     // within the current loop
  unsigned epoch = 0;    // bumped by Play/Pause/Restart/Complete/Kill, so a running step notices
  long generation = 0;
  Tween* parent = nullptr;  // the sequence this one sits in (it owns us)
  Handle link;
  bool hasLink = false;
  std::function<void()> onComplete;
};

// The tween service: creates tweens and advances every one of them once per frame.
class Tweens {
 public:
  // New tweens and sequences start by themselves unless this is switched off.
  void SetAutoPlay(bool on) { autoPlay = on; }
  bool AutoPlay() const { return autoPlay; }
  void SetDefaultEase(Ease e) { defaultEase = e; }
  Ease DefaultEase() const { return defaultEase; }

  TweenPtr Sequence();
  TweenPtr Scale(Object& object, Vec3 to, float duration);
  TweenPtr Move(Object& object, Vec3 worldTo, float duration);
  TweenPtr MoveX(Object& object, float worldX, float duration);
  TweenPtr LocalMoveBy(Object& object, Vec3 delta, float duration);  // relative, in local units
  TweenPtr Value(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
  // Shakes the object's local (anchored) position: strength in local units, vibrato shakes per
  // second, randomness in degrees (0..180), optional snapping to whole units, optional fade out.
  TweenPtr ShakeAnchorPos(Object& object, float duration, float strength, int vibrato, float randomness,
                          bool snapping, bool fadeOut);

  void CompleteAll();  // every tween, running or paused
  void KillAll();
  size_t Count() const;  // live top-level tweens and sequences
  void Update(float dt, float unscaledDt);

  // Shakes draw their directions from this generator (the engine's shared one); without it, from a
  // fixed local one.
  void SetRandom(Random* r) { random = r; }
  // Stamped on every tween created from now on.
  void SetGeneration(long g) { generation = g; }
  // Kills every tween of generation g except those linked to an object that is still alive: what a
  // scene leaves behind must not outlive it.
  void KillGeneration(long g);

 private:
  TweenPtr Add(TweenPtr t);
  TweenPtr AddPrimitive(const TweenPtr& t, float duration, Ease ease);
  void Prune();
  std::vector<TweenPtr> all;
  bool autoPlay = true;
  Ease defaultEase = Ease::OUT_QUAD;
  Random* random = nullptr;
  Random fallbackRandom{0x7A0C5EEDu};
  long generation = 0;
};

}  // namespace engine
