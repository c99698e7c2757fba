#pragma once
// The page tree compiled into the binary (generated at build time from frontend/dist).
#include <span>

#include "shell/page_tree.hpp"

std::span<const shell::PageFile> EmbeddedPages();
