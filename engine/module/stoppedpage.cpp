#include "engine/module/stoppedpage.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace parvex::engine {

namespace {

constexpr char StoppedText[] = "<p style='font-size:18px'>This page has stopped working.</p>";
constexpr char ReloadText[] = "<p>Press F5 to load it again.</p>";
constexpr char CloseText[] = "<p>Close this window to go back to the game.</p>";

QString noticeFor(StoppedPage::Remedy remedy)
{
    const char *what = remedy == StoppedPage::Remedy::Reload ? ReloadText : CloseText;
    return QString::fromLatin1(StoppedText) + QString::fromLatin1(what);
}

}  // namespace

StoppedPage::StoppedPage(QWebEngineView *view, Remedy remedy) : QWidget(view), m_view(view)
{
    setObjectName(QStringLiteral("parvex-stopped-page"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xf2, 0xf2, 0xf2));
    colours.setColor(QPalette::WindowText, QColor(0x30, 0x30, 0x30));
    setPalette(colours);
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
    auto *text = new QLabel(noticeFor(remedy), this);
    text->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    hide();
    view->installEventFilter(this);

    // A page the renderer left of its own accord (one that was discarded, say) has not stopped.
    connect(view->page(), &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus)
                    showOverPage();
            });
    connect(view->page(), &QWebEnginePage::loadStarted, this, [this] { giveWayToPage(); });
}

bool StoppedPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::Resize)
        setGeometry(m_view->rect());
    return false;
}

void StoppedPage::showOverPage()
{
    setGeometry(m_view->rect());
    show();
    raise();
    setFocus();
}

void StoppedPage::giveWayToPage()
{
    if (isHidden())
        return;
    const bool hadFocus = hasFocus();
    hide();
    if (hadFocus)
        m_view->setFocus();
}

}  // namespace parvex::engine
