#pragma once
#include "engine/api/engineapi.h"

#include <QWebEngineView>
#include <memory>
#include <vector>

class QWebEngineProfile;

namespace parvex::engine {

// The engine as this process runs it: one in-memory profile shared by every browser, and the
// windows the engine opened for pages on its own.
class EngineContext {
public:
    explicit EngineContext(const Settings &settings);
    ~EngineContext();

    static EngineContext *instance();

    QWebEngineProfile *profile() const { return m_profile.get(); }
    // Keeps a window opened for a popup until it is closed or the engine shuts down.
    void adoptPopup(QWebEngineView *popup);

private:
    std::vector<QWebEngineView *> m_popups;
    std::unique_ptr<QWebEngineProfile> m_profile;
};

}  // namespace parvex::engine
