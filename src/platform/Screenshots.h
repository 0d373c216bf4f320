#pragma once
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Viewport.h"

struct SDL_Renderer;

namespace engine {
class MainThreadQueue;
}

namespace platform {

// Writes what the renderer has drawn so far (before presenting), the part inside (x, y, w, h) or all
// of it when w is 0, to a PNG file. False, with the reason in `error`, when it cannot.
bool SavePng(SDL_Renderer* renderer, const std::string& path, std::string& error, int x = 0, int y = 0,
             int w = 0, int h = 0);

// The game's screenshot: the design area (`view`, inside any letterbox bars) of what the renderer has
// drawn so far, to a PNG file.
bool SaveViewPng(SDL_Renderer* renderer, const Viewport& view, const std::string& path, std::string& error);

// Screenshots the game asked for, taken from the next frame drawn. Each request's `done` runs on
// the main thread, through the engine's queue, with whether the file was written.
class Screenshots {
 public:
  using Done = std::function<void(bool)>;
  void Request(const std::string& path, Done done);
  bool Pending() const;
  // Writes every pending request with `write` and hands the results to `queue`.
  void Fulfil(const std::function<bool(const std::string&)>& write, engine::MainThreadQueue& queue);
  // The same with the game's writer (SaveViewPng); a file that cannot be written is reported to `logError`.
  void Fulfil(SDL_Renderer* renderer, const Viewport& view, engine::MainThreadQueue& queue,
              const std::function<void(const std::string&)>& logError);
  // The same, but only the frame is read now: the PNG is made and written on a thread of its own,
  // so the frame is presented without waiting for it. The file appears whole (written aside, then
  // renamed), and `done` follows through the queue. A build without threads writes it at the next
  // call instead, after the frame that asked has been shown (the title asks on its first frame).
  void FulfilInBackground(SDL_Renderer* renderer, const Viewport& view, engine::MainThreadQueue& queue,
                          const std::function<void(const std::string&)>& logError);
  // Waits for the files still being written (their `done` is posted to the queue).
  void Finish();
  ~Screenshots() { Finish(); }

 private:
  mutable std::mutex mutex;
  std::vector<std::pair<std::string, Done>> pending;
  std::vector<std::future<void>> writing;
  std::vector<std::function<void()>> later;  // without threads: written at the next call
};

}  // namespace platform
