// The library's exported entry points, looked up by name by the client.
#include "platform/engine/enginebrowser.h"
#include "platform/engine/enginecontext.h"

#include <QCoreApplication>
#include <memory>

namespace {
std::unique_ptr<parvex::engine::EngineContext> context;
bool singleProcess = false;
}  // namespace

extern "C" {

// Starts the engine in this process. Qt runs the engine's helper processes from an executable
// of its own, so a process that loads this library is always the main one.
__attribute__((visibility("default"))) bool parvex_engine_initialize(
    const parvex::engine::Settings &settings)
{
    if (!context) {
        singleProcess = settings.switches.contains(QStringLiteral("--single-process"));
        context = std::make_unique<parvex::engine::EngineContext>(settings);
    }
    return true;
}

__attribute__((visibility("default"))) parvex::engine::Browser *parvex_engine_create_browser(
    QWidget *parent, parvex::engine::BrowserClient *client, const QString &url)
{
    return new parvex::engine::EngineBrowser(parent, client, url);
}

__attribute__((visibility("default"))) bool parvex_engine_single_process()
{
    return singleProcess;
}

__attribute__((visibility("default"))) void parvex_engine_shutdown()
{
    context.reset();
}

}
