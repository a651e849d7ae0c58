#include "engine/host/enginehost.h"

#include "base/failure.h"

#include <QFileInfo>

namespace parvex::engine {

namespace {
EngineHost *host = nullptr;

constexpr char FlashPlugin[] = "plugins/pepflashplayer.dll";
constexpr char FancyPlugin[] = "plugins/npfancygame.dll";
}  // namespace

QStringList pluginSwitches(const QString &executableDirectory)
{
    return {
        QStringLiteral("--ppapi-out-of-process"),
        QStringLiteral("--enable-npapi"),
        QStringLiteral("--ppapi-flash-path=") + executableDirectory + QLatin1String(FlashPlugin),
        QStringLiteral("--ppapi-flash-version=20.0.0.267"),
        QStringLiteral("--register-pepper-plugins=") + executableDirectory +
            QLatin1String(FancyPlugin) +
            QStringLiteral(";application/fancy-npruntime-fancy3d-plugin"),
    };
}

ShippedPlugins shippedPlugins(const QString &executableDirectory)
{
    return {QFileInfo::exists(executableDirectory + QLatin1String(FlashPlugin)),
            QFileInfo::exists(executableDirectory + QLatin1String(FancyPlugin))};
}

ProcessModel processModel(ShippedPlugins shipped)
{
    return shipped.flash ? ProcessModel::Separate : ProcessModel::Single;
}

Settings engineSettings(const QString &executableDirectory, ShippedPlugins shipped)
{
    Settings settings;
    // Unsandboxed, with its logging off; all in this one process where the plug-ins allow it.
    if (processModel(shipped) == ProcessModel::Single) {
        settings.switches << QStringLiteral("--single-process");
        if (shipped.fancy)
            settings.switches << QStringLiteral("--ppapi-in-process");
    }
    settings.switches << QStringLiteral("--no-sandbox") << QStringLiteral("--disable-logging")
                      << QStringLiteral("--log-level=3");
    settings.switches += pluginSwitches(executableDirectory);
    return settings;
}

EngineHost::EngineHost(QString executableDirectory)
    : m_directory(std::move(executableDirectory)), m_plugins(shippedPlugins(m_directory))
{
    host = this;
}

EngineHost::~EngineHost()
{
    shutdown();
    if (host == this)
        host = nullptr;
}

EngineHost &EngineHost::current()
{
    if (!host)
        throw Failure("No browser engine was set up");
    return *host;
}

const EntryPoints &EngineHost::load()
{
    if (m_library)
        return m_entry;
    maskFloatingPointExceptions();
    // Kept only once it has everything: a module that lacks an entry point is let go again, so
    // that every later attempt fails the same way instead of handing out null entry points.
    auto library = std::make_unique<SharedLibrary>(m_directory + LibraryName);
    const EntryPoints entry = lookUpEntryPoints(*library);
    entry.initialize(engineSettings(m_directory, m_plugins));
    m_library = std::move(library);
    m_entry = entry;
    return m_entry;
}

EntryPoints EngineHost::lookUpEntryPoints(const SharedLibrary &library)
{
    auto lookUp = [&library](const char *name) {
        void *address = library.resolve(name);
        if (!address)
            throw Failure("Invalid CEF Library version");
        return address;
    };
    EntryPoints entry;
    entry.initialize = reinterpret_cast<InitializeFn>(lookUp(InitializeEntry));
    entry.createBrowser = reinterpret_cast<CreateBrowserFn>(lookUp(CreateBrowserEntry));
    entry.shutdown = reinterpret_cast<ShutdownFn>(lookUp(ShutdownEntry));
    return entry;
}

void EngineHost::shutdown()
{
    if (m_library)
        m_entry.shutdown();
    m_entry = {};
    m_library.reset();
}

}  // namespace parvex::engine
