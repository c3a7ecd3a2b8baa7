#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid {

class KTLDefinitions;

// The XML form of KTL definitions: a declaration, the root "definitions"
// in the namespace "urn:ktl", and its seven lists, always present; names,
// uuids, domains and numbers as attributes, documentation and literal texts
// as element text. XmlKTLDefinitionsDecoder reads it back.
namespace XmlKTLDefinitionsEncoder {

// A negative indent writes one line; otherwise one node a line, `indent`
// blanks a level, and a final line break.
std::string to_string(const std::shared_ptr<KTLDefinitions>& definitions, int32_t indent);

} // namespace XmlKTLDefinitionsEncoder

} // namespace Korvid
