#pragma once
// Marking a text that reads as the source's as meant so, or taking the mark away: a write of the
// language folder's marks file like every other write (locked, all or nothing, undone as one).
#include <optional>
#include <string>
#include <string_view>

#include "ui/write_answer.hpp"

namespace ui {

inline constexpr std::string_view kMarkTitle = "Do you want to mark this text as meant?";
inline constexpr std::string_view kUnmarkTitle = "Do you want to check this text again?";

// "Marked home.title in de_DE.js as meant", or with `meant` false "home.title in de_DE.js is
// checked again": the answer of a mark written.
std::string MarkedText(std::string_view path, std::string_view key, bool meant);

// The words below the question's title, naming the key, the file and where the mark is kept.
std::string MarkQuestion(std::string_view path, std::string_view key, bool meant);

// Why the mark of the cell (the column's path and the row's path text) cannot be written, or
// nothing: the column names no language, or the folder's marks file cannot be read.
std::optional<std::string> CheckMark(std::string_view path, std::string_view key);

// Sets (or, `meant` false, takes away) the mark in the folder's marks file, made empty first
// when the folder has none.
WriteAnswer MarkMeantHandler(std::string_view path, std::string_view key, bool meant);

// The marks file of the folder the column at `path` belongs to.
std::string MarksFileOf(std::string_view path);

}  // namespace ui
