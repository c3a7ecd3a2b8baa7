#pragma once

#include <string>

// Element, attribute and namespace names of the XML form of KTL definitions.
// Texts that serve two roles are separate constants; take the one of the role.
// Texts that are C++ keywords (concept, case) carry the suffix Element.
namespace Korvid::XmlKTLDefinitionsKeys {

// The XML namespace of a definitions document.
extern const std::string ktlNamespace;

extern const std::string definitions;
extern const std::string concepts;
extern const std::string clubs;
extern const std::string enumerations;
extern const std::string structures;
extern const std::string attachments;
extern const std::string functionPools;
extern const std::string attachmentFunctionPools;
extern const std::string conceptElement;
extern const std::string club;
extern const std::string enumeration;
extern const std::string structure;
extern const std::string attachment;
extern const std::string functionPool;
extern const std::string cases;
extern const std::string caseElement;
extern const std::string fields;
extern const std::string field;
extern const std::string functions;
extern const std::string function;
extern const std::string prototype;
extern const std::string parameters;
extern const std::string parameter;
extern const std::string members;
extern const std::string parent;
extern const std::string type;
extern const std::string elementType;
extern const std::string keyType;
extern const std::string documentType;
extern const std::string returnType;
extern const std::string defaultValue;
extern const std::string types;
extern const std::string value;
extern const std::string documentation;
extern const std::string reference;

// Element names of the parameterised type kinds.
extern const std::string kindVec;
extern const std::string kindMat;
extern const std::string kindTuple;
extern const std::string kindOptional;
extern const std::string kindVector;
extern const std::string kindSet;
extern const std::string kindMap;
extern const std::string kindVariant;
extern const std::string kindXArray;
extern const std::string kindKey;

extern const std::string literalValue;
extern const std::string literalList;
extern const std::string namespaceUuid;
extern const std::string namespaceName;
extern const std::string name;
extern const std::string runtimeId;
extern const std::string uuid;
extern const std::string domain;
extern const std::string size;
extern const std::string columns;
extern const std::string rows;
extern const std::string isMutable;

// Type-reference domains.
extern const std::string domainAny;
extern const std::string domainPrimitive;
extern const std::string domainConcept;
extern const std::string domainClub;
extern const std::string domainAnyConcept;
extern const std::string domainEnumeration;
extern const std::string domainStructure;

// Literal kinds.
extern const std::string literalNone;
extern const std::string literalBoolean;
extern const std::string literalInteger;
extern const std::string literalFloat;
extern const std::string literalDouble;
extern const std::string literalString;
extern const std::string literalUUId;
extern const std::string literalEnumerationCase;

} // namespace Korvid::XmlKTLDefinitionsKeys
