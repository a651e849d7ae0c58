#pragma once
#include <QString>
#include <memory>

namespace parvex::engine {

// A shared library loaded at run time. The code stays mapped after release, because the
// toolkit may still call into it from its own clean-up at exit.
class SharedLibrary {
public:
    // Throws SystemFailure when the library cannot be loaded.
    explicit SharedLibrary(const QString &path);

    // The address of an exported symbol, or null when there is none.
    void *resolve(const char *name) const;

private:
    struct Closer {
        void operator()(void *handle) const;
    };
    std::unique_ptr<void, Closer> m_handle;
};

// Masks every floating-point exception of the process (invalid, denormal, division by zero,
// overflow, underflow, precision): the engine expects to run with them masked.
void maskFloatingPointExceptions();

// The directory of the running executable, ending in "/".
QString executableDirectory();

}  // namespace parvex::engine
