#pragma once

#include "Korvid_KTLLiteralDomain.h"

#include <cstdint>
#include <string>

namespace Korvid {

// What the JSON, BSON and XML decoders of KTL definitions check alike.
class KTLDecodeChecks {
public:
    // How deep type expressions and literal lists may nest in a document:
    // the walk recurses once per level.
    static constexpr uint64_t maximumDepth = 256;

    // The text of a malformed-document refusal of a document that nests
    // deeper than `maximumDepth`.
    static const std::string tooDeepText;
    // The text of a malformed-document refusal of a documentation.
    static const std::string documentationText;

    // Counts one level of type or literal nesting for as long as it lives;
    // entering a level past `maximumDepth` throws what `refusal()` returns.
    class Level {
    public:
        template <class Refusal>
        Level(uint64_t& depth, const Refusal& refusal) : _depth(depth) {
            if (_depth >= maximumDepth)
                throw refusal();
            ++_depth;
        }
        ~Level() { --_depth; }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;

    private:
        uint64_t& _depth;
    };

    // Whether `text` is a literal of `domain` as KTL writes it: "true" or
    // "false"; a decimal integer of the int64 or uint64 range; a decimal
    // real (or inf, nan) its kind reads; a uuid in the 36-character form; a
    // case name that is an identifier. Strings and None take any text.
    // Literal texts are written out as KTL unquoted, so a text outside its
    // domain could spell declarations of its own.
    static bool isLiteralText(KTLLiteralDomain domain, const std::string& text);
};

} // namespace Korvid
