#pragma once
#include "platform/engineapi.h"

#include <functional>

namespace parvex::platform {

// The browser engine is loaded by the first browser of the process. Start-up says how by
// installing a loader; it returns the engine's entry points, or throws when the engine cannot
// be loaded.
using EngineLoader = std::function<const engine::EntryPoints &()>;

// Installs a loader for as long as it lives. When it goes, the loader and the entry points it
// gave are forgotten, so nothing can reach an engine that is already shut down.
class ScopedEngineLoader {
public:
    explicit ScopedEngineLoader(EngineLoader loader);
    ~ScopedEngineLoader();
    ScopedEngineLoader(const ScopedEngineLoader &) = delete;
    ScopedEngineLoader &operator=(const ScopedEngineLoader &) = delete;
};

// The engine's entry points, loading the engine on first use. Throws when no loader is
// installed or the engine cannot be loaded; the next call tries again.
const engine::EntryPoints &engineEntryPoints();

// Whether the engine has been loaded in this process.
bool engineLoaded();

}  // namespace parvex::platform
