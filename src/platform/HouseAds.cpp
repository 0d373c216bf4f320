#include "platform/HouseAds.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "platform/PlatformTexts.h"

namespace platform {

#ifdef __EMSCRIPTEN__
// In a browser there are no threads: the network's jobs wait in a list that the frame looks at (the
// engine's main-thread queue runs a look each frame while any job waits), so events arrive between
// frames as they would from a worker.
class HouseAds::Worker : public std::enable_shared_from_this<HouseAds::Worker> {
 public:
  using Clock = std::chrono::steady_clock;
  void Post(float seconds, std::function<void()> job) {
    jobs.push_back(
        {Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(seconds)),
         std::move(job)});
    if (!looking) Look();
  }
  std::thread::id Id() const { return std::this_thread::get_id(); }

 private:
  struct Job {
    Clock::time_point due;
    std::function<void()> run;
  };
  void Look() {
    looking = true;
    std::weak_ptr<Worker> self = weak_from_this();
    engine::Engine::Get().GetMainThread().Post([self] {
      if (auto worker = self.lock()) worker->RunDue();
    });
  }
  void RunDue() {
    looking = false;
    auto now = Clock::now();
    std::deque<Job> due;
    for (auto it = jobs.begin(); it != jobs.end();) {
      if (it->due <= now) {
        due.push_back(std::move(*it));
        it = jobs.erase(it);
      } else {
        ++it;
      }
    }
    std::stable_sort(due.begin(), due.end(), [](const Job& a, const Job& b) { return a.due < b.due; });
    for (auto& job : due) job.run();
    if (!jobs.empty() && !looking) Look();
  }
  std::deque<Job> jobs;
  bool looking = false;
};
#else
// Runs the network's side of things: finishes loads after their delay and raises events.
class HouseAds::Worker {
 public:
  using Clock = std::chrono::steady_clock;
  Worker() : thread([this] { Run(); }) {}
  ~Worker() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    thread.join();
  }
  void Post(float seconds, std::function<void()> job) {
    {
      std::lock_guard lock(mutex);
      jobs.push_back(
          {Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(seconds)),
           std::move(job)});
    }
    wake.notify_all();
  }
  std::thread::id Id() const { return thread.get_id(); }

 private:
  struct Job {
    Clock::time_point due;
    std::function<void()> run;
  };
  void Run() {
    std::unique_lock lock(mutex);
    while (!stopping) {
      if (jobs.empty()) {
        wake.wait(lock);
        continue;
      }
      auto next = jobs.begin();
      for (auto it = jobs.begin(); it != jobs.end(); ++it)
        if (it->due < next->due) next = it;
      if (next->due > Clock::now()) {
        wake.wait_until(lock, next->due);
        continue;
      }
      auto job = std::move(next->run);
      jobs.erase(next);
      lock.unlock();
      job();
      lock.lock();
    }
  }
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> jobs;
  bool stopping = false;
  std::thread thread;  // last: starts once the rest is ready
};
#endif

namespace {

// What an advert shares with the worker. Handlers run under the lock, so Destroy() cannot return
// while one is running, and none runs after it.
struct AdState {
  std::mutex mutex;
  engine::AdEvents events;
  bool destroyed = false;
  std::atomic<bool> loaded{false};

