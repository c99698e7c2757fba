#include "functions/file_lock.hpp"

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "functions/atomic_write.hpp"
#include "functions/test_support.hpp"

namespace {

using testsupport::TempDir;
using testsupport::WriteBytes;

functions::LockedFile Lock(const std::string& path) {
  auto resolved = functions::ResolveTarget(path);
  if (!resolved) throw std::runtime_error(resolved.error().text);
  auto file = functions::LockedFile::Open(path, *resolved);
  if (!file) throw std::runtime_error(file.error().text);
  return std::move(*file);
}

ino_t InodeOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) throw std::runtime_error("cannot stat " + path);
  return st.st_ino;
}

// Waits until some process or thread is blocked on a lock of the file with inode `inode`, as
// /proc/locks shows ("->" marks a waiter).
bool SomeoneWaitsFor(ino_t inode) {
  const std::string mark = ":" + std::to_string(inode) + " ";
  for (int tries = 0; tries < 2000; ++tries) {
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
      if (line.find("->") != std::string::npos && line.find(mark) != std::string::npos) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

TEST(LockedFileTest, OneHolderAtATimeWhateverTheName) {
  // A read-modify-write that loses updates unless the holders take turns; half of the
  // threads come through a hard link, half through a symbolic link.
  TempDir dir;
  WriteBytes(dir / "file.js", "x");
  ASSERT_EQ(::link((dir / "file.js").c_str(), (dir / "hard.js").c_str()), 0);
  ASSERT_EQ(::symlink("file.js", (dir / "soft.js").c_str()), 0);
  int counter = 0;
  auto bump = [&](const std::string& path) {
    for (int i = 0; i < 500; ++i) {
      const auto lock = Lock(path);
      const int seen = counter;
      std::this_thread::yield();
      counter = seen + 1;
    }
  };
  std::vector<std::thread> threads;
  for (const char* name : {"file.js", "hard.js", "soft.js", "hard.js"}) threads.emplace_back(bump, dir / name);
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(counter, 4 * 500);
}

TEST(LockedFileTest, DifferentFilesDoNotWaitForEachOther) {
  TempDir dir;
  WriteBytes(dir / "a.js", "a");
  WriteBytes(dir / "b.js", "b");
  const auto held = Lock(dir / "a.js");
  bool other_done = false;
  std::thread other([&] {
    const auto lock = Lock(dir / "b.js");
    other_done = true;
  });
  other.join();  // were both files behind one lock, this would wait for ever
  EXPECT_TRUE(other_done);
}

TEST(LockedFileTest, WaiterOnAFileRenamedAwayLocksTheNewOne) {
  TempDir dir;
  const std::string path = dir / "de_DE.js";
  WriteBytes(path, "old");
  const ino_t old_inode = InodeOf(path);
  std::optional<functions::LockedFile> held = Lock(path);
  ino_t locked_inode = 0;
  std::string read_back;
  std::thread waiter([&] {
    const auto lock = Lock(path);
    locked_inode = lock.status().st_ino;
  });
  // The waiter has the old file open and waits for its lock; the holder then renames a new
  // file over it, as a replacement does, and lets go.
  ASSERT_TRUE(SomeoneWaitsFor(old_inode));
  WriteBytes(dir / "next", "new");
  ASSERT_EQ(::rename((dir / "next").c_str(), path.c_str()), 0);
  held.reset();
  waiter.join();
  EXPECT_NE(locked_inode, old_inode);
  EXPECT_EQ(locked_inode, InodeOf(path));
}

TEST(LockedFileTest, RefusesWhatIsNotAnExistingRegularFile) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("/dev/zero", (dir / "zero").c_str()), 0);
  const struct {
    std::string name;
    std::string text;
    int code;
  } cases[] = {
      {"missing", "no such file or directory", ENOENT},
      {"pipe", "not a regular file", 0},
      {"zero", "not a regular file", 0},
  };
  for (const auto& c : cases) {
    auto file = functions::LockedFile::Open(dir / c.name, dir / c.name);
    ASSERT_FALSE(file.has_value()) << c.name;
    EXPECT_EQ(file.error().text, "open " + (dir / c.name) + ": " + c.text);
    EXPECT_EQ(file.error().code, c.code) << c.name;
  }
}

TEST(LockedFileTest, ReadOnlyFileIsLockedButNotWritable) {
  TempDir dir;
  WriteBytes(dir / "f.js", "x");
  ASSERT_EQ(::chmod((dir / "f.js").c_str(), 0444), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  const auto child = testsupport::InChild([&] {
    if (!testsupport::DropPrivileges()) return std::string("cannot drop privileges");
    auto file = functions::LockedFile::Open(dir / "f.js", dir / "f.js");
    if (!file) return file.error().text;
    return std::string(file->writable() ? "writable" : "read-only ") + std::to_string(file->write_error());
  });
  ASSERT_EQ(child.status, 0);
  EXPECT_EQ(child.report, "read-only " + std::to_string(EACCES));
}

}  // namespace
