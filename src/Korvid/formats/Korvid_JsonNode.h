#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Korvid {

// A parsed JSON (or BSON) document laid out flat, in document order: each
// node is followed by its children, and a container knows where it ends, so
// reading needs no tree of allocated nodes. Objects keep every member as
// read; a name given twice reads as its last member, as in a tree keyed by
// name.
struct JsonTape {
    enum class Kind : uint8_t { Null, Boolean, Unsigned, Integer, Float, String, Binary, Array, Object };

    struct Entry {
        // Boolean: 0 or 1; Unsigned, Integer, Float: the bits of the number;
        // String: where its bytes start in `chars`; Array and Object: the
        // element or member count.
        uint64_t payload;
        // The kind in the low byte; above it, for Array and Object the index
        // of the entry after the container (the members of an object are its
        // children two by two: a String entry with the name, then the
        // value), for String its length in bytes.
        uint64_t tagged;

        Kind kind() const { return static_cast<Kind>(tagged & 0xff); }
        uint64_t extent() const { return tagged >> 8; }
    };

    static Entry entry(Kind kind, uint64_t payload, uint64_t extent = 0) {
        return Entry{payload, static_cast<uint64_t>(kind) | extent << 8};
    }

    // Room for `count` more bytes of strings after those used, keeping them.
    char* charsRoom(size_t count) {
        if (count > charsCapacity - charsUsed) {
            const size_t capacity = std::max(charsUsed + count, 2 * charsCapacity);
            std::unique_ptr<char[]> grown(new char[capacity]);
            if (charsUsed != 0)
                std::memcpy(grown.get(), chars.get(), charsUsed);
            chars = std::move(grown);
            charsCapacity = capacity;
        }
        return chars.get() + charsUsed;
    }
    void addString(std::string_view text) {
        std::memcpy(charsRoom(text.size()), text.data(), text.size());
        entries.push_back(entry(Kind::String, charsUsed, text.size()));
        charsUsed += text.size();
    }
    void clear() {
        entries.clear();
        charsUsed = 0;
    }

    std::vector<Entry> entries;
    // The bytes of the strings one after the other; what lies past
    // `charsUsed` is scratch.
    std::unique_ptr<char[]> chars;
    size_t charsCapacity = 0;
    size_t charsUsed = 0;
};

// One node of a JsonTape, with the questions the decoder asks of it named as
// the JSON library names them.
class JsonNode {
public:
    static constexpr uint64_t none = UINT64_MAX;

    // A node that is not `found()`.
    JsonNode() : _tape(nullptr), _index(none) {}
    JsonNode(const JsonTape& tape, uint64_t index) : _tape(&tape), _index(index) {}

    bool is_null() const { return kind() == JsonTape::Kind::Null; }
    bool is_boolean() const { return kind() == JsonTape::Kind::Boolean; }
    bool is_number_unsigned() const { return kind() == JsonTape::Kind::Unsigned; }
    bool is_number_integer() const {
        return kind() == JsonTape::Kind::Unsigned || kind() == JsonTape::Kind::Integer;
    }
    bool is_number() const { return is_number_integer() || kind() == JsonTape::Kind::Float; }
    bool is_string() const { return kind() == JsonTape::Kind::String; }
    bool is_array() const { return kind() == JsonTape::Kind::Array; }
    bool is_object() const { return kind() == JsonTape::Kind::Object; }

    bool boolean() const { return entry().payload != 0; }
    uint64_t unsignedNumber() const { return entry().payload; }
    int64_t signedNumber() const {
        return is_number_unsigned() ? static_cast<int64_t>(entry().payload) : bitsAs<int64_t>();
    }
    double number() const {
        switch (kind()) {
        case JsonTape::Kind::Unsigned:
            return static_cast<double>(entry().payload);
        case JsonTape::Kind::Integer:
            return static_cast<double>(bitsAs<int64_t>());
        default:
            return bitsAs<double>();
        }
    }
    std::string_view string() const {
        return std::string_view(_tape->chars.get() + entry().payload, entry().extent());
    }

    // Elements of an array, members of an object; 0 for the other kinds.
    uint64_t size() const {
        const JsonTape::Entry& own = entry();
        return isContainer(own) ? own.payload : 0;
    }

    // The first child, and the node after this one and its children.
    JsonNode first() const { return JsonNode(*_tape, _index + 1); }
    JsonNode next() const {
        const JsonTape::Entry& own = entry();
        return JsonNode(*_tape, isContainer(own) ? own.extent() : _index + 1);
    }
    // Element `position` of an array (below `size()`).
    JsonNode operator[](uint64_t position) const {
        JsonNode element = first();
        for (uint64_t i = 0; i < position; ++i)
            element = element.next();
        return element;
    }

    bool found() const { return _index != none; }
    // The value of the member of that name (its last one), or a node that is
    // not `found()`.
    JsonNode find(std::string_view key) const {
        JsonNode result(*_tape, none);
        JsonNode name = first();
        for (uint64_t i = 0; i < size(); ++i) {
            const JsonNode value = name.next();
            if (name.string() == key)
                result = value;
            name = value.next();
        }
        return result;
    }
    // The members, one per name (its last one), sorted by name in byte order.
    std::vector<std::pair<std::string, JsonNode>> items() const {
        std::vector<std::pair<std::string, JsonNode>> members;
        JsonNode name = first();
        for (uint64_t i = 0; i < size(); ++i) {
            const JsonNode value = name.next();
            members.emplace_back(std::string(name.string()), value);
            name = value.next();
        }
        std::stable_sort(members.begin(), members.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::pair<std::string, JsonNode>> unique;
        for (auto& member : members) {
            if (!unique.empty() && unique.back().first == member.first)
                unique.back().second = member.second;
            else
                unique.push_back(std::move(member));
        }
        return unique;
    }

private:
    const JsonTape::Entry& entry() const { return _tape->entries[_index]; }
    static bool isContainer(const JsonTape::Entry& entry) {
        return entry.kind() == JsonTape::Kind::Array || entry.kind() == JsonTape::Kind::Object;
    }
    JsonTape::Kind kind() const { return entry().kind(); }
    template <class T>
    T bitsAs() const {
        T value;
        static_assert(sizeof(T) == sizeof(uint64_t));
        __builtin_memcpy(&value, &entry().payload, sizeof value);
        return value;
    }

    const JsonTape* _tape;
    uint64_t _index;
};

} // namespace Korvid
