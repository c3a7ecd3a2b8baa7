#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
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
        Kind kind;
        // Boolean: 0 or 1; Unsigned, Integer, Float: the bits of the number;
        // String: the index in `strings`; Array and Object: the element or
        // member count.
        uint64_t payload;
        // Array and Object: the index of the entry after the container. The
        // members of an object are its children two by two: a String entry
        // with the name, then the value.
        uint64_t end;
    };

    std::vector<Entry> entries;
    std::vector<std::string> strings;
};

// One node of a JsonTape, with the questions the decoder asks of it named as
// the JSON library names them.
class JsonNode {
public:
    static constexpr uint64_t none = UINT64_MAX;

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
    const std::string& string() const { return _tape->strings[entry().payload]; }

    // Elements of an array, members of an object; 0 for the other kinds.
    uint64_t size() const { return is_array() || is_object() ? entry().payload : 0; }

    // The first child, and the node after this one and its children.
    JsonNode first() const { return JsonNode(*_tape, _index + 1); }
    JsonNode next() const {
        return JsonNode(*_tape, is_array() || is_object() ? entry().end : _index + 1);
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
    JsonNode find(const std::string& key) const {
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
            members.emplace_back(name.string(), value);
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
    JsonTape::Kind kind() const { return entry().kind; }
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
