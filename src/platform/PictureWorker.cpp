#include "platform/PictureWorker.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace platform {

struct PictureWorker::Shared {
  std::mutex mutex;
  std::condition_variable wake, idle;
  std::deque<Job> jobs;
  std::vector<Done> done;
  size_t pending = 0;  // posted, not yet taken
  int busy = 0;        // threads drawing a picture
  bool stopping = false;
};

void PictureWorker::FreeSurface::operator()(SDL_Surface* s) const {
  if (s) SDL_FreeSurface(s);
}

PictureWorker::PictureWorker(bool offFrame, Rasteriser r)
    : rasterise(r ? std::move(r) : Rasteriser(&PictureWorker::Rasterise)),
      shared(std::make_shared<Shared>()) {
#ifdef ZOLVANI_PICTURE_THREAD
  if (offFrame) {
    for (int i = 0; i < THREADS; ++i)
      threads.emplace_back([state = shared, rasterise = rasterise] {
        std::unique_lock lock(state->mutex);
        while (true) {
          state->wake.wait(lock, [&] { return state->stopping || !state->jobs.empty(); });
          if (state->stopping) break;
          Job job = std::move(state->jobs.front());
          state->jobs.pop_front();
          ++state->busy;
          lock.unlock();
          Done result = rasterise(std::move(job));
          lock.lock();
          --state->busy;
          state->done.push_back(std::move(result));
          state->idle.notify_all();
        }
        state->idle.notify_all();
        lock.unlock();
        SDL_TLSCleanup();  // the error texts SDL_image left on this thread
      });
  }
#else
  (void)offFrame;
#endif
}

PictureWorker::~PictureWorker() {
  if (threads.empty()) return;
  std::unique_lock lock(shared->mutex);
  shared->stopping = true;
  shared->jobs.clear();
  shared->wake.notify_all();
  // A picture being drawn cannot be stopped half way; the run does not wait for it. The thread keeps
  // what it needs alive and ends once that picture is done (or with the process).
  const bool ended =
      shared->idle.wait_for(lock, std::chrono::milliseconds(50), [&] { return shared->busy == 0; });
  lock.unlock();
  for (std::thread& t : threads)
    if (ended)
      t.join();
    else
      t.detach();
}

void PictureWorker::Post(Job job) {
  if (threads.empty()) {
    Done result = rasterise(std::move(job));
    std::lock_guard lock(shared->mutex);
    ++shared->pending;
    shared->done.push_back(std::move(result));
    return;
  }
  std::lock_guard lock(shared->mutex);
  ++shared->pending;
  shared->jobs.push_back(std::move(job));
  shared->wake.notify_one();
}

std::vector<PictureWorker::Done> PictureWorker::Take() {
  std::lock_guard lock(shared->mutex);
  std::vector<Done> out = std::move(shared->done);
  shared->done.clear();
  shared->pending -= out.size();
  return out;
}

bool PictureWorker::WaitUntil(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(shared->mutex);
  return shared->idle.wait_until(lock, deadline, [&] { return shared->jobs.empty() && shared->busy == 0; });
}

size_t PictureWorker::Pending() const {
  std::lock_guard lock(shared->mutex);
  return shared->pending;
}

PictureWorker::Done PictureWorker::Rasterise(Job job) {
  Done result;
  result.job = std::move(job);
  const Job& j = result.job;
  SDL_RWops* rwops = j.svg ? SDL_RWFromConstMem(j.svg->data(), static_cast<int>(j.svg->size())) : nullptr;
  if (!rwops) {
    result.error = SDL_GetError();
    return result;
  }
  SurfacePtr surface(IMG_LoadSizedSVG_RW(rwops, j.rw, j.rh));
  SDL_RWclose(rwops);
  if (!surface) {
    result.error = IMG_GetError();
    return result;
  }
  if (surface->w != j.w || surface->h != j.h) {
    // Stretched to the box once, so that every frame copies it pixel for pixel.
    SurfacePtr exact(SDL_CreateRGBSurfaceWithFormat(0, j.w, j.h, 32, surface->format->format));
    if (exact && SDL_SoftStretchLinear(surface.get(), nullptr, exact.get(), nullptr) == 0)
      surface = std::move(exact);
  }
  result.surface = std::move(surface);
  return result;
}

}  // namespace platform
