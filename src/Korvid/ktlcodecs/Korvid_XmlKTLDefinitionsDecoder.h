#pragma once

#include <memory>
#include <string>

namespace Korvid {

class KTLDefinitions;

// Reads the XML form of KTL definitions (XmlKTLDefinitionsEncoder) into a
// new KTLDefinitions. Lenient in what may be left out (lists, containers,
// documentation) and in names it does not know, strict in what it reads:
// required elements, names, documentation, uuids, kind and domain names,
// counts, flags and literal texts. The first fault ends the decode; its
// context names the element or attribute.
namespace XmlKTLDefinitionsDecoder {

// The text is read up to its first NUL byte.
std::shared_ptr<KTLDefinitions> from_string(const std::string& text);

} // namespace XmlKTLDefinitionsDecoder

} // namespace Korvid
