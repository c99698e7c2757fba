/*
 * Hands a path to the desktop's opener as a child process and turns a failed setup, start, wait or
 * run into an error value. The child's three standard streams go to /dev/null, and the call blocks
 * until the child ends. Only exit status 0 counts as success.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "functions/opener.hpp"

extern char** environ;

namespace functions {
namespace {

#ifdef __APPLE__
constexpr const char* kOpener = "open";
#else
constexpr const char* kOpener = "xdg-open";
#endif

// Releases the spawn attributes on every way out.
struct FileActions {
  posix_spawn_file_actions_t actions;
  FileActions() { posix_spawn_file_actions_init(&actions); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
};

}  // namespace

types::Result<> OpenDowloadFolder(const std::string& path) {
  FileActions files;
  for (int fd : {0, 1, 2}) {
    const int flags = fd == 0 ? O_RDONLY : O_WRONLY;
    // The spawn functions return the error number instead of setting errno, so that return value
    // is what gets reported.
    if (int error = posix_spawn_file_actions_addopen(&files.actions, fd, "/dev/null", flags, 0); error != 0) {
      return std::unexpected(types::Error::System("exec", kOpener, error));
    }
  }
  // One argument vector and no shell: the path reaches the opener as it is, whatever it holds.
  std::string program = kOpener;
  // argv wants mutable characters, which a const path cannot give, hence the copy.
  std::string argument = path;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  if (int error = posix_spawnp(&child, kOpener, &files.actions, nullptr, argv, environ); error != 0) {
    return std::unexpected(types::Error::System("exec", kOpener, error));
  }
  int status = 0;
  // A signal can cut the wait short with EINTR while the child is still unreaped, so wait again.
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return std::unexpected(types::Error::System("wait", kOpener, errno));
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  const std::string how = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                            : "signal " + std::to_string(WTERMSIG(status));
  return std::unexpected(types::Error::Plain(std::string(kOpener) + " " + path + ": " + how));
}

}  // namespace functions
