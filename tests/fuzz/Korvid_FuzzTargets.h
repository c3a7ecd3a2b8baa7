#pragma once

// The decoders of outside input as fuzz targets: each takes raw bytes, picks
// what its first byte selects (codec, type, packing) and decodes the rest.
// A decode that ends in a Korvid::Error is a pass; anything else escapes, so
// libFuzzer and the replay test both see it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvid {
class Definitions;
class RPCProtocol;
class StreamCodecInstancing;
class Type;
} // namespace Korvid

namespace KorvidFuzz {

struct Target {
    const char* name;
    void (*run)(const uint8_t* data, size_t size);
};

// type, definitions, value, opcodes, path, json, bson, xml, ktl, ktljson, ktlbson, ktlxml, blobpack, database,
// framing, packets, records.
const std::vector<Target>& targets();
// Null for a name that is not a target.
const Target* find(const std::string& name);

// The registry every target decodes against (built once).
const std::shared_ptr<Korvid::Definitions>& registry();
// The codec a selector byte picks.
std::shared_ptr<Korvid::StreamCodecInstancing> codecOf(uint8_t selector);
// The value types a selector byte picks from (any, the registry's
// structures, containers of any); codecs take `selector % 3`, types
// `selector / 3 % types().size()`.
const std::vector<std::shared_ptr<Korvid::Type>>& types();
std::shared_ptr<Korvid::Type> typeOf(uint8_t selector);
// The protocol table a selector byte picks (`selector % 3`): commit
// database, database, service.
std::shared_ptr<Korvid::RPCProtocol> protocolOf(uint8_t selector);
// How many record readers the records target picks from.
uint64_t recordReaders();

} // namespace KorvidFuzz
