#include "engine/module/requestguard.h"

#include "engine/rules/urlpolicy.h"

namespace parvex::engine {

namespace {

Load loadOf(const QWebEngineUrlRequestInfo &info)
{
    switch (info.resourceType()) {
    case QWebEngineUrlRequestInfo::ResourceTypeMainFrame:
        return Load::TopFrame;
    case QWebEngineUrlRequestInfo::ResourceTypeSubFrame:
        return Load::Frame;
    default:
        return Load::Subresource;
    }
}

}  // namespace

void RequestGuard::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (!mayLoad(info.requestUrl(), loadOf(info)))
        info.block(true);
}

}  // namespace parvex::engine
