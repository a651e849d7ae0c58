#include "engine/module/enginecontext.h"

#include "engine/module/chromiumflags.h"

#include <QCoreApplication>
#include <algorithm>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace parvex::engine {

namespace {

EngineContext *current = nullptr;

}  // namespace

EngineContext::EngineContext(const Settings &settings)
{
    // Qt reads its engine switches either from the arguments or, when it is set, from this
    // variable alone; both are read when the first profile is made. Gathering everything into
    // the variable keeps the user's switches as well as ours.
    const QString flags =
        chromiumFlags(qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS"),
                                QCoreApplication::arguments().mid(1), settings.switches);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.toLocal8Bit());

    // A profile without a storage name is off the record: nothing of the pages' state
    // survives the run (Qt keeps its cache and cookies in memory, whatever it is told).
    m_profile = std::make_unique<QWebEngineProfile>();
    m_profile->settings()->setAttribute(QWebEngineSettings::PluginsEnabled,
                                        settings.pluginsEnabled);
    current = this;
}

EngineContext::~EngineContext()
{
    // Pages must go before their profile.
    const std::vector<QWebEngineView *> popups = std::move(m_popups);
    m_popups.clear();
    for (QWebEngineView *popup : popups)
        delete popup;
    m_profile.reset();
    current = nullptr;
}

EngineContext *EngineContext::instance()
{
    return current;
}

void EngineContext::adoptPopup(QWebEngineView *popup)
{
    popup->setAttribute(Qt::WA_DeleteOnClose);
    m_popups.push_back(popup);
    // A popup the user closed is gone from the list with it.
    QObject::connect(popup, &QObject::destroyed, m_profile.get(), [this](QObject *gone) {
        m_popups.erase(std::remove(m_popups.begin(), m_popups.end(), gone), m_popups.end());
    });
}

}  // namespace parvex::engine
