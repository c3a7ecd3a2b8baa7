#pragma once

#include <memory>
#include <string>

namespace Korvid {

class Value;

// One value of any kind as one line of coloured HTML. The short form writes
// the value alone; the long form adds ":" and the type, and writes the
// elements whose type the container leaves open in the long form too.
// Stateless.
class HtmlValueRenderer {
public:
    HtmlValueRenderer() = delete;

    static std::string reprValue(const std::shared_ptr<Value>& value);
    static std::string descValue(const std::shared_ptr<Value>& value);
};

} // namespace Korvid
