/*
 * Declares a value type that owns its 16 bytes and orders, compares and hashes by them, so it can
 * key both ordered and unordered containers.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace Korvid {

// A 128-bit identifier over libuuid; the nil UUId means "not set".
class UUId {
public:
    using Bytes = std::array<uint8_t, 16>;

    UUId();
    explicit UUId(const Bytes& bytes);

    static UUId create();
    static UUId parse(const std::string& text);
    // `text` must not be null: a std::string is built from it.
    static UUId parse(const char* text);
    static std::optional<UUId> tryParse(const std::string& text);
    static const UUId& Invalid();

    std::string encoded() const;
    std::string bracedRepresentation() const;
    Bytes bytes() const { return _bytes; }
    // Points into this object and is valid only while the id lives.
    const uint8_t* data() const { return _bytes.data(); }
    bool isValid() const;

    bool operator==(const UUId& other) const;
    bool operator!=(const UUId& other) const { return !(*this == other); }
    bool operator<(const UUId& other) const;
    int compare(const UUId& other) const;
    uint64_t hash() const;

private:
    Bytes _bytes;
};

} // namespace Korvid

template <>
struct std::hash<Korvid::UUId> {
    // Where size_t has 32 bits, only the low half of the hash is kept.
    std::size_t operator()(const Korvid::UUId& id) const noexcept { return id.hash(); }
};
