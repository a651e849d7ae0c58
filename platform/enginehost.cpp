#include "platform/enginehost.h"

#include "platform/failure.h"

namespace parvex::platform {

namespace {
EngineLoader loader;
const engine::EntryPoints *entryPoints = nullptr;
}  // namespace

ScopedEngineLoader::ScopedEngineLoader(EngineLoader newLoader)
{
    loader = std::move(newLoader);
    entryPoints = nullptr;
}

ScopedEngineLoader::~ScopedEngineLoader()
{
    loader = nullptr;
    entryPoints = nullptr;
}

const engine::EntryPoints &engineEntryPoints()
{
    if (!entryPoints) {
        if (!loader)
            throw Failure("No browser engine was set up");
        entryPoints = &loader();
    }
    return *entryPoints;
}

bool engineLoaded()
{
    return entryPoints != nullptr;
}

}  // namespace parvex::platform
