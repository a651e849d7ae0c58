// The floor of the client's own stack: one QWebEngineView on an off-the-record profile, with the
// whole engine in this one process, showing the page named by the first argument.
#include <QApplication>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--single-process --no-sandbox");
    QApplication app(argc, argv);
    QWebEngineProfile profile;  // no storage name: off the record
    QWebEngineView view;        // made after the profile, so its page goes first
    view.setPage(new QWebEnginePage(&profile, &view));
    view.resize(1024, 600);
    view.load(QUrl(QApplication::arguments().value(1)));
    view.show();
    return app.exec();
}
