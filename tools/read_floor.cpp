// The floor under `keldrane check`: reads every byte of every file in a folder (and in its
// folders, as a folder of one folder per language holds them) and sums them, the least any
// reading of those files can cost. The bench times it beside the check on the same folder.
//   read_floor FOLDER   prints the sum
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace {

char buffer[1 << 20];

// Plain C calls alone, so that the floor is the reading and not a runtime's start.
unsigned long SumFile(const char* path) {
  unsigned long sum = 0;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
    for (ssize_t i = 0; i < got; ++i) sum += static_cast<unsigned char>(buffer[i]);
  }
  ::close(fd);
  return sum;
}

unsigned long SumFolder(const char* path, int depth) {
  unsigned long sum = 0;
  DIR* dir = ::opendir(path);
  if (dir == nullptr) return 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    char child[4096];
    if (std::snprintf(child, sizeof child, "%s/%s", path, entry->d_name) >= static_cast<int>(sizeof child)) continue;
    // The listing mostly tells the kind; a link or an unknown one is asked about.
    bool folder = entry->d_type == DT_DIR;
    bool file = entry->d_type == DT_REG;
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat st {};
      if (::stat(child, &st) != 0) continue;
      folder = S_ISDIR(st.st_mode);
      file = S_ISREG(st.st_mode);
    }
    if (folder && depth < 2) sum += SumFolder(child, depth + 1);
    if (file) sum += SumFile(child);
  }
  ::closedir(dir);
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: read_floor FOLDER\n");
    return 2;
  }
  std::printf("%lu\n", SumFolder(argv[1], 0));
  return 0;
}
