#pragma once

#include "Korvid_GeneralErrors.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace Korvid {

// Counts one level of nesting for as long as it lives, so readers of outside
// input never recurse without bound. Entering a level past `maximum` raises
// GeneralErrors 0 "the <what> nests deeper than <maximum> levels [<context>]."
// under `component`. The context is a text, or a function giving it, asked
// for only when the bound is passed (a path text costs something to build).
class DepthGuard {
public:
    template <class Context>
    DepthGuard(uint64_t& depth, uint64_t maximum, const std::string& component, const char* what,
               const Context& context)
        : _depth(depth) {
        if (_depth >= maximum) {
            if constexpr (std::is_invocable_v<const Context&>)
                throw refusal(component, what, maximum, context());
            else
                throw refusal(component, what, maximum, context);
        }
        ++_depth;
    }
    ~DepthGuard() { --_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

    // The error a guard raises when `maximum` is passed.
    static Error refusal(const std::string& component, const char* what, uint64_t maximum, const std::string& where) {
        return GeneralErrors::error(component, std::string("the ") + what + " nests deeper than " +
                                                   std::to_string(maximum) + " levels [" + where + "].");
    }

private:
    uint64_t& _depth;
};

} // namespace Korvid
