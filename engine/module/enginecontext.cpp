#include "engine/module/enginecontext.h"

#include "engine/module/rufflefiles.h"
#include "engine/module/ruffleplayer.h"
#include "engine/rules/chromiumflags.h"
#include "engine/rules/scenegraph.h"

#include <QCoreApplication>
#include <algorithm>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace parvex::engine {

namespace {

EngineContext *current = nullptr;

// As many windows of their own as the pages may have open at once; a popup beyond them is
// refused like a blocked one.
constexpr std::size_t MaxPopups = 4;

// Qt asks about the mouse with the top page's origin only, whichever frame asked. A frame of
// another origin than its top page's therefore lets go of a captured mouse at once. The script
// runs in a world of its own, before the frame's own scripts, so they cannot stop it.
constexpr char ForeignFrameMouseRelease[] = R"(
(function () {
  if (window === window.top) return;
  try {
    if (window.top.location.origin === window.location.origin) return;
  } catch (crossOrigin) {}
  function release() { if (document.pointerLockElement) document.exitPointerLock(); }
  window.addEventListener('pointerlockchange', release, true);
  document.addEventListener('pointerlockchange', release, true);
})();
)";

QWebEngineScript foreignFrameMouseRelease()
{
    QWebEngineScript script;
    script.setName(QStringLiteral("parvex-foreign-frame-mouse"));
    script.setSourceCode(QString::fromLatin1(ForeignFrameMouseRelease));
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    return script;
}

}  // namespace

EngineContext::EngineContext(const Settings &settings)
{
    // Qt reads its engine switches either from the arguments or, when it is set, from this
    // variable alone; both are read when the first profile is made. Gathering everything into
    // the variable keeps the user's switches as well as ours.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    QString flags = chromiumFlags(qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS"), arguments,
                                  settings.switches);
    const bool softwareSceneGraph =
        softwareSceneGraphFits(sharedOpenGLRenderer(), sceneGraphChosen(arguments), flags);
    if (softwareSceneGraph)
        flags += QStringLiteral(" ") + QLatin1String(SoftwareCompositing);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.toLocal8Bit());
    // Flash content plays in Ruffle where no Flash plug-in is shipped; its scheme must be known
    // before the engine starts.
    const QDir plugins(QCoreApplication::applicationDirPath() + QStringLiteral("/plugins"));
    const bool ruffle = ruffleWanted(plugins);
    if (ruffle)
        registerRuffleScheme();

    // A profile without a storage name is off the record: nothing of the pages' state
    // survives the run (Qt keeps its cache and cookies in memory, whatever it is told).
    // The engine starts with it, set up for the scene graph Qt sees at that moment.
    m_profile = std::make_unique<QWebEngineProfile>();
    if (softwareSceneGraph)
        useSoftwareSceneGraph();
    QWebEngineSettings *pageSettings = m_profile->settings();
    // Off by default: pages would neither see the shipped plug-ins nor make an instance of one.
    pageSettings->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    // The engine's popup blocker: off, window.open works only on a click or key in the page,
    // as in a browser. A script that opens windows by itself gets none and no page is made.
    pageSettings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    m_profile->scripts()->insert(foreignFrameMouseRelease());
    m_profile->setUrlRequestInterceptor(&m_requestGuard);
    if (ruffle)
        installRuffle(m_profile.get(), QDir(plugins.filePath(QStringLiteral("ruffle"))));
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

bool EngineContext::mayOpenPopup() const
{
    return m_popups.size() < MaxPopups;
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
