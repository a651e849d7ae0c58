#pragma once
#include "engine/api/engineapi.h"
#include "engine/host/sharedlibrary.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace parvex::engine {

// The engine's command-line switches that give pages the two shipped plug-ins, in order.
QStringList pluginSwitches(const QString &executableDirectory);

// Everything the engine is started with: settings, and all the switches in order.
Settings engineSettings(const QString &executableDirectory);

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

    // The engine always runs all in this one process: the settings say so.
    static constexpr bool SingleProcess = true;
    static constexpr char LibraryName[] = "libparvex-engine.so";

private:
    static EntryPoints lookUpEntryPoints(const SharedLibrary &library);

    QString m_directory;
    std::unique_ptr<SharedLibrary> m_library;
    EntryPoints m_entry;
};

}  // namespace parvex::engine
