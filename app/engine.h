#pragma once
#include "platform/engineapi.h"
#include "platform/sharedlibrary.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace parvex {

// The engine's command-line switches that give pages the two shipped plug-ins, in order.
QStringList pluginSwitches(const QString &executableDirectory);

// Everything the engine is started with: settings, and all the switches in order.
engine::Settings engineSettings(const QString &executableDirectory);

// The browser engine: its library, loaded by the first browser of the process, and started
// once.
class BrowserEngine {
public:
    explicit BrowserEngine(QString executableDirectory);
    ~BrowserEngine();
    BrowserEngine(const BrowserEngine &) = delete;
    BrowserEngine &operator=(const BrowserEngine &) = delete;

    // Loads and starts the engine. Throws SystemFailure when the library cannot be loaded,
    // Failure("Invalid CEF Library version") when it lacks an entry point.
    const engine::EntryPoints &load();
    // Shuts the engine down when it was started here, then releases its library.
    void shutdown();

    static constexpr char LibraryName[] = "libparvex-engine.so";

private:
    static engine::EntryPoints lookUpEntryPoints(const platform::SharedLibrary &library);

    QString m_directory;
    std::unique_ptr<platform::SharedLibrary> m_library;
    engine::EntryPoints m_entry;
    bool m_initialized = false;
};

}  // namespace parvex
