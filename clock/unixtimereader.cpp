#include "clock/unixtimereader.h"

#include <utility>

namespace parvex::clock {

bool UnixTimeReader::null()
{
    scalar(nullptr);
    return true;
}

bool UnixTimeReader::boolean(bool value)
{
    scalar(value);
    return true;
}

bool UnixTimeReader::number_integer(number_integer_t value)
{
    scalar(value);
    return true;
}

bool UnixTimeReader::number_unsigned(number_unsigned_t value)
{
    scalar(value);
    return true;
}

bool UnixTimeReader::number_float(number_float_t value, const string_t &text)
{
    scalar(value, text);
    return true;
}

bool UnixTimeReader::string(string_t &value)
{
    scalar(std::move(value));
    return true;
}

bool UnixTimeReader::binary(binary_t &value)
{
    scalar(nlohmann::json::binary(std::move(value)));
    return true;
}

bool UnixTimeReader::start_object(std::size_t)
{
    open(nlohmann::json::object());
    return true;
}

bool UnixTimeReader::key(string_t &name)
{
    if (!m_capture.empty())
        m_capture.back().second = std::move(name);
    else if (m_depth == 1 && !m_unixTime && name == "unixtime")
        m_nextIsUnixTime = true;
    return true;
}

bool UnixTimeReader::end_object()
{
    close();
    return true;
}

bool UnixTimeReader::start_array(std::size_t)
{
    open(nlohmann::json::array());
    return true;
}

bool UnixTimeReader::end_array()
{
    close();
    return true;
}

bool UnixTimeReader::parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &)
{
    m_wasJson = false;
    return false;
}

bool UnixTimeReader::startsUnixTime()
{
    const bool starts = m_depth == 1 && m_nextIsUnixTime;
    m_nextIsUnixTime = false;
    return starts;
}

void UnixTimeReader::scalar(nlohmann::json value, const std::string &floatText)
{
    if (!m_capture.empty())
        addToCapture(std::move(value));
    else if (startsUnixTime())
        m_unixTime = Member{std::move(value), floatText};
}

void UnixTimeReader::open(nlohmann::json container)
{
    const bool isObject = container.is_object();
    if (!m_capture.empty() || startsUnixTime())
        m_capture.emplace_back(std::move(container), std::string());
    else if (m_depth == 0)
        m_topLevelIsObject = isObject;
    ++m_depth;
}

void UnixTimeReader::close()
{
    --m_depth;
    if (m_capture.empty())
        return;
    nlohmann::json finished = std::move(m_capture.back().first);
    m_capture.pop_back();
    if (m_capture.empty())
        m_unixTime = Member{std::move(finished), std::string()};
    else
        addToCapture(std::move(finished));
}

void UnixTimeReader::addToCapture(nlohmann::json value)
{
    auto &[container, key] = m_capture.back();
    if (container.is_object())
        container[key] = std::move(value);
    else
        container.push_back(std::move(value));
}

}  // namespace parvex::clock
