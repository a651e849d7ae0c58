// The library's exported entry points, looked up by name by the client.
#include "engine/module/enginebrowser.h"
#include "engine/module/enginecontext.h"

#include <memory>

namespace {
std::unique_ptr<parvex::engine::EngineContext> context;
}  // namespace

extern "C" {

// Starts the engine in this process. Qt runs the engine's helper processes from an executable
// of its own, so a process that loads this library is always the main one.
__attribute__((visibility("default"))) void parvex_engine_initialize(
    const parvex::engine::Settings &settings)
{
    if (!context) {
        context = std::make_unique<parvex::engine::EngineContext>(settings);
    }
}

__attribute__((visibility("default"))) parvex::engine::Browser *parvex_engine_create_browser(
    QWidget *parent, parvex::engine::BrowserClient *client, const QString &url)
{
    return new parvex::engine::EngineBrowser(parent, client, url);
}

__attribute__((visibility("default"))) void parvex_engine_shutdown()
{
    context.reset();
}

}