  template <class F>
  void Raise(F pick) {
    std::lock_guard lock(mutex);
    if (destroyed) return;
    pick(events);
  }
  void Drop() {
    std::lock_guard lock(mutex);
    destroyed = true;
    events = {};
  }
};

bool Japanese(const HouseAds::Options& o) {
  return o.japanese && o.japanese();
}

// One advert's objects, made from its template with their texts filled; nullptr when the template is
// missing or bad (logged the first time only: a card is built at every showing).
engine::Object* Build(HouseAds::Cards& shared, const char* templatePath, bool japanese, size_t turn = 0) {
  if (shared.broken.count(templatePath)) return nullptr;
  auto& eng = engine::Engine::Get();
  engine::Object* root = eng.Instantiate(templatePath, {0, 0, 0});
  if (root)
    PlatformTexts::Load().Fill(*root, japanese, turn);
  else
    shared.broken.insert(templatePath);
  return root;
}

// A template that builds but cannot serve: said once, then treated as broken.
void Refuse(HouseAds::Cards& shared, engine::Object& root, const char* templatePath, const char* problem) {
  shared.broken.insert(templatePath);
  engine::Engine::Get().GetDevice().LogError(std::string(templatePath) + problem);
  engine::Engine::Get().Destroy(root);
}

// The first button at or below `root`: the card's close button.
engine::Object* FirstButton(engine::Object& root) {
  engine::Object* found = nullptr;
  root.Visit([&](engine::Object& o) {
    if (!found && o.GetComponent<engine::Button>()) found = &o;
  });
  return found;
}

// Sits on an advert's (always shown) object and reveals its content once the load is done.
class HouseAdView : public engine::Component {
 public:
  HouseAdView(std::shared_ptr<AdState> state, engine::Handle content)
      : state(std::move(state)), content(std::move(content)) {}
  const char* TypeName() const override { return "HouseAdView"; }
  void Update() override {
    if (content && !content->ActiveSelf() && state->loaded) content->SetActive(true);
  }

 private:
  std::shared_ptr<AdState> state;
  engine::Handle content;
};

class HouseBanner : public engine::BannerView {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/HouseAdBanner";
  HouseBanner(std::shared_ptr<HouseAds::Worker> worker, HouseAds::Options options,
              std::shared_ptr<HouseAds::Cards> shared, engine::AdSize size, engine::AdPosition position)
      : worker(std::move(worker)),
        options(std::move(options)),
        shared(std::move(shared)),
        size(size),
        position(position) {}
  ~HouseBanner() override { Destroy(); }
  void SetEvents(engine::AdEvents events) override {
    std::lock_guard lock(state->mutex);
    state->events = std::move(events);
  }
  void LoadAd(const engine::AdRequest&) override {
    if (view || state->destroyed) return;
    engine::Object* root = Build(*shared, TEMPLATE, Japanese(options));
    engine::Object* content = root && !root->Children().empty() ? root->Children().front().get() : nullptr;
    if (!content) {
      // The template's first child is what shows once the advert has loaded.
      const std::string why = std::string(TEMPLATE) + (root ? " has nothing to show" : " cannot be built");
      if (root) Refuse(*shared, *root, TEMPLATE, " has nothing to show");
      Fail(why);
      return;
    }
    // The network decides where a banner goes and how big it is; the template, what is on it.
    const bool top = position == engine::AdPosition::TOP;
    const engine::Vec2 wh{static_cast<float>(size.width), static_cast<float>(size.height)};
    root->MakeUi(engine::RectTransform{top ? engine::Anchor::TOP : engine::Anchor::BOTTOM, wh});
    root->SetLocalPosition({0, top ? -wh.y / 2 : wh.y / 2, 0});
    content->SetActive(false);
    engine::Engine::Get().AddComponent<HouseAdView>(*root, state, content->GetHandle());
    view = root->GetHandle();
    auto s = state;
    worker->Post(options.loadSeconds, [s] {
      s->loaded = true;
      s->Raise([](engine::AdEvents& e) {
        if (e.onAdLoaded) e.onAdLoaded();
      });
    });
  }
  void Destroy() override {
    state->Drop();
    if (view && engine::Engine::Exists()) engine::Engine::Get().Destroy(*view);
    view = engine::Handle();
  }

 private:
  void Fail(const std::string& why) {
    auto s = state;
    worker->Post(0, [s, why] {
      s->Raise([&why](engine::AdEvents& e) {
        if (e.onAdFailedToLoad) e.onAdFailedToLoad(why);
      });
    });
  }

