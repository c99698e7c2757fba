#pragma once
#include "types/error.hpp"

namespace functions {

// Writes the dated line that goes with every failed load to standard error (local date and
// time, then the error's text) and gives the error back.
types::Error LogFailedLoad(types::Error error);

}  // namespace functions
