#pragma once
#include <QProcess>
#include <QString>

namespace parvex::clock::test {

// The https server of tlsserver.py as a child process, with a given certificate and key;
// killed when destroyed. Throws std::runtime_error when it does not come up.
class TlsServer {
public:
    TlsServer(const QString &certificate, const QString &key);
    ~TlsServer();
    TlsServer(const TlsServer &) = delete;
    TlsServer &operator=(const TlsServer &) = delete;

    QString url(const QString &path) const;

private:
    QProcess m_process;
    int m_port = 0;
};

}  // namespace parvex::clock::test
