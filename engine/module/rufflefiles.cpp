#include "engine/module/rufflefiles.h"

#include <QFile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace parvex::engine {

const char RuffleScheme[] = "parvex-ruffle";

namespace {
constexpr char RuffleHost[] = "files";
}  // namespace

QString ruffleBaseUrl()
{
    return QLatin1String(RuffleScheme) + QStringLiteral("://") + QLatin1String(RuffleHost) +
           QLatin1Char('/');
}

void registerRuffleScheme()
{
    QWebEngineUrlScheme scheme(RuffleScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

RuffleFiles::RuffleFiles(const QDir &folder, QObject *parent)
    : QWebEngineUrlSchemeHandler(parent), m_folder(folder),
      m_names(folder.entryList(QDir::Files | QDir::Readable))
{
}

QByteArray RuffleFiles::mimeTypeOf(const QString &name)
{
    if (name.endsWith(QLatin1String(".wasm")))
        return QByteArrayLiteral("application/wasm");
    if (name.endsWith(QLatin1String(".js")))
        return QByteArrayLiteral("text/javascript");
    return {};
}

void RuffleFiles::requestStarted(QWebEngineUrlRequestJob *job)
{
    const QUrl url = job->requestUrl();
    const QString name = url.path().mid(1);
    const QByteArray type = mimeTypeOf(name);
    if (job->requestMethod() != QByteArrayLiteral("GET") ||
        url.host() != QLatin1String(RuffleHost) || !m_names.contains(name) || type.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The job owns the file and closes it once the engine has read it or let it go.
    auto *file = new QFile(m_folder.filePath(name), job);
    if (!file->open(QIODevice::ReadOnly)) {
        delete file;
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    job->reply(type, file);
}

}  // namespace parvex::engine
