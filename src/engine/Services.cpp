#include "engine/Services.h"

#include <filesystem>
#include <iostream>

namespace engine {

bool Device::FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

bool Device::DeleteFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::remove(path, ec);
}

void Device::LogError(const std::string& message) {
  std::cerr << "zolvani: " << message << std::endl;
}

void Device::Log(const std::string& message) {
  std::cerr << "zolvani: " << message << std::endl;
}

void MainThreadQueue::Post(std::function<void()> task) {
  std::lock_guard<std::mutex> lock(mutex);
  tasks.push_back(std::move(task));
}

void MainThreadQueue::RunPending() {
  std::vector<std::function<void()>> now;
  {
    std::lock_guard<std::mutex> lock(mutex);
    now.swap(tasks);
  }
  for (auto& t : now) t();
}

}  // namespace engine
