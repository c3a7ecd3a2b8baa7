#pragma once

#include <memory>
#include <string>

namespace Korvid {

class Type;

// Any type as one line of coloured HTML, spelled as KTL spells it; declared
// types by their bare name. Stateless.
class HtmlTypeRenderer {
public:
    HtmlTypeRenderer() = delete;

    static std::string render(const std::shared_ptr<Type>& type);
    // One type, and through recursion the types inside it.
    static std::string renderType(const std::shared_ptr<Type>& type);
};

} // namespace Korvid
