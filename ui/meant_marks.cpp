#include "ui/meant_marks.hpp"

#include <fcntl.h>

#include <cerrno>

#include "functions/file_set.hpp"
#include "functions/language_names.hpp"
#include "functions/meant_marks.hpp"
#include "functions/read_all.hpp"
#include "functions/unique_fd.hpp"
#include "ui/confirmation.hpp"
#include "ui/stale.hpp"

namespace ui {
namespace {

std::string Failure(std::string_view path, std::string_view reason) {
  return "Error marking the text in " + FileNameOf(path) + ": " + std::string(reason);
}

// An empty marks file where the folder has none, which reads as no marks: the write that
// follows replaces it as it replaces any file, and an undo gives it back empty.
types::Result<> MakeMarksFile(const std::string& file) {
  functions::UniqueFd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644));
  if (!fd && errno != EEXIST) return std::unexpected(types::Error::System("create", file, errno));
  return {};
}

}  // namespace

std::string MarksFileOf(std::string_view path) {
  return FolderOfColumn(path) + "/" + std::string(functions::kMarksFileName);
}

std::string MarkedText(std::string_view path, std::string_view key, bool meant) {
  if (meant) return "Marked " + std::string(key) + " in " + FileNameOf(path) + " as meant";
  return std::string(key) + " in " + FileNameOf(path) + " is checked again";
}

std::string MarkQuestion(std::string_view path, std::string_view key, bool meant) {
  const std::string cell = std::string(key) + " in " + FileNameOf(path);
  const std::string file(functions::kMarksFileName);
  if (meant) return cell + " reads as the source does, and is meant to. The mark is kept in " + file + ".";
  return cell + " will be reported again while it reads as the source does. The mark is taken out of " + file + ".";
}

std::optional<std::string> CheckMark(std::string_view path, std::string_view key) {
  if (key.empty()) return Failure(path, "no key was given");
  if (!functions::ColumnCodeOf(FileNameOf(path))) return Failure(path, FileNameOf(path) + " names no language");
  if (auto marks = functions::ReadMeantMarks(FolderOfColumn(path)); !marks) return Failure(path, marks.error().text);
  return std::nullopt;
}

WriteAnswer MarkMeantHandler(std::string_view path, std::string_view key, bool meant) {
  if (auto refusal = CheckMark(path, key)) return {std::move(*refusal), {}};
  const std::string file = MarksFileOf(path);
  if (auto made = MakeMarksFile(file); !made) return {Failure(path, made.error().text), {}};
  auto set = functions::LockedSet::Open({file});
  if (!set) return {Failure(path, set.error().error.text), {}};
  auto bytes = functions::WithMeantMark(set->bytes(0), *functions::ColumnCodeOf(FileNameOf(path)), key, meant);
  if (!bytes) return {Failure(path, std::string(functions::kMarksFileName) + ": " + bytes.error().text), {}};
  auto changes = std::move(*set).Replace({std::move(*bytes)});
  if (!changes) return {Failure(path, changes.error().error.text), {}};
  return {MarkedText(path, key, meant), std::move(*changes)};
}

}  // namespace ui
