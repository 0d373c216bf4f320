/*
 * Default device services: file calls take an error code, so failure gives false instead of an
 * exception, and both logs go to standard error, flushed per message.
 */
#include "engine/Device.h"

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

}  // namespace engine
