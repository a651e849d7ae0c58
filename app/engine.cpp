#include "app/engine.h"

#include "platform/failure.h"

namespace parvex {

QStringList PluginSwitches(const QString &executableDirectory)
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

engine::Settings EngineSettings(const QString &executableDirectory)
{
    engine::Settings settings;
    // All of the engine in this one process, unsandboxed, with its logging off.
    settings.switches = QStringList{QStringLiteral("--single-process"),
                                    QStringLiteral("--no-sandbox"),
                                    QStringLiteral("--disable-logging"),
                                    QStringLiteral("--log-level=3")};
    settings.switches += PluginSwitches(executableDirectory);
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
    Shutdown();
}

const engine::EntryPoints &BrowserEngine::Load()
{
    if (m_library)
        return m_entry;
    platform::MaskFloatingPointExceptions();
    m_library = std::make_unique<platform::SharedLibrary>(m_directory + LibraryName);
    LookUpEntryPoints();
    if (!m_entry.initialize(EngineSettings(m_directory)))
        throw Abort();  // a secondary process: the engine has done its work there
    m_initialized = true;
    return m_entry;
}

void BrowserEngine::LookUpEntryPoints()
{
    auto lookUp = [this](const char *name) {
        void *address = m_library->Resolve(name);
        if (!address)
            throw Failure("Invalid CEF Library version");
        return address;
    };
    m_entry.initialize = reinterpret_cast<engine::InitializeFn>(lookUp(engine::InitializeEntry));
    m_entry.createBrowser =
        reinterpret_cast<engine::CreateBrowserFn>(lookUp(engine::CreateBrowserEntry));
    m_entry.singleProcess =
        reinterpret_cast<engine::SingleProcessFn>(lookUp(engine::SingleProcessEntry));
    m_entry.shutdown = reinterpret_cast<engine::ShutdownFn>(lookUp(engine::ShutdownEntry));
}

void BrowserEngine::Shutdown()
{
    if (m_initialized)
        m_entry.shutdown();
    m_initialized = false;
    m_library.reset();
}

}  // namespace parvex
