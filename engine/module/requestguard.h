#pragma once
#include <QWebEngineUrlRequestInterceptor>

namespace parvex::engine {

// Blocks, before it leaves, every request of a page that mayLoad refuses, whichever frame or
// worker makes it: the top frame's refusal of a navigation comes only once its request is on
// its way.
class RequestGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT

public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;
};

}  // namespace parvex::engine
