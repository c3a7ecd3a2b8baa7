/*
 * Keeps an identifier as 16 raw bytes and leaves generating, parsing, printing and ordering to
 * libuuid. Both ways of reading text share one strict parser and differ only in how they report
 * bad text: one throws, the other returns an empty optional. The nil text parses like any other,
 * so whether an id is set is a separate test.
 */
#include "Korvid_UUId.h"

#include "Korvid_Compared.h"
#include "Korvid_UUIdErrors.h"

#include <cstring>
#include <uuid/uuid.h>

namespace Korvid {

namespace {
const std::string kUUIdComponent = "Korvid.UUId";

// Byte 0 is the lowest on every host: bytes 01 02 followed by six zeros give 0x0201.
uint64_t readLittleEndian64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// uuid_parse reads up to a NUL, so the length is checked first: an embedded
// NUL must not let a longer text pass.
bool parseInto(const std::string& text, uuid_t out) {
    // Cleared before the length test, so a text of the wrong length leaves nil bytes behind.
    uuid_clear(out);
    if (text.size() != 36)
        return false;
    return uuid_parse(text.c_str(), out) == 0;
}
} // namespace

UUId::UUId() { uuid_clear(_bytes.data()); }

UUId::UUId(const Bytes& bytes) : _bytes(bytes) {}

UUId UUId::create() {
    UUId id;
    uuid_generate(id._bytes.data());
    return id;
}

UUId UUId::parse(const std::string& text) {
    UUId id;
    if (!parseInto(text, id._bytes.data()))
        throw UUIdErrors::malformedUUId(kUUIdComponent, text);
    return id;
}

UUId UUId::parse(const char* text) { return parse(std::string(text)); }

std::optional<UUId> UUId::tryParse(const std::string& text) {
    UUId id;
    if (!parseInto(text, id._bytes.data()))
        return std::nullopt;
    return id;
}

const UUId& UUId::Invalid() {
    static const UUId invalid = parse("00000000-0000-0000-0000-000000000000");
    return invalid;
}

std::string UUId::encoded() const {
    // 36 characters and the NUL that uuid_unparse_lower writes; the returned string leaves the NUL
    // out.
    char buffer[37];
    uuid_unparse_lower(_bytes.data(), buffer);
    return std::string(buffer, 36);
}

std::string UUId::bracedRepresentation() const { return "{" + encoded() + "}"; }

bool UUId::isValid() const { return uuid_is_null(_bytes.data()) == 0; }

bool UUId::operator==(const UUId& other) const { return uuid_compare(_bytes.data(), other._bytes.data()) == 0; }

bool UUId::operator<(const UUId& other) const { return uuid_compare(_bytes.data(), other._bytes.data()) < 0; }

int UUId::compare(const UUId& other) const {
    int c = uuid_compare(_bytes.data(), other._bytes.data());
    return c < 0 ? Compared::less : (c == 0 ? Compared::equal : Compared::greater);
}

// Two equal halves cancel out, so such an id hashes to 0, as nil does.
uint64_t UUId::hash() const { return readLittleEndian64(_bytes.data()) ^ readLittleEndian64(_bytes.data() + 8); }

} // namespace Korvid
