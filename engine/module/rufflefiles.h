#pragma once
#include <QByteArray>
#include <QDir>
#include <QStringList>
#include <QWebEngineUrlSchemeHandler>

namespace parvex::engine {

// The scheme pages reach the shipped Ruffle by, served from the client itself: no socket
// listens for it, and no other host is asked.
extern const char RuffleScheme[];
// Where the files are under that scheme, as Ruffle's public path: parvex-ruffle://files/.
QString ruffleBaseUrl();

// Makes the scheme known to the engine's URL parser and security model; only before the
// engine starts, which ignores it later. Secure, so that https pages load it as their own
// content; CORS-enabled, so that their XMLHttpRequest may read it.
void registerRuffleScheme();

// Answers the scheme with the files of one folder as they were when the engine started,
// matched by their exact names: nothing outside that list (no other folder, no "..") is ever
// opened.
class RuffleFiles : public QWebEngineUrlSchemeHandler {
    Q_OBJECT

public:
    RuffleFiles(const QDir &folder, QObject *parent);

    // The type Ruffle is served with: WebAssembly must come as application/wasm to compile
    // while it streams in.
    static QByteArray mimeTypeOf(const QString &name);

    // Called by the engine for each request of the scheme.
    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    QDir m_folder;
    QStringList m_names;
};

}  // namespace parvex::engine
