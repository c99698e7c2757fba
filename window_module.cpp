#include "window_module.hpp"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The folder of the running executable, wherever it was started from.
std::expected<std::string, std::string> ExecutableFolder() {
  std::string path(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  if (length < 0) return std::unexpected(std::string("readlink /proc/self/exe: ") + std::strerror(errno));
  path.resize(static_cast<std::size_t>(length));
  return path.substr(0, path.rfind('/'));
}

}  // namespace

std::expected<WindowEntry, std::string> LoadWindow() {
  auto folder = ExecutableFolder();
  if (!folder) return std::unexpected(folder.error());
  const std::string path = *folder + "/" + kWindowModuleName;
  // Kept open for the life of the process: the window runs until it ends.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) return std::unexpected(std::string(::dlerror()));
  void* entry = ::dlsym(module, kWindowEntryName);
  if (entry == nullptr) return std::unexpected(std::string(::dlerror()));
  return reinterpret_cast<WindowEntry>(entry);
}
