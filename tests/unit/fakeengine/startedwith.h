#pragma once
#include "engine/api/engineapi.h"

namespace parvex::engine::test {

// The fake module's record of the settings its initialize entry was last given, looked up in
// it by this name.
using StartedWithFn = const Settings *(*)();
inline constexpr char StartedWithEntry[] = "parvex_fake_engine_started_with";

}  // namespace parvex::engine::test
