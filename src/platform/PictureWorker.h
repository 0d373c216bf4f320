#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

struct SDL_Surface;

// The browser build has no threads: there every picture is rasterised in place.
#if !defined(ZOLVANI_NO_THREADS) && !defined(__EMSCRIPTEN__)
#define ZOLVANI_PICTURE_THREAD 1
#endif

namespace platform {

// Rasterises SVG pictures to surfaces. Off the frame, on threads of its own: a slow picture then
// shows a few frames late instead of holding up every frame, and the end of the run never waits for
// it (a job still running at exit is left to its thread). In place where there is no thread, or when
// every picture must be there on the frame that first asks for it (a headless run's screenshots).
class PictureWorker {
 public:
  struct FreeSurface {
    void operator()(SDL_Surface* s) const;
  };
  using SurfacePtr = std::unique_ptr<SDL_Surface, FreeSurface>;
  struct Job {
    std::string path;
    int w = 0, h = 0;    // the box the picture is drawn into
    int rw = 0, rh = 0;  // the size SDL_image draws at (the picture's aspect), stretched to the box after
    std::shared_ptr<const std::string> svg;
  };
  struct Done {
    Job job;
    SurfacePtr surface;  // exactly w x h; null when the picture could not be drawn
    std::string error;
  };

  // What makes a picture; Rasterise unless a test stands in a slower one.
  using Rasteriser = std::function<Done(Job)>;
  explicit PictureWorker(bool offFrame, Rasteriser rasterise = {});
  ~PictureWorker();
  PictureWorker(const PictureWorker&) = delete;
  PictureWorker& operator=(const PictureWorker&) = delete;

  // Threads off the frame: a new screen's pictures are made two at a time.
  static constexpr int THREADS = 2;
  bool OffFrame() const { return !threads.empty(); }
  // Starts a job; in place, it is done before Post returns.
  void Post(Job job);
  // The jobs finished since the last call.
  std::vector<Done> Take();
  // Jobs posted and not yet taken.
  size_t Pending() const;
  // Waits until every job posted is done, or the deadline passes; true when all are done.
  bool WaitUntil(std::chrono::steady_clock::time_point deadline);

  static Done Rasterise(Job job);

 private:
  struct Shared;
  Rasteriser rasterise;
  std::shared_ptr<Shared> shared;  // the thread holds it too: it may outlive the worker at exit
  std::vector<std::thread> threads;
};

}  // namespace platform
