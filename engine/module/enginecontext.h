#pragma once
#include "engine/api/engineapi.h"
#include "engine/module/leavepagequestion.h"
#include "engine/module/requestguard.h"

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
    const LeavePageQuestion &leavePageQuestion() const { return m_leavePageQuestion; }

    // Whether another window may open for a popup: only a few are open at once.
    bool mayOpenPopup() const;
    // Keeps a window opened for a popup until it is closed or the engine shuts down.
    void adoptPopup(QWebEngineView *popup);

private:
    LeavePageQuestion m_leavePageQuestion;
    std::vector<QWebEngineView *> m_popups;
    // Outlives the profile that asks it.
    RequestGuard m_requestGuard;
    std::unique_ptr<QWebEngineProfile> m_profile;
};

}  // namespace parvex::engine
