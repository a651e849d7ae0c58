#include "app/parvex.h"

#include "base/failure.h"
#include "clock/curlhandles.h"
#include "clock/timerequest.h"
#include "engine/host/enginehost.h"
#include "home/tmain.h"
#include "platform/application.h"
#include "platform/errorbox.h"
#include "platform/fonts.h"

#include <optional>

namespace parvex {

int Parvex(int argc, char **argv)
{
    std::optional<clock::CurlGlobal> curl(std::in_place);
    const QString directory = engine::executableDirectory();
    platform::registerFont(directory + QStringLiteral("plugins/Font.ttf"));

    TApplication application(argc, argv);
    // Made after the application object, so that on every way out the engine is shut down
    // while the toolkit is still there.
    engine::EngineHost engine(directory);

    Application->Initialize();
    // The time request runs while the engine starts; the clock step takes its answer. Started
    // once the toolkit has set the process's locale, which the request's text conversion reads.
    std::optional<clock::TimeRequest> timeRequest(std::in_place);
    Application->Title = QStringLiteral("VELTRION");
    Application->MainFormOnTaskBar = false;
    try {
        Application->CreateForm(Main);
    } catch (const Abort &) {
        return 0;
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
    Application->Run();

    Application->destroyForms();
    timeRequest.reset();
    curl.reset();
    engine.shutdown();
    return 0;
}

}  // namespace parvex
