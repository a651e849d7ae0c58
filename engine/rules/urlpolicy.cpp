#include "engine/rules/urlpolicy.h"

namespace parvex::engine {

namespace {

// Qt's scheme for the resources compiled into the client (its icon, its window layouts, Qt's
// own): nothing of a page's.
bool isClientResource(const QUrl &url)
{
    return url.scheme() == QLatin1String("qrc");
}

// A data: page under the window's caption could pass for any site, and a plain HTTP one could
// be anyone's on the way: browsers refuse the first in the top frame, and the HTTPS-only mode
// of browsers the second.
bool mayShowInTopFrame(const QUrl &url)
{
    const QString scheme = url.scheme();
    return scheme != QLatin1String("data") && scheme != QLatin1String("http");
}

}  // namespace

bool mayLoad(const QUrl &url, Load load)
{
    if (isClientResource(url))
        return false;
    switch (load) {
    case Load::TopFrame:
        return mayShowInTopFrame(url);
    case Load::Frame:
    case Load::Subresource:
        return true;
    default:
        return false;
    }
}

}  // namespace parvex::engine
