#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>

namespace parvex {

// Every failure the client raises. Handlers throw; the application object decides what a
// failure that reaches it means (error box, or the program's failure policy).
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A system call that failed: "System Error.  Code: N." and the system's text on the next line.
class SystemFailure : public Failure {
public:
    SystemFailure(int code, const std::string &text);
    int code() const { return m_code; }

private:
    int m_code;
};

// An index past the end of a list: "List index out of bounds (N)".
class ListIndexError : public Failure {
public:
    explicit ListIndexError(long long index);
};

// A text that is no integer: "'TEXT' is not a valid integer value". The text comes from outside,
// so a long one is cut to its first kQuotedCharacters characters and an ellipsis.
class ConvertError : public Failure {
public:
    static constexpr std::size_t kQuotedCharacters = 200;
    explicit ConvertError(const std::string &text);
};

// The first `characters` characters of a UTF-8 text, with an ellipsis when that cut anything.
std::string shortened(const std::string &text, std::size_t characters);

// The longest start of a UTF-8 text that has at most `bytes` bytes and cuts no character.
std::string utf8Prefix(const std::string &text, std::size_t bytes);

// A value of the wrong kind: "Invalid class typecast".
class InvalidCast : public Failure {
public:
    InvalidCast();
};

// The class name a failure is reported under, e.g. "parvex::ConvertError".
std::string failureClassName(const std::exception &e);

}  // namespace parvex
