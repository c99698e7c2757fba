#pragma once
// The window lives in a module of its own beside the executable, loaded only to open it:
// loading and linking GTK and WebKit takes longer than the whole of `keldrane check`, which
// has no use for them.
#include <expected>
#include <string>

inline constexpr const char* kWindowModuleName = "libkeldrane_window.so";
inline constexpr const char* kWindowEntryName = "KeldraneWindowMain";

// Opens the window and runs it until the application quits; answers the exit status. Takes the
// program's command line as main() has it.
using WindowEntry = int (*)(int argc, char** argv);

// The module's entry, loaded from the executable's own folder, or why it could not be.
std::expected<WindowEntry, std::string> LoadWindow();
