#pragma once

#include <string>

// Member names and tags of the JSON and BSON forms of values and KTL definitions.
// Texts that serve two roles are separate constants; take the one of the role.
namespace Korvid::JsonKeys {

// Keys of the definitions model.
extern const std::string concepts;
extern const std::string clubs;
extern const std::string enumerations;
extern const std::string structures;
extern const std::string attachments;
extern const std::string functionPools;
extern const std::string attachmentFunctionPools;
extern const std::string isMutable;
extern const std::string functions;
extern const std::string prototype;
extern const std::string parameters;
extern const std::string returnType;
extern const std::string namespaceUuid;
extern const std::string namespaceName;
extern const std::string name;
extern const std::string value;
extern const std::string documentation;
extern const std::string parent;
extern const std::string type;
extern const std::string runtimeId;
extern const std::string keyType;
extern const std::string elementType;
extern const std::string documentType;
extern const std::string fields;
extern const std::string defaultValue;
extern const std::string members;
extern const std::string uuid;

// Literals and the literal kinds.
extern const std::string literalList;
extern const std::string literalValue;
extern const std::string literalNone;
extern const std::string literalBoolean;
extern const std::string literalInteger;
extern const std::string literalFloat;
extern const std::string literalDouble;
extern const std::string literalString;
extern const std::string literalUUId;
extern const std::string literalEnumerationCase;

// Type descriptions: the class names of the type kinds and their parameters.
extern const std::string className;
extern const std::string types;
extern const std::string kindPrimitive;
extern const std::string kindKey;
extern const std::string kindVec;
extern const std::string size;
extern const std::string kindMat;
extern const std::string columns;
extern const std::string rows;
extern const std::string kindTuple;
extern const std::string kindOptional;
extern const std::string kindVector;
extern const std::string kindSet;
extern const std::string kindMap;
extern const std::string kindAny;
extern const std::string kindVariant;
extern const std::string kindXArray;
extern const std::string kindConcept;
extern const std::string kindClub;
extern const std::string kindAnyConcept;
extern const std::string kindEnumeration;
extern const std::string kindStructure;

// Type references and their domains.
extern const std::string reference;
extern const std::string domain;
extern const std::string domainAny;
extern const std::string domainPrimitive;
extern const std::string domainConcept;
extern const std::string domainClub;
extern const std::string domainAnyConcept;
extern const std::string domainEnumeration;
extern const std::string domainStructure;

} // namespace Korvid::JsonKeys
