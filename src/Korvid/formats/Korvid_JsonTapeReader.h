#pragma once

#include "Korvid_Blob.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Korvid {

struct JsonTape;

// Reads JSON text and BSON documents onto a JsonTape through the JSON
// library's event parser; the library still decides what is well-formed and
// words every refusal, as exceptions of its own (std::exception). The tape
// is cleared first.
class JsonTapeReader {
public:
    // Strict (nothing but white space after the value), no comments.
    static void readJson(const std::string& text, JsonTape& tape);
    // Strict: the bytes end where the document ends.
    static void readBson(const Blob& bytes, JsonTape& tape);

    // The library's BSON reader recurses once per nested document, so a
    // reader measures the nesting first, without recursion, following the
    // element layout the library reads.
    enum class BsonShape {
        Fits,
        // Documents nest deeper than the maximum.
        TooDeep,
        // The walk cannot follow the bytes (cut short, unknown element kinds,
        // bytes after the end); the library words its own refusal.
        Unfollowable,
    };
    // `reason` says why, for the two refusals.
    static BsonShape measureBson(const Blob& bytes, uint64_t maximumDepth, std::string& reason);

    // The room of a tape kept on a thread from one read to the next (see
    // JsonScratch), measured by the entries written: only written pages are
    // resident.
    struct Room {
        static std::size_t size(const JsonTape& tape);
        static void clear(JsonTape& tape);
    };
    static constexpr std::size_t keptEntries = std::size_t{1} << 21;
};

} // namespace Korvid
