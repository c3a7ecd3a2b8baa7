#pragma once

#include <string>

namespace pugi {
class xml_document;
}

namespace Korvid {

// The text of a whole XML document as the XML forms write it: a negative
// indent writes it raw on one line; otherwise one node a line, `indent`
// blanks a level, with a final line break. UTF-8, no byte-order mark.
namespace XmlDocumentText {

std::string save(const pugi::xml_document& document, int indent);

} // namespace XmlDocumentText

} // namespace Korvid
