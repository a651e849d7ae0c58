#pragma once
#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace parvex::clock {

// SAX handler that walks a whole JSON text and keeps the value of the first member named
// "unixtime" of the top-level object; the DOM would keep the last duplicate instead.
class UnixTimeReader : public nlohmann::json_sax<nlohmann::json> {
public:
    struct Member {
        nlohmann::json value;
        // A number with a fraction or an exponent exactly as the answer wrote it.
        std::string floatText;
    };

    bool wasJson() const { return m_wasJson; }
    bool topLevelIsObject() const { return m_topLevelIsObject; }
    const std::optional<Member> &unixTime() const { return m_unixTime; }

    // json_sax
    bool null() override;
    bool boolean(bool value) override;
    bool number_integer(number_integer_t value) override;
    bool number_unsigned(number_unsigned_t value) override;
    bool number_float(number_float_t value, const string_t &text) override;
    bool string(string_t &value) override;
    bool binary(binary_t &value) override;
    bool start_object(std::size_t elements) override;
    bool key(string_t &name) override;
    bool end_object() override;
    bool start_array(std::size_t elements) override;
    bool end_array() override;
    bool parse_error(std::size_t position, const std::string &token,
                     const nlohmann::detail::exception &error) override;

private:
    // A member value or array element; floatText is only kept for the member itself.
    void scalar(nlohmann::json value, const std::string &floatText = {});
    void open(nlohmann::json container);
    void close();
    // True when the value that starts now is the wanted member's.
    bool startsUnixTime();
    void addToCapture(nlohmann::json value);

    bool m_wasJson = true;
    bool m_topLevelIsObject = false;
    int m_depth = 0;
    bool m_nextIsUnixTime = false;
    // The member's value while it is an object or array being read: its containers, innermost
    // last, each with the key its next member goes under.
    std::vector<std::pair<nlohmann::json, std::string>> m_capture;
    std::optional<Member> m_unixTime;
};

}  // namespace parvex::clock
