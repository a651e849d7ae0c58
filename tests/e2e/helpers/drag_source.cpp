// A window that starts dragging one file as soon as it is pressed and prints how the drop ended,
// so that a test can drag a file from "the desktop" onto the client with xdotool.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include <cstdio>

class DragSource : public QWidget
{
public:
    explicit DragSource(QUrl file) : m_file(std::move(file)) {}

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        auto *drag = new QDrag(this);
        auto *data = new QMimeData;
        data->setUrls({m_file});
        drag->setMimeData(data);
        const Qt::DropAction action =
            drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
        std::printf("drop action: %d\n", static_cast<int>(action));
        std::fflush(stdout);
    }

private:
    QUrl m_file;
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    DragSource source(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    source.setWindowTitle(QStringLiteral("parvex drag source"));
    source.setFixedSize(160, 120);
    source.show();
    return app.exec();
}
