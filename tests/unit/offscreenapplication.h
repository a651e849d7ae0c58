#pragma once
#include "platform/application.h"

#include <QByteArray>

#include <memory>

namespace parvex::test {

// The application object on Qt's offscreen platform, initialised: windows without a display.
inline std::unique_ptr<TApplication> offscreenApplication()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_core";
    static char *argv[] = {name, nullptr};
    auto application = std::make_unique<TApplication>(argc, argv);
    Application->Initialize();
    return application;
}

}  // namespace parvex::test
