/*
 * Builds a throwaway certificate authority and its server certificates by running the openssl
 * command line. The constructor makes a self-signed CA certificate and key. issue then makes a
 * server key and signing request, writes an extension file with the subjectAltName, and signs the
 * request with the CA's key. Every file goes into the given directory under the CA's name, and any
 * openssl failure throws with its output.
 */
#include "testca.h"

#include <QFile>
#include <QProcess>

#include <stdexcept>

namespace parvex::clock::test {
namespace {

// Shared by both req calls: a new P-256 EC key, written without a passphrase.
const QStringList kEcKey = {QStringLiteral("-newkey"), QStringLiteral("ec"),
                            QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                            QStringLiteral("-nodes")};

// The output channels are merged so the exception carries openssl's diagnostics. Waiting more than
// 30 seconds, crashing or exiting nonzero all throw.
void openssl(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        throw std::runtime_error("openssl " + arguments.join(' ').toStdString() + " failed: "
                                 + process.readAll().toStdString());
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // A short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace

TestCa::TestCa(const QString &directory, const QString &name)
    : m_directory(directory), m_name(name), m_certificate(path(name + ".crt")),
      m_key(path(name + ".key"))
{
    // A CA certificate valid for two days, with critical CA:TRUE and the right to sign
    // certificates and revocation lists.
    openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + kEcKey
            + QStringList{QStringLiteral("-keyout"), m_key, QStringLiteral("-out"), m_certificate,
                          QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                          "/CN=" + name, QStringLiteral("-addext"),
                          QStringLiteral("basicConstraints=critical,CA:TRUE"),
                          QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
}

TestCa::Issued TestCa::issue(const QString &name, const QString &subjectAltName) const
{
    const Issued issued{path(name + ".crt"), path(name + ".key")};
    const QString request = path(name + ".csr");
    const QString extensions = path(name + ".ext");
    // The issued certificate is not a CA, may only sign, and serves only as a server certificate.
    writeFile(extensions, "basicConstraints=CA:FALSE\n"
                          "keyUsage=critical,digitalSignature\n"
                          "extendedKeyUsage=serverAuth\n"
                          "subjectAltName=" + subjectAltName.toUtf8() + "\n");
    openssl(QStringList{QStringLiteral("req")} + kEcKey
            + QStringList{QStringLiteral("-keyout"), issued.key, QStringLiteral("-out"), request,
                          QStringLiteral("-subj"), "/CN=" + name});
    // -CAcreateserial makes the CA's serial file on the first issue. The extensions come only from
    // the file written above.
    openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), request,
             QStringLiteral("-CA"), m_certificate, QStringLiteral("-CAkey"), m_key,
             QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("2"),
             QStringLiteral("-extfile"), extensions, QStringLiteral("-out"), issued.certificate});
    return issued;
}

QString TestCa::path(const QString &file) const
{
    // For example, directory /d, name root and file a.crt give /d/root-a.crt.
    return m_directory + '/' + m_name + '-' + file;
}

}  // namespace parvex::clock::test
