#pragma once

#include "Korvid_TypeCode.h"

#include <string>

// The type-code helpers shared by the XML encoder and decoder of values; the
// element and attribute names themselves are in Korvid_XmlValueKeys.h.
namespace Korvid::XmlValueVocabulary {

// "void" ... "blob" for the codes 0 to 16, else the empty text.
std::string primitiveTypeName(TypeCode code);
// The kind element name of the codes 17 to 26 and 29, else primitiveTypeName.
std::string typeCodeElementName(TypeCode code);
// Bool and the ten numeric kinds: sequences of them are written as words.
bool isBoolOrNumericTypeCode(TypeCode code);
// Kinds whose type is written by one name rather than a structured form.
bool isReferenceTypeCode(TypeCode code);

} // namespace Korvid::XmlValueVocabulary
