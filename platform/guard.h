#pragma once
#include <exception>
#include <stdexcept>

class QObject;

namespace parvex {

// Where a failure that reaches one of the client's callbacks goes: the application object's
// failure handling, while there is one.
void handleFailure(QObject *sender, const std::exception &failure);

// Runs a callback into the client's own code so that no failure, of whatever type, escapes into
// the toolkit or the engine: it goes to the installed failure handling instead. Returns whether
// the handler ran to its end.
template <class Handler>
bool guarded(QObject *sender, Handler &&handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception &e) {
        handleFailure(sender, e);
    } catch (...) {
        handleFailure(sender, std::runtime_error("Unknown failure"));
    }
    return false;
}

}  // namespace parvex
