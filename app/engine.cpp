#include "app/engine.h"

#include "platform/failure.h"

namespace parvex {

QStringList pluginSwitches(const QString &executableDirectory)
{
    const QString plugins = executableDirectory + QStringLiteral("plugins/");
    return {
        QStringLiteral("--ppapi-out-of-process"),
        QStringLiteral("--enable-npapi"),
        QStringLiteral("--ppapi-flash-path=") + plugins + QStringLiteral("pepflashplayer.dll"),
        QStringLiteral("--ppapi-flash-version=20.0.0.267"),
        QStringLiteral("--register-pepper-plugins=") + plugins +
            QStringLiteral("npfancygame.dll;application/fancy-npruntime-fancy3d-plugin"),
    };
}

engine::Settings engineSettings(const QString &executableDirectory)
{
    engine::Settings settings;
    // All of the engine in this one process, unsandboxed, with its logging off.
    settings.switches = QStringList{QStringLiteral("--single-process"),
                                    QStringLiteral("--no-sandbox"),
                                    QStringLiteral("--disable-logging"),
                                    QStringLiteral("--log-level=3")};
    settings.switches += pluginSwitches(executableDirectory);
    settings.inMemoryStorage = true;
    settings.pluginsEnabled = true;
    return settings;
}

BrowserEngine::BrowserEngine(QString executableDirectory)
    : m_directory(std::move(executableDirectory))
{
}

BrowserEngine::~BrowserEngine()
{
    shutdown();
}

const engine::EntryPoints &BrowserEngine::load()
{
    if (m_library)
        return m_entry;
    platform::maskFloatingPointExceptions();
    // Kept only once it has everything: a library that lacks an entry point is let go again, so
    // that every later attempt fails the same way instead of handing out null entry points.
    auto library = std::make_unique<platform::SharedLibrary>(m_directory + LibraryName);
    const engine::EntryPoints entry = lookUpEntryPoints(*library);
    if (!entry.initialize(engineSettings(m_directory)))
        throw Abort();  // a secondary process: the engine has done its work there
    m_library = std::move(library);
    m_entry = entry;
    m_initialized = true;
    return m_entry;
}

engine::EntryPoints BrowserEngine::lookUpEntryPoints(const platform::SharedLibrary &library)
{
    auto lookUp = [&library](const char *name) {
        void *address = library.resolve(name);
        if (!address)
            throw Failure("Invalid CEF Library version");
        return address;
    };
    engine::EntryPoints entry;
    entry.initialize = reinterpret_cast<engine::InitializeFn>(lookUp(engine::InitializeEntry));
    entry.createBrowser =
        reinterpret_cast<engine::CreateBrowserFn>(lookUp(engine::CreateBrowserEntry));
    entry.singleProcess =
        reinterpret_cast<engine::SingleProcessFn>(lookUp(engine::SingleProcessEntry));
    entry.shutdown = reinterpret_cast<engine::ShutdownFn>(lookUp(engine::ShutdownEntry));
    return entry;
}

void BrowserEngine::shutdown()
{
    if (m_initialized)
        m_entry.shutdown();
    m_initialized = false;
    m_entry = {};
    m_library.reset();
}

}  // namespace parvex
