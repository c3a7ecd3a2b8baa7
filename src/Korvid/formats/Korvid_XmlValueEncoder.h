#pragma once

#include <memory>
#include <string>

namespace Korvid {

class Value;

// The XML form of values: one complete document per value. Every value
// carries its own type, so no registry is needed; only the held values of
// any and variant say their type in the document. Declared types are named
// by namespace prefixes declared on the root element.
namespace XmlValueEncoder {

// A negative indent writes one line; otherwise each element on a line of its
// own, indented by `indent` spaces per level.
std::string to_string(const std::shared_ptr<Value>& value, int indent);

} // namespace XmlValueEncoder

} // namespace Korvid
