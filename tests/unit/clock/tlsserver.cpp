/*
 * Runs the https test server script under python3 as a child process and takes its port from the
 * first line it prints. It builds loopback https URLs from that port and kills the child when
 * destroyed.
 */
#include "tlsserver.h"

#include <stdexcept>

namespace parvex::clock::test {

TlsServer::TlsServer(const QString &certificate, const QString &key)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(PARVEX_TLS_SERVER_SCRIPT), certificate, key});
    // Waits in steps of up to 10 seconds until a whole line is ready or a wait fails. A line that
    // is not a port number throws.
    while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) {
    }
    bool ok = false;
    m_port = m_process.readLine().trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error("the https test server did not start");
}

TlsServer::~TlsServer()
{
    // Waits after the kill so that the child is gone before the QProcess is destroyed.
    m_process.kill();
    m_process.waitForFinished(10000);
}

QString TlsServer::url(const QString &path) const
{
    return QStringLiteral("https://127.0.0.1:%1%2").arg(m_port).arg(path);
}

}  // namespace parvex::clock::test
