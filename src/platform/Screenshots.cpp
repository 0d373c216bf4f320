/*
 * Saves what an SDL renderer has drawn as PNG files, either at once or by way of a queue of
 * requests. Requests wait in a list under a mutex until one of the fulfilling calls takes them all
 * and reads the frame back, so that call belongs on the renderer's thread, after drawing. The
 * pixels are copied first, which lets the background way encode and write them later while the
 * renderer goes on to other frames. Callbacks are posted to the main thread queue with the
 * outcome, not called from here.
 */
#include "platform/Screenshots.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "engine/Services.h"

namespace platform {

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The part (x, y, w, h) of what the renderer has drawn, opaque; all of it when w is 0.
SurfacePtr ReadFrame(SDL_Renderer* renderer, std::string& error, int x, int y, int w, int h) {
  // A zero or negative width or height selects the whole output and drops the offset: x = 10, w =
  // 0, h = 50 reads everything from 0, 0.
  if (w <= 0 || h <= 0) {
    x = y = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) {
      error = SDL_GetError();
      return {nullptr, SDL_FreeSurface};
    }
  }
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
  if (!surface) {
    error = SDL_GetError();
    return surface;
  }
  SDL_Rect area{x, y, w, h};
  if (SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) != 0) {
    error = SDL_GetError();
    return {nullptr, SDL_FreeSurface};
  }
  // The frame is opaque; a PNG with the renderer's leftover alpha would look washed out.
  SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_NONE);
  for (int row = 0; row < h; ++row) {
    // Rows are stepped by the pitch in bytes, since a surface may pad its rows beyond w pixels.
    // The OR sets only the alpha byte: 0x80102030 becomes 0xFF102030.
    auto* p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                        static_cast<ptrdiff_t>(row) * surface->pitch);
    for (int col = 0; col < w; ++col) p[col] |= 0xFF000000u;
  }
  return surface;
}

}  // namespace

bool SavePng(SDL_Renderer* renderer, const std::string& path, std::string& error, int x, int y, int w,
             int h) {
  SurfacePtr surface = ReadFrame(renderer, error, x, y, w, h);
  if (!surface) return false;
  if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
    error = std::string("cannot write ") + path + ": " + IMG_GetError();
    return false;
  }
  return true;
}

bool SaveViewPng(SDL_Renderer* renderer, const Viewport& view, const std::string& path, std::string& error) {
  // The casts drop fractions, so a left edge of 12.7 reads from pixel 12. A view less than a pixel
  // wide or high becomes 0, which reads the whole output.
  return SavePng(renderer, path, error, static_cast<int>(view.X()), static_cast<int>(view.Y()),
                 static_cast<int>(view.Width()), static_cast<int>(view.Height()));
}

// Returns once the started and the postponed writes have run. Their callbacks are then only
// posted, so the queue must still exist here and be run afterwards for them to be heard. Requests
// still pending are left alone.
void Screenshots::Finish() {
  for (auto& w : writing) w.wait();
  writing.clear();
  std::vector<std::function<void()>> now;
  now.swap(later);
  for (auto& write : now) write();
}

void Screenshots::FulfilInBackground(SDL_Renderer* renderer, const Viewport& view,
                                     engine::MainThreadQueue& queue,
                                     const std::function<void(const std::string&)>& logError) {
  // Writes postponed by the previous call run before new frames are read, so reading and encoding
  // fall in different calls.
  std::vector<std::function<void()>> due;
  due.swap(later);
  for (auto& write : due) write();
  std::vector<std::pair<std::string, Done>> now;
  {
    // The lock covers only the swap, so a request made during the slow work below neither waits
    // nor gets lost: it joins the next round.
    std::lock_guard<std::mutex> lock(mutex);
    now.swap(pending);
  }
  // Only finished futures are dropped: destroying one from std::async that is still running would
  // block until its write ends.
  std::erase_if(writing, [](const std::future<void>& w) {
    return w.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
  for (auto& request : now) {
    const std::string path = request.first;
    Done done = std::move(request.second);
    std::string error;
    // Shared ownership keeps the lambda below copyable, as std::function requires, and frees the
    // pixels with its last copy.
    std::shared_ptr<SDL_Surface> frame(
        ReadFrame(renderer, error, static_cast<int>(view.X()), static_cast<int>(view.Y()),
                  static_cast<int>(view.Width()), static_cast<int>(view.Height()))
            .release(),
        SDL_FreeSurface);
    if (!frame) {
      if (logError) logError("screenshot: " + error);
      if (done) queue.Post([done = std::move(done)] { done(false); });
      continue;
    }
    auto write = [frame, path, done = std::move(done), &queue, logError] {
      // Written under another name and then renamed, so an unfinished picture never stands at the
      // requested path.
      const std::string aside = path + ".part";
      bool ok = IMG_SavePNG(frame.get(), aside.c_str()) == 0 && std::rename(aside.c_str(), path.c_str()) == 0;
      std::string error = ok ? "" : std::string("cannot write ") + path + ": " + IMG_GetError();
      if (!ok) std::remove(aside.c_str());
      // Told on the main thread, where the log and the game live.
      queue.Post([done, ok, error, logError] {
        if (!ok && logError) logError("screenshot: " + error);
        if (done) done(ok);
      });
    };
#ifdef ZOLVANI_NO_THREADS
    later.push_back(std::move(write));  // no thread to start (the browser build)
#else
    writing.push_back(std::async(std::launch::async, [write = std::move(write)] {
      write();
      SDL_TLSCleanup();  // the error text SDL keeps for this thread, else left behind when it ends
    }));
#endif
  }
}

void Screenshots::Request(const std::string& path, Done done) {
  std::lock_guard<std::mutex> lock(mutex);
  pending.emplace_back(path, std::move(done));
}

bool Screenshots::Pending() const {
  std::lock_guard<std::mutex> lock(mutex);
  return !pending.empty();
}

void Screenshots::Fulfil(const std::function<bool(const std::string&)>& write,
                         engine::MainThreadQueue& queue) {
  std::vector<std::pair<std::string, Done>> now;
  {
    std::lock_guard<std::mutex> lock(mutex);
    now.swap(pending);
  }
  for (auto& [path, done] : now) {
    bool ok = write(path);
    if (done) queue.Post([done = std::move(done), ok] { done(ok); });
  }
}

void Screenshots::Fulfil(SDL_Renderer* renderer, const Viewport& view, engine::MainThreadQueue& queue,
                         const std::function<void(const std::string&)>& logError) {
  // The lambda may capture by reference because the other overload calls it before returning.
  Fulfil(
      [&](const std::string& path) {
        std::string error;
        bool ok = SaveViewPng(renderer, view, path, error);
        if (!ok && logError) logError("screenshot: " + error);
        return ok;
      },
      queue);
}

}  // namespace platform
