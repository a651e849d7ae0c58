#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace parvex {

namespace {
const TScreen primaryScreen;
}

const TScreen *const Screen = &primaryScreen;

int TScreen::Width() const
{
    return QGuiApplication::primaryScreen()->geometry().width();
}

int TScreen::Height() const
{
    return QGuiApplication::primaryScreen()->geometry().height();
}

int TScreen::Left() const
{
    return QGuiApplication::primaryScreen()->geometry().left();
}

int TScreen::Top() const
{
    return QGuiApplication::primaryScreen()->geometry().top();
}

}  // namespace parvex
