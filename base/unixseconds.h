#pragma once
#include <chrono>

namespace parvex {

// An instant in whole seconds since 1970-01-01 00:00:00 UTC.
using UnixSeconds = std::chrono::time_point<std::chrono::system_clock, std::chrono::seconds>;

}  // namespace parvex
