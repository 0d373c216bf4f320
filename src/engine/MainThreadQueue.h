#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Tasks other threads hand to the main thread; run by the engine in its frame (with delayed calls).
class MainThreadQueue {
 public:
  void Post(std::function<void()> task);
  void RunPending();

 private:
  std::mutex mutex;
  std::vector<std::function<void()>> tasks;
};

}  // namespace engine
