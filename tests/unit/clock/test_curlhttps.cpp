#include "clock/curl.h"
#include "testca.h"
#include "tlsserver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace parvex::clock::test {
namespace {

// Certificates made once for the suite: a CA the client is given, a CA it is not, and server
// certificates for the loopback address and for another host.
struct Certificates {
    QTemporaryDir directory;
    TestCa trusted{directory.path(), QStringLiteral("trusted-ca")};
    TestCa stranger{directory.path(), QStringLiteral("stranger-ca")};
    TestCa::Issued loopback = trusted.issue(QStringLiteral("loopback"), QStringLiteral("IP:127.0.0.1"));
    TestCa::Issued otherHost =
        trusted.issue(QStringLiteral("other-host"), QStringLiteral("DNS:time.other.example"));
    TestCa::Issued untrusted =
        stranger.issue(QStringLiteral("untrusted"), QStringLiteral("IP:127.0.0.1"));
};

enum class ServerCertificate { Loopback, OtherHost, Untrusted };

struct HttpsCase {
    const char *name;
    ServerCertificate certificate;
    bool bundleInCurrentDirectory;
    const char *expected;
};

class CurlHttps : public testing::TestWithParam<HttpsCase> {
public:
    static void SetUpTestSuite() { s_certificates = std::make_unique<Certificates>(); }
    static void TearDownTestSuite() { s_certificates.reset(); }

protected:
    // The bundle is looked for in the current directory, so each case runs in one of its own.
    void SetUp() override
    {
        ASSERT_TRUE(m_workingDirectory.isValid());
        m_previousDirectory = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_workingDirectory.path()));
    }
    void TearDown() override { QDir::setCurrent(m_previousDirectory); }

    static const TestCa::Issued &issued(ServerCertificate which)
    {
        switch (which) {
        case ServerCertificate::OtherHost:
            return s_certificates->otherHost;
        case ServerCertificate::Untrusted:
            return s_certificates->untrusted;
        case ServerCertificate::Loopback:
        default:
            return s_certificates->loopback;
        }
    }

    static std::unique_ptr<Certificates> s_certificates;
    QTemporaryDir m_workingDirectory;
    QString m_previousDirectory;
};

std::unique_ptr<Certificates> CurlHttps::s_certificates;

TEST_P(CurlHttps, TrustsOnlyTheBundleAndChecksTheHostName)
{
    const HttpsCase &c = GetParam();
    if (c.bundleInCurrentDirectory) {
        ASSERT_TRUE(QFile::copy(s_certificates->trusted.certificate(),
                                QStringLiteral("curl-ca-bundle.crt")));
    }
    const TlsServer server(issued(c.certificate).certificate, issued(c.certificate).key);

    EXPECT_EQ(Curl(server.url(QStringLiteral("/api/time")), QString(), QStringLiteral("GET")),
              QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Certificates, CurlHttps,
    testing::Values(HttpsCase{"TrustedForThisHost", ServerCertificate::Loopback, true, "secure answer"},
                    HttpsCase{"WithoutTheBundle", ServerCertificate::Loopback, false, ""},
                    HttpsCase{"ForAnotherHost", ServerCertificate::OtherHost, true, ""},
                    HttpsCase{"FromAnUnknownCa", ServerCertificate::Untrusted, true, ""}),
    [](const testing::TestParamInfo<HttpsCase> &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace parvex::clock::test
