#include "base/failure.h"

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

namespace {

bool continuesCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

std::string shortened(const std::string &text, std::size_t characters)
{
    std::size_t end = 0;
    for (std::size_t count = 0; end < text.size() && count < characters; ++count) {
        ++end;
        while (end < text.size() && continuesCharacter(text[end]))
            ++end;
    }
    return end < text.size() ? text.substr(0, end) + "\u2026" : text;
}

std::string utf8Prefix(const std::string &text, std::size_t bytes)
{
    if (text.size() <= bytes)
        return text;
    std::size_t end = bytes;
    while (end > 0 && continuesCharacter(text[end]))
        --end;
    return text.substr(0, end);
}

ConvertError::ConvertError(const std::string &text)
    : Failure("'" + shortened(text, kQuotedCharacters) + "' is not a valid integer value")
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
