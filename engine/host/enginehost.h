#pragma once
#include "engine/api/engineapi.h"
#include "engine/host/sharedlibrary.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace parvex::engine {

// The engine's command-line switches that give pages the two shipped plug-ins, in order.
QStringList pluginSwitches(const QString &executableDirectory);

// Which of the two plug-in files an operator shipped under plugins/.
struct ShippedPlugins {
    bool flash = false;
    bool fancy = false;
};
ShippedPlugins shippedPlugins(const QString &executableDirectory);

// In its single-process mode the engine ends the process at a Pepper plug-in's first instance,
// unless the plug-in runs in the renderer (--ppapi-in-process): the 3D plug-in does so
// reliably, the Flash plug-in ends the process all the same. The one process is kept wherever
// it holds, since it starts faster and costs less; with the Flash plug-in shipped, the engine
// runs its renderers and plug-ins in processes of their own.
enum class ProcessModel { Single, Separate };
ProcessModel processModel(ShippedPlugins shipped);

// Everything the engine is started with: settings, and all the switches in order.
Settings engineSettings(const QString &executableDirectory, ShippedPlugins shipped);

// The client's side of the engine: the module beside the executable, loaded by the first
// browser of the process and started once. Start-up makes the one host of the process; the
// browser controls reach it through current().
class EngineHost {
public:
    explicit EngineHost(QString executableDirectory);
    // Shuts the engine down when it was started, then releases the module.
    ~EngineHost();
    EngineHost(const EngineHost &) = delete;
    EngineHost &operator=(const EngineHost &) = delete;

    // The host of this process. Throws when there is none, as in a program that made a browser
    // before its start-up or after its shut-down.
    static EngineHost &current();

    // Loads and starts the engine on first use. Throws SystemFailure when the module cannot be
    // loaded, Failure("Invalid CEF Library version") when it lacks an entry point; the next call
    // tries again.
    const EntryPoints &load();
    // Whether the engine has been loaded and started.
    bool loaded() const { return m_library != nullptr; }
    // Shuts the engine down when it was started here, then releases the module.
    void shutdown();

    // Whether all of the engine runs in this one process (see processModel).
    bool singleProcess() const { return processModel(m_plugins) == ProcessModel::Single; }
    static constexpr char LibraryName[] = "libparvex-engine.so";

private:
    static EntryPoints lookUpEntryPoints(const SharedLibrary &library);

    QString m_directory;
    ShippedPlugins m_plugins;
    std::unique_ptr<SharedLibrary> m_library;
    EntryPoints m_entry;
};

}  // namespace parvex::engine
