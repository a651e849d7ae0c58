#pragma once
#include <QString>
#include <QStringList>

namespace parvex::clock::test {

// A certificate authority made with openssl in a directory of the test's own; it issues
// server certificates. Throws std::runtime_error when openssl fails.
class TestCa {
public:
    struct Issued {
        QString certificate;
        QString key;
    };

    TestCa(const QString &directory, const QString &name);

    QString certificate() const { return m_certificate; }
    // A server certificate for a subjectAltName such as "IP:127.0.0.1" or "DNS:host.example".
    Issued issue(const QString &name, const QString &subjectAltName) const;

private:
    QString path(const QString &file) const;

    QString m_directory;
    QString m_name;
    QString m_certificate;
    QString m_key;
};

}  // namespace parvex::clock::test
