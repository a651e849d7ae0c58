// The floor of the client's own stack: one QWebEngineView on an off-the-record profile, with the
// whole engine in this one process, showing the page named by the first argument at the size
// the next two give (1024 x 600 by default), and at 1024 x 600 once it shows a game page.
#include <QApplication>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--single-process --no-sandbox");
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    QWebEngineProfile profile;  // no storage name: off the record
    QWebEngineView view;        // made after the profile, so its page goes first
    view.setPage(new QWebEnginePage(&profile, &view));
    view.resize(arguments.value(2, "1024").toInt(), arguments.value(3, "600").toInt());
    QObject::connect(&view, &QWebEngineView::urlChanged, &view, [&view](const QUrl &url) {
        if (url.path().contains(QLatin1String("/Play/")))
            view.resize(1024, 600);
    });
    view.load(QUrl(arguments.value(1)));
    view.show();
    return app.exec();
}
