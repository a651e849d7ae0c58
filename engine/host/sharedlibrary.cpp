#include "engine/host/sharedlibrary.h"

#include "base/failure.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cfenv>
#include <dlfcn.h>
#include <unistd.h>
#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace parvex::engine {

SharedLibrary::SharedLibrary(const QString &path)
{
    const QByteArray file = QFile::encodeName(path);
    errno = 0;
    void *handle = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        const int code = access(file.constData(), F_OK) == 0 ? (errno ? errno : ENOEXEC) : ENOENT;
        const char *text = dlerror();
        throw SystemFailure(code, text ? text : "The library could not be loaded");
    }
    m_handle.reset(handle);
}

void *SharedLibrary::resolve(const char *name) const
{
    return dlsym(m_handle.get(), name);
}

void SharedLibrary::Closer::operator()(void *handle) const
{
    dlclose(handle);
}

void maskFloatingPointExceptions()
{
    fedisableexcept(FE_ALL_EXCEPT);
#if defined(__x86_64__) || defined(__i386__)
    // The SSE mask bits include the denormal one, which fenv has no name for.
    _mm_setcsr(_mm_getcsr() | _MM_MASK_MASK);
#endif
}

QString executableDirectory()
{
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(exe).absolutePath() + '/';
}

}  // namespace parvex::engine
