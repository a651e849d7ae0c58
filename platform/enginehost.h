#pragma once
#include "platform/engineapi.h"

#include <functional>

namespace parvex::platform {

// The browser engine is loaded by the first browser of the process. Start-up says how by
// installing a loader; it returns the engine's entry points, or throws when the engine cannot
// be loaded.
using EngineLoader = std::function<const engine::EntryPoints &()>;

void SetEngineLoader(EngineLoader loader);

// The engine's entry points, loading the engine on first use.
const engine::EntryPoints &Engine();

// Whether the engine has been loaded in this process.
bool EngineLoaded();

}  // namespace parvex::platform
