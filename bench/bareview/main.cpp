// The floor of the client's own stack: QWebEngineView on an off-the-record profile, with the
// whole engine in this one process (or, with --separate-processes, in the processes the
// engine starts by itself).
//
//   bench-bareview URL [WIDTH HEIGHT [GROW_MS]]
//     one view showing URL at WIDTH x HEIGHT (1024 x 600 by default); GROW_MS, when given, is
//     how many milliseconds after its first page has loaded it takes 1024 x 600, the game
//     window's size.
//   bench-bareview --window-on-alert GAME_URL URL WIDTH HEIGHT
//     one view showing URL; when its page raises an alert, a second top-level view of
//     1024 x 600 opens on GAME_URL and the first is hidden: what the client's page command does,
//     with nothing else.
//
// Either form may start with
//   --separate-processes    the engine's renderers in processes of their own, unsandboxed: how
//                           the client runs it where the Flash plug-in is shipped;
// then with a scene graph option:
//   --software-scene-graph  Qt Quick's software scene graph, turned on the way the client turns
//                           it on: after the engine has started for OpenGL, with the pages
//                           composed in memory;
//   --client-scene-graph    the scene graph the client picks on this machine: software where
//                           OpenGL is a software rasteriser, OpenGL elsewhere.
// and then with
//   --ruffle DIR            the Ruffle in DIR served and put into every page and frame by the
//                           client's own code for it (its scheme, its files, its script), so
//                           that the floor plays Flash content exactly as the client does.
#include "engine/module/rufflefiles.h"
#include "engine/module/ruffleplayer.h"
#include "engine/rules/scenegraph.h"

#include <QApplication>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <functional>
#include <memory>

namespace {

class AlertPage : public QWebEnginePage {
public:
    AlertPage(QWebEngineProfile *profile, QObject *parent, std::function<void()> onAlert)
        : QWebEnginePage(profile, parent), m_onAlert(std::move(onAlert))
    {
    }

protected:
    void javaScriptAlert(const QUrl &, const QString &) override { m_onAlert(); }

private:
    std::function<void()> m_onAlert;
};

void growAfterFirstLoad(QWebEngineView &view, int delay)
{
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(&view, &QWebEngineView::loadFinished, &view, [=, &view] {
        QObject::disconnect(*once);
        QTimer::singleShot(delay, &view, [&view] { view.resize(1024, 600); });
    });
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QStringList arguments = QApplication::arguments().mid(1);
    const bool separateProcesses = arguments.value(0) == QLatin1String("--separate-processes");
    if (separateProcesses)
        arguments.removeFirst();
    bool software = false;
    if (arguments.value(0) == QLatin1String("--software-scene-graph")) {
        software = true;
        arguments.removeFirst();
    } else if (arguments.value(0) == QLatin1String("--client-scene-graph")) {
        software = parvex::engine::isSoftwareRasterizer(parvex::engine::sharedOpenGLRenderer());
        arguments.removeFirst();
    }
    QString ruffle;
    if (arguments.value(0) == QLatin1String("--ruffle")) {
        ruffle = arguments.value(1);
        arguments = arguments.mid(2);
        parvex::engine::registerRuffleScheme();  // before the engine starts, as the client does
    }
    QByteArray flags = separateProcesses ? "--no-sandbox" : "--single-process --no-sandbox";
    if (software)
        flags += QByteArray(" ") + parvex::engine::SoftwareCompositing;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    QString gameUrl;
    if (arguments.value(0) == QLatin1String("--window-on-alert")) {
        gameUrl = arguments.value(1);
        arguments = arguments.mid(2);
    }
    QWebEngineProfile profile;  // no storage name: off the record; the engine starts here
    if (software)
        parvex::engine::useSoftwareSceneGraph();
    if (!ruffle.isEmpty())
        parvex::engine::installRuffle(&profile, QDir(ruffle));
    QWebEngineView view;        // made after the profile, so its page goes first
    std::unique_ptr<QWebEngineView> game;
    auto openGame = [&] {
        if (game || gameUrl.isEmpty())
            return;
        game = std::make_unique<QWebEngineView>();
        game->setPage(new QWebEnginePage(&profile, game.get()));
        game->resize(1024, 600);
        game->load(QUrl(gameUrl));
        game->show();
        view.hide();
    };
    view.setPage(new AlertPage(&profile, &view, openGame));
    view.resize(arguments.value(1, "1024").toInt(), arguments.value(2, "600").toInt());
    if (arguments.size() > 3)
        growAfterFirstLoad(view, arguments.at(3).toInt());
    view.load(QUrl(arguments.value(0)));
    view.show();
    return app.exec();
}
