// The floor of the client's own stack: one QWebEngineView on an off-the-record profile, with the
// whole engine in this one process, showing the page named by the first argument. The view has
// the size the next two arguments give (1024 x 600 by default); a fourth, when given, is how
// many milliseconds after its first page has loaded it takes 1024 x 600, the game window's size.
#include <QApplication>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <memory>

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
    if (arguments.size() > 4) {
        const int delay = arguments.at(4).toInt();
        auto grow = [&view] { view.resize(1024, 600); };
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = QObject::connect(&view, &QWebEngineView::loadFinished, &view, [=, &view] {
            QObject::disconnect(*once);
            QTimer::singleShot(delay, &view, grow);
        });
    }
    view.load(QUrl(arguments.value(1)));
    view.show();
    return app.exec();
}
