#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <type_traits>

namespace Korvid {

// The one exception type of the system. Its what-text carries all six fields
// in one line and is composed once, at construction.
class Error : public std::exception {
public:
    Error(std::string hostname, std::string processName, std::string component, std::string domain,
          int64_t code, std::string message);
    ~Error() override;

    static Error make(const std::string& component, const std::string& domain, int64_t code,
                      const std::string& message);
    // With a domain's named code (the enum of its raisers' header).
    template <class Code>
        requires std::is_enum_v<Code>
    static Error make(const std::string& component, const std::string& domain, Code code,
                      const std::string& message) {
        return make(component, domain, static_cast<int64_t>(code), message);
    }
    static std::optional<Error> parse(const std::string& text);
    static void setProcessName(const std::string& name);

    const char* what() const noexcept override;

    const std::string& hostname() const { return _hostname; }
    const std::string& processName() const { return _processName; }
    const std::string& component() const { return _component; }
    const std::string& domain() const { return _domain; }
    int64_t code() const { return _code; }
    const std::string& message() const { return _message; }

    std::string explained() const;

private:
    std::string _hostname;
    std::string _processName;
    std::string _component;
    std::string _domain;
    int64_t _code;
    std::string _message;
    std::string _what;
};

std::string queryHostName();

} // namespace Korvid
