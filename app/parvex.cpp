#include "app/parvex.h"

#include "base/failure.h"
#include "clock/clockstep.h"
#include "clock/curlhandles.h"
#include "clock/timerequest.h"
#include "engine/host/enginehost.h"
#include "home/tmain.h"
#include "platform/application.h"
#include "platform/closewatch.h"
#include "platform/errorbox.h"
#include "platform/singleclient.h"
#include "settings.h"
#include "system/fonts.h"
#include "system/shutdownbound.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace parvex {

namespace {
// The engine's orderly shut-down takes a fraction of this; a page that never yields makes it
// take for ever.
constexpr std::chrono::milliseconds kShutdownBound{2000};
}  // namespace

int Parvex(int argc, char **argv)
{
    // Made first, so that it bounds everything that is undone after the last window, the
    // toolkit's own end included.
    std::optional<system::ShutdownBound> shutdownBound;
    std::optional<clock::CurlGlobal> curl(std::in_place);
    const QString directory = engine::executableDirectory();
    system::registerFont(directory + QStringLiteral("plugins/Font.ttf"));

    TApplication application(argc, argv);
    // Made after the application object, so that on every way out the engine is shut down
    // while the toolkit is still there.
    engine::EngineHost engine(directory);

    Application->Initialize();
    // A start while a client runs hands over to it before it asks the time service, touches
    // the clock or zone, or loads the engine.
    platform::SingleClient singleClient;
    if (singleClient.handOverOrListen([] { return Application->currentForm(); }))
        return 0;
    // The time request runs while the engine starts, and the home window's clock step takes its
    // answer: the window, the step's one caller, is gone before the request. Started once the
    // toolkit has set the process's locale, which the request's text conversion reads.
    std::unique_ptr<clock::TimeRequest> timeRequest =
        clock::TimeRequest::start(QString::fromLatin1(settings::TimeServiceUrl));
    TMain::ClockStep = [request = timeRequest.get()] { clock::clockStep(request); };
    Application->Title = QStringLiteral("VELTRION");
    Application->MainFormOnTaskBar = false;
    try {
        Application->CreateForm(Main);
    } catch (const std::exception &e) {
        platform::showApplicationErrorBox(e);
        return 1;
    } catch (...) {
        platform::showApplicationErrorBox(Failure("Unknown failure"));
        return 1;
    }
    Application->OnException = [](QObject *Sender, const std::exception &E) {
        Main->CustomExceptionHandler(Sender, E);
    };
    {
        // A UI thread that a page's frame holds in the GL driver never reads the close: that
        // close is bounded too.
        const platform::CloseWatch closeWatch(kShutdownBound, 0, [] {
            const TForm *form = Application->currentForm();
            return form ? static_cast<std::uintptr_t>(form->internalWinId()) : 0;
        });
        Application->Run();
    }

    // A start from now on runs as a first start: the shut-down may take its whole bound.
    singleClient.stopListening();
    // Once the windows are gone, nothing a page does keeps the process alive, nor does
    // hiding them.
    shutdownBound.emplace(kShutdownBound, 0);
    Application->hideWindows();
    Application->destroyForms();
    timeRequest.reset();
    curl.reset();
    engine.shutdown();
    return 0;
}

}  // namespace parvex
