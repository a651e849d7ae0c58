#include "platform/failure.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace parvex {

SystemFailure::SystemFailure(int code, const std::string &text)
    : Failure("System Error.  Code: " + std::to_string(code) + ".\n" + text), m_code(code)
{
}

ListIndexError::ListIndexError(long long index)
    : Failure("List index out of bounds (" + std::to_string(index) + ")")
{
}

ConvertError::ConvertError(const std::string &text)
    : Failure("'" + text + "' is not a valid integer value")
{
}

InvalidCast::InvalidCast() : Failure("Invalid class typecast") {}

std::string failureClassName(const std::exception &e)
{
    const char *mangled = typeid(e).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

}  // namespace parvex
