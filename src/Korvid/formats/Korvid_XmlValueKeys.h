#pragma once

#include <string>

// Element, attribute and namespace names of the XML form of values.
// Texts that serve two roles are separate constants; take the one of the role.
namespace Korvid::XmlValueKeys {

// Prefix of the schema-instance attributes.
extern const std::string xsiPrefix;

// The XML Schema instance namespace name.
extern const std::string xsiNamespace;

// URN prefix of a UUID (RFC 4122), from which namespace names are formed.
extern const std::string uuidUrnPrefix;

extern const std::string xsiType;
extern const std::string xsiNil;
extern const std::string trueText;

extern const std::string item;
extern const std::string entry;
extern const std::string key;
extern const std::string value;
extern const std::string instance;
extern const std::string keyConcept;
extern const std::string positions;
extern const std::string deleted;
extern const std::string elements;
extern const std::string type;
extern const std::string elementType;
extern const std::string keyType;
extern const std::string types;

// Element names of the type kinds with the type codes 17 to 26 and 29.
extern const std::string kindVec;
extern const std::string kindMat;
extern const std::string kindTuple;
extern const std::string kindOptional;
extern const std::string kindVector;
extern const std::string kindSet;
extern const std::string kindMap;
extern const std::string kindXArray;
extern const std::string kindAny;
extern const std::string kindVariant;
extern const std::string kindKey;

extern const std::string reference;
extern const std::string anyConcept;
extern const std::string size;
extern const std::string columns;
extern const std::string rows;

} // namespace Korvid::XmlValueKeys
