/*
 * Runs both readers on real pipes, /proc and temporary files, so that short reads, absent sizes
 * and opens that could block come from the system itself. The pipe tests write from a second
 * thread while the test's own thread reads, and closing the write end marks the end of the data.
 * Refusals are checked by their error text.
 */
#include "functions/read_all.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include <gtest/gtest.h>

#include "functions/test_support.hpp"
#include "functions/unique_fd.hpp"

namespace {

using testsupport::TempDir;
using testsupport::WriteBytes;

TEST(ReadAllTest, GathersShortReadsUntilTheEnd) {
  // A pipe hands over at most what has been written so far: every read is short.
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  functions::UniqueFd reader(ends[0]);
  std::string sent;
  for (int i = 0; i < 300; ++i) sent += "chunk " + std::to_string(i) + "\n";
  std::thread writer([&, fd = ends[1]] {
    for (std::size_t at = 0; at < sent.size(); at += 7) {
      const auto piece = sent.substr(at, 7);
      if (::write(fd, piece.data(), piece.size()) != static_cast<ssize_t>(piece.size())) break;
    }
    ::close(fd);
  });
  auto got = functions::ReadAll("pipe", reader.get(), functions::kNoReadLimit);
  // Joined before an ASSERT can leave the test: destroying a thread that is still joinable ends
  // the whole program.
  writer.join();
  ASSERT_TRUE(got.has_value()) << got.error().text;
  EXPECT_EQ(*got, sent);
}

TEST(ReadAllTest, SizeWithoutAReportedSizeIsReadWhole) {
  // Files of /proc report a size of 0 and hold text all the same.
  functions::UniqueFd fd(::open("/proc/self/status", O_RDONLY));
  ASSERT_TRUE(fd.valid());
  auto got = functions::ReadAll("/proc/self/status", fd.get(), functions::kNoReadLimit);
  ASSERT_TRUE(got.has_value());
  EXPECT_NE(got->find("Name:"), std::string::npos);
}

TEST(ReadAllTest, MoreThanTheLimitIsAnError) {
  // Exactly one megabyte, so that the message's limit >> 20 comes out as 1.
  const std::size_t limit = std::size_t{1} << 20;
  TempDir dir;
  WriteBytes(dir / "at", std::string(limit, 'x'));
  WriteBytes(dir / "above", std::string(limit + 1, 'x'));
  auto at = functions::ReadRegularFile(dir / "at", limit);
  ASSERT_TRUE(at.has_value());
  EXPECT_EQ(at->size(), limit);
  // One byte over, 1048577 against 1048576, is refused from the reported size before anything is
  // read.
  auto above = functions::ReadRegularFile(dir / "above", limit);
  ASSERT_FALSE(above.has_value());
  EXPECT_EQ(above.error().text, "read " + (dir / "above") + ": file is larger than 1 MB (1048577 bytes)");

  // Without a reported size the limit still holds, counted as the bytes come.
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  functions::UniqueFd reader(ends[0]);
  std::thread writer([fd = ends[1]] {
    const std::string block(4096, 'z');
    for (int i = 0; i < 2; ++i) {
      if (::write(fd, block.data(), block.size()) < 0) break;
    }
    ::close(fd);
  });
  // 4196 bytes take the first block of 4096 and leave room for 100, so the second goes over
  // whether it comes alone or together with the first. The reader stays open after the refusal, so
  // the writer can still finish.
  auto piped = functions::ReadAll("pipe", reader.get(), 4096 + 100);
  writer.join();
  ASSERT_FALSE(piped.has_value());
  EXPECT_TRUE(piped.error().text.starts_with("read pipe: file is larger than")) << piped.error().text;
}

TEST(ReadRegularFileTest, RefusesAtOnceWhatIsNoRegularFile) {
  TempDir dir;
  // Nothing ever opens this pipe for writing, so an open that waited for a writer would hang here.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
  // The link is followed to a device that never ends; with no read limit below, only the check of
  // its type stops the reading.
  ASSERT_EQ(::symlink("/dev/zero", (dir / "zero").c_str()), 0);
  ::mkdir((dir / "folder").c_str(), 0755);
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"pipe", "read " + (dir / "pipe") + ": not a regular file"},
      {"zero", "read " + (dir / "zero") + ": not a regular file"},
      {"folder", "read " + (dir / "folder") + ": is a directory"},
      {"missing", "open " + (dir / "missing") + ": no such file or directory"},
  };
  for (const auto& c : cases) {
    auto got = functions::ReadRegularFile(dir / c.name, functions::kNoReadLimit);
    ASSERT_FALSE(got.has_value()) << c.name;
    EXPECT_EQ(got.error().text, c.text);
  }
}

}  // namespace