  std::shared_ptr<HouseAds::Worker> worker;
  HouseAds::Options options;
  std::shared_ptr<HouseAds::Cards> shared;
  engine::AdSize size;
  engine::AdPosition position;
  std::shared_ptr<AdState> state = std::make_shared<AdState>();
  engine::Handle view;
};

class HouseInterstitial : public engine::InterstitialAd {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/HouseAdInterstitial";
  HouseInterstitial(std::shared_ptr<HouseAds::Worker> worker, HouseAds::Options options,
                    std::shared_ptr<HouseAds::Cards> cards)
      : worker(std::move(worker)), options(std::move(options)), cards(std::move(cards)) {}
  ~HouseInterstitial() override { Destroy(); }
  void SetEvents(engine::AdEvents events) override {
    std::lock_guard lock(state->mutex);
    state->events = std::move(events);
  }
  void LoadAd(const engine::AdRequest&) override {
    auto s = state;
    worker->Post(options.loadSeconds, [s] {
      s->loaded = true;
      s->Raise([](engine::AdEvents& e) {
        if (e.onAdLoaded) e.onAdLoaded();
      });
    });
  }
  bool IsLoaded() const override {
    std::lock_guard lock(state->mutex);
    return state->loaded && !state->destroyed;
  }
  bool Show() override {
    if (!IsLoaded() || card) return false;
    if (!BuildCard()) return false;
    auto s = state;
    worker->Post(0, [s] {
      s->Raise([](engine::AdEvents& e) {
        if (e.onAdOpening) e.onAdOpening();
      });
    });
    return true;
  }
  void Destroy() override {
    state->Drop();
    if (card && engine::Engine::Exists()) engine::Engine::Get().Destroy(*card);
    card = engine::Handle();
  }

 private:
  bool BuildCard() {
    engine::Object* root = Build(*cards, TEMPLATE, Japanese(options), cards->shown++);
    engine::Object* close = root ? FirstButton(*root) : nullptr;
    if (!close) {
      // Without a way to close it the card would trap the player: show nothing instead.
      if (root) Refuse(*cards, *root, TEMPLATE, " has no close button");
      return false;
    }
    auto s = state;
    auto w = worker;
    engine::Handle self = root->GetHandle();
    close->GetComponent<engine::Button>()->onClickListener = [s, w, self] {
      if (!self) return;
      engine::Engine::Get().Destroy(*self);
      w->Post(0, [s] {
        s->Raise([](engine::AdEvents& e) {
          if (e.onAdClosed) e.onAdClosed();
        });
      });
    };
    card = self;
    cards->close = close->GetHandle();
    return true;
  }

  std::shared_ptr<HouseAds::Worker> worker;
  HouseAds::Options options;
  std::shared_ptr<HouseAds::Cards> cards;
  std::shared_ptr<AdState> state = std::make_shared<AdState>();
  engine::Handle card;
};

}  // namespace

HouseAds::HouseAds() : HouseAds(Options{}) {}
HouseAds::HouseAds(Options o)
    : options(std::move(o)), worker(std::make_shared<Worker>()), cards(std::make_shared<Cards>()) {}
HouseAds::~HouseAds() = default;

void HouseAds::Initialize(std::function<void()> done) {
  if (done) worker->Post(0, std::move(done));
}

engine::AdSize HouseAds::AnchoredAdaptiveBannerSize(int width) {
  // Adaptive banners are about a sixth of the width high on a phone held upright.
  return {width, width * 50 / 320};
}

std::unique_ptr<engine::BannerView> HouseAds::CreateBanner(const std::string&, engine::AdSize size,
                                                           engine::AdPosition position) {
  return std::make_unique<HouseBanner>(worker, options, cards, size, position);
}

std::unique_ptr<engine::InterstitialAd> HouseAds::CreateInterstitial(const std::string&) {
  return std::make_unique<HouseInterstitial>(worker, options, cards);
}

std::thread::id HouseAds::WorkerThread() const {
  return worker->Id();
}

engine::Object* HouseAds::ShownCloseControl() {
  engine::Object* close = cards->close.Get();
  return close && !close->Destroyed() && close->ActiveInHierarchy() ? close : nullptr;
}

}  // namespace platform
