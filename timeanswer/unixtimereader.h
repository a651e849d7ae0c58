#pragma once
#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace parvex::timeanswer {

// SAX handler that walks a whole JSON text and keeps the value of the first member named
// "unixtime" of the top-level object; the DOM would keep the last duplicate instead, and lose how
// a number was written, which the failure's message quotes. Nothing
// here recurses, and an object or array value is kept only as a short rendering, so that no
// answer, however deep or long, costs more than a walk over its text.
class UnixTimeReader : public nlohmann::json_sax<nlohmann::json> {
public:
    struct Member {
        // The value when it is a scalar; null for an object or array.
        nlohmann::json value;
        // How the value reads in a message: a number with a fraction or an exponent exactly as
        // the answer wrote it, or an object or array as compact JSON, possibly cut short.
        std::string text;
        bool isContainer = false;
    };

    // How much of an object or array value is rendered at most, in bytes.
    static constexpr std::size_t kRenderedBytes = 1024;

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
    // A member value or array element, with how it is written.
    void scalar(nlohmann::json value, const std::string &text);
    void open(char closing);
    void close();
    // True when the value that starts now is the wanted member's.
    bool startsUnixTime();
    void render(const std::string &piece);
    void renderElement(const std::string &piece);

    bool m_wasJson = true;
    bool m_topLevelIsObject = false;
    int m_depth = 0;
    bool m_nextIsUnixTime = false;
    // While the member's value is an object or array being read: the closing bracket of each
    // open container, innermost last, and its rendering so far.
    std::vector<char> m_open;
    std::string m_rendered;
    bool m_needsComma = false;
    std::optional<Member> m_unixTime;
};

}  // namespace parvex::timeanswer
