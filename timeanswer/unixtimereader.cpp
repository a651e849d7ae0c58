/*
 * Collects, in one SAX walk, the value of the first "unixtime" key directly inside the top-level
 * object. Each value event passes through scalar, or through open and close for containers.
 * m_depth counts the open containers, and key arms m_nextIsUnixTime, which the very next value
 * consumes. When that value is an object or array, m_open stacks its closing brackets while
 * renderElement writes compact JSON into m_rendered, which becomes the member when the outermost
 * bracket closes.
 */
#include "timeanswer/unixtimereader.h"

#include "base/failure.h"

#include <utility>

namespace parvex::timeanswer {

namespace {

std::string written(const nlohmann::json &value)
{
    return value.dump();
}

}  // namespace

bool UnixTimeReader::null()
{
    scalar(nullptr, "null");
    return true;
}

bool UnixTimeReader::boolean(bool value)
{
    scalar(value, value ? "true" : "false");
    return true;
}

bool UnixTimeReader::number_integer(number_integer_t value)
{
    scalar(value, std::to_string(value));
    return true;
}

bool UnixTimeReader::number_unsigned(number_unsigned_t value)
{
    scalar(value, std::to_string(value));
    return true;
}

bool UnixTimeReader::number_float(number_float_t value, const string_t &text)
{
    scalar(value, text);
    return true;
}

bool UnixTimeReader::string(string_t &value)
{
    if (m_open.empty()) {
        // Only a string inside a container needs its written form; the member's own text is
        // its content, so it is not copied.
        scalar(std::move(value), std::string());
        return true;
    }
    // Rendering a long string only to cut it again would cost its whole length. The cut keeps
    // whole characters: only UTF-8 can be written.
    scalar(nullptr, written(nlohmann::json(utf8Prefix(value, kRenderedBytes + 1))));
    return true;
}

bool UnixTimeReader::binary(binary_t &)
{
    scalar(nullptr, "<binary>");
    return true;
}

bool UnixTimeReader::start_object(std::size_t)
{
    open('}');
    return true;
}

bool UnixTimeReader::key(string_t &name)
{
    if (!m_open.empty()) {
        renderElement(written(nlohmann::json(name)) + ':');
        // The value after a key must not be preceded by a comma, although renderElement has just
        // set the flag.
        m_needsComma = false;
    } else if (m_depth == 1 && !m_unixTime && name == "unixtime") {
        m_nextIsUnixTime = true;
    }
    return true;
}

bool UnixTimeReader::end_object()
{
    close();
    return true;
}

bool UnixTimeReader::start_array(std::size_t)
{
    open(']');
    return true;
}

bool UnixTimeReader::end_array()
{
    close();
    return true;
}

// Returning false stops sax_parse; the other callbacks all return true, so the walk goes on to the
// end of the text.
bool UnixTimeReader::parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &)
{
    m_wasJson = false;
    return false;
}

bool UnixTimeReader::startsUnixTime()
{
    const bool starts = m_depth == 1 && m_nextIsUnixTime;
    // Cleared whichever value arrives, so an armed flag cannot outlive the one value that follows
    // its key.
    m_nextIsUnixTime = false;
    return starts;
}

void UnixTimeReader::scalar(nlohmann::json value, const std::string &text)
{
    if (!m_open.empty())
        renderElement(text);
    else if (startsUnixTime())
        m_unixTime = Member{std::move(value), text, false};
}

void UnixTimeReader::open(char closing)
{
    // Checked before m_depth grows: the member's value opens while still at depth 1, and depth 0
    // means the answer's own value.
    if (!m_open.empty() || startsUnixTime()) {
        renderElement(std::string(1, closing == '}' ? '{' : '['));
        m_needsComma = false;
        m_open.push_back(closing);
    } else if (m_depth == 0) {
        m_topLevelIsObject = closing == '}';
    }
    ++m_depth;
}

void UnixTimeReader::close()
{
    // Depth drops for every container; an empty m_open means this one lies outside the member's
    // value.
    --m_depth;
    if (m_open.empty())
        return;
    render(std::string(1, m_open.back()));
    m_needsComma = true;
    m_open.pop_back();
    if (m_open.empty()) {
        // Clearing after the move leaves m_rendered in a known empty state rather than a
        // moved-from one.
        m_unixTime = Member{nullptr, std::move(m_rendered), true};
        m_rendered.clear();
    }
}

void UnixTimeReader::renderElement(const std::string &piece)
{
    if (m_needsComma)
        render(",");
    render(piece);
    m_needsComma = true;
}

void UnixTimeReader::render(const std::string &piece)
{
    // The append is capped at kRenderedBytes + 1 bytes in total, so a rendering that was cut ends
    // one byte past the limit. For example, with 1020 bytes held, a 10-byte piece adds 5 to reach
    // 1025, and later pieces are dropped.
    if (m_rendered.size() < kRenderedBytes)
        m_rendered.append(piece, 0, kRenderedBytes + 1 - m_rendered.size());
}

}  // namespace parvex::timeanswer
