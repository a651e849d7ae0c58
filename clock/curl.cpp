#include "clock/curl.h"

#include "clock/curlhandles.h"
#include "settings.h"

#include <QFile>
#include <QTextCodec>

#include <string>

namespace parvex::clock {
namespace {

constexpr int kAttempts = 11;
constexpr long kAttemptTimeoutSeconds = 3;
constexpr long kDnsCacheSeconds = 3000;
// The time answer is a few hundred bytes; anything near this is not the service talking.
constexpr std::size_t kBodyCap = 1024 * 1024;
constexpr char kContentType[] = "Content-Type:application/json;charset=UTF-8";
constexpr char kCaBundle[] = "curl-ca-bundle.crt";

// libcurl's write callback: appends to the body; a short count fails the attempt past the cap.
std::size_t appendToBody(char *bytes, std::size_t size, std::size_t count, void *body)
{
    auto *buffer = static_cast<std::string *>(body);
    const std::size_t length = size * count;
    if (length > kBodyCap - buffer->size())
        return 0;
    buffer->append(bytes, length);
    return length;
}

// libcurl's progress callback, called at least about once a second even while nothing moves:
// non-zero breaks the transfer off.
int breakOffWhenStopped(void *stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic_bool *>(stop)->load() ? 1 : 0;
}

bool stopped(const std::atomic_bool *stop)
{
    return stop && stop->load();
}

// An error page (a proxy's 502, an overloaded service's 503) is no answer of the service's.
bool answered(CURL *easy)
{
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    return status >= 200 && status <= 299;
}

QByteArray toNarrow(const QString &text)
{
    return QTextCodec::codecForLocale()->fromUnicode(text);
}

QString fromNarrow(const std::string &bytes)
{
    return QTextCodec::codecForLocale()->toUnicode(bytes.data(), static_cast<int>(bytes.size()));
}

// Option results are deliberately not looked at: an option this libcurl lacks (a DNS server
// list needs c-ares) simply does not apply.
void setOptions(CURL *easy, const QByteArray &url, const QByteArray &method,
                const QByteArray &body, curl_slist *headers, std::string *response)
{
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    // Without a bundle of our own, libcurl's system store applies; naming a missing file would
    // fail every https request instead.
    if (QFile::exists(QString::fromLatin1(kCaBundle)))
        curl_easy_setopt(easy, CURLOPT_CAINFO, kCaBundle);
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.constData());
    if (!body.isEmpty()) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.constData());
    }
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_HEADER, 0L);
    curl_easy_setopt(easy, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, kAttemptTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kAttemptTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_DNS_CACHE_TIMEOUT, kDnsCacheSeconds);
    curl_easy_setopt(easy, CURLOPT_DNS_SERVERS, settings::DnsServers);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, response);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &appendToBody);
    // HTTP/1.1 on purpose: one small request needs nothing newer, and it behaves the same on
    // every libcurl build and behind every proxy the service may sit behind.
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
}

}  // namespace

QByteArray SP(const QString &s)
{
    return s.toUtf8();
}

QString Curl(const QString &URL, const QString &data, const QString &method,
             const std::atomic_bool *stop)
{
    const CurlGlobal global;
    // Declared before the handle so that both outlive everything libcurl does with it.
    const CurlList headers(curl_slist_append(nullptr, kContentType));
    std::string response;
    const CurlEasy easy(curl_easy_init());
    if (!easy)
        return {};

    const QByteArray url = toNarrow(URL);
    const QByteArray verb = toNarrow(method);
    setOptions(easy.get(), url, verb, SP(data), headers.get(), &response);
    if (stop) {
        curl_easy_setopt(easy.get(), CURLOPT_XFERINFOFUNCTION, &breakOffWhenStopped);
        curl_easy_setopt(easy.get(), CURLOPT_XFERINFODATA, stop);
        curl_easy_setopt(easy.get(), CURLOPT_NOPROGRESS, 0L);
    }

    for (int attempt = 0; attempt < kAttempts && !stopped(stop); ++attempt) {
        response.clear();
        if (curl_easy_perform(easy.get()) == CURLE_OK && answered(easy.get()))
            return fromNarrow(response);
    }
    return {};
}

}  // namespace parvex::clock
