#pragma once

#include "Korvid_Error.h"
#include "Korvid_TypeCode.h"
#include "Korvid_TypeName.h"
#include "Korvid_UUId.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid {
class Type;
}

// Misuse of types: wrong kinds, malformed enumerations, structures and
// variants, registry conflicts and misses, mismatching ids, bad text. Types
// print their representation (notNumeric: description), ids braced, type
// names their representation, type codes their keyword.
namespace Korvid::TypeErrors {

inline const std::string domain = "TypeErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    expectedConceptLike = 0,
    expectedKey = 1,
    conceptHasNoParent = 10,
    conceptNotDescendant = 11,
    conceptNotInClub = 20,
    caseAlreadyDefined = 30,
    tooManyCases = 31,
    enumWithoutCase = 32,
    caseNotDefined = 33,
    caseIndexNotDefined = 34,
    fieldAlreadyDefined = 40,
    fieldNotDefined = 41,
    noDefaultValueInitialization = 42,
    fieldTypeNotSupported = 43,
    structWithoutField = 44,
    defaultValueNotExpressible = 45,
    notNumeric = 50,
    elementTypeMismatch = 51,
    notFixedSize = 60,
    variantWithoutType = 70,
    tooManyVariantTypes = 71,
    typeAlreadyUsed = 72,
    variantIndexNotMember = 73,
    variantTypeNotMember = 74,
    globalNamespaceRegistration = 80,
    invalidIdentifier = 81,
    runtimeIdAlreadyRegistered = 82,
    typeAlreadyRegistered = 83,
    attachmentAlreadyRegistered = 84,
    unregistered = 85,
    // One runtime id claimed by two definitions, or given to one that has
    // another already.
    typesShareRuntimeId = 86,
    attachmentsShareRuntimeId = 86,
    runtimeIdMismatch = 86,
    collectorNotUsed = 88,
    unknownTypeNameId = 90,
    unknownAttachmentIdentifier = 91,
    unknownUUId = 92,
    namespaceNameBoundToTwoUUIds = 93,
    namespaceUUIdBoundToTwoNames = 94,
    namespaceDependencyCycle = 95,
    typeNameDivergentRuntimeIds = 96,
    attachmentDivergentRuntimeIds = 97,
    // A value or a type of another type than expected, however it is found.
    checkTypeMismatch = 110,
    kindMismatch = 110,
    typeMismatch = 110,
    heldTypeMismatch = 110,
    invalidUTF8String = 130,
    invalidDocumentation = 131,
    xmlControlCharacter = 132,
    xmlNonCharacter = 132,
};

// Concept-like elements.
Error expectedConceptLike(const std::string& component, const std::string& context,
                          const std::shared_ptr<Type>& type);
Error expectedKey(const std::string& component, const std::string& context, const std::shared_ptr<Type>& type);

// Concepts and clubs. They take the base Type: only the representation is printed.
Error conceptHasNoParent(const std::string& component, const std::shared_ptr<Type>& conceptType);
Error conceptNotDescendant(const std::string& component, const std::shared_ptr<Type>& conceptType,
                           const std::shared_ptr<Type>& ancestor);
Error conceptNotInClub(const std::string& component, const std::shared_ptr<Type>& club,
                       const std::shared_ptr<Type>& conceptType);

// Enumerations.
Error caseAlreadyDefined(const std::string& component, const std::string& name);
Error tooManyCases(const std::string& component);
Error enumWithoutCase(const std::string& component, const std::string& context, const std::string& name);
Error caseNotDefined(const std::string& component, const std::string& context, const std::string& enumName,
                     const std::string& caseName);
Error caseIndexNotDefined(const std::string& component, const std::string& context, const std::string& enumName,
                          uint8_t index);

// Structures.
Error fieldAlreadyDefined(const std::string& component, const std::string& name);
Error fieldNotDefined(const std::string& component, const std::string& structName, const std::string& field);
Error noDefaultValueInitialization(const std::string& component, const std::string& field,
                                   const std::shared_ptr<Type>& type);
Error fieldTypeNotSupported(const std::string& component, const std::string& field,
                            const std::shared_ptr<Type>& type);
Error structWithoutField(const std::string& component, const std::string& context, const std::string& name);
Error defaultValueNotExpressible(const std::string& component, const std::string& field, const std::string& value);

// Numeric and fixed-size types.
Error notNumeric(const std::string& component, const std::string& context, const std::shared_ptr<Type>& type);
Error elementTypeMismatch(const std::string& component, const std::string& context, TypeCode got,
                          TypeCode expected);
Error notFixedSize(const std::string& component, const std::string& context, const std::shared_ptr<Type>& type);

// Variants.
Error variantWithoutType(const std::string& component);
Error tooManyVariantTypes(const std::string& component, uint64_t count);
Error typeAlreadyUsed(const std::string& component, const std::string& context, const std::shared_ptr<Type>& type);
Error variantIndexNotMember(const std::string& component, const std::string& context,
                            const std::shared_ptr<Type>& variant, uint8_t index);
Error variantTypeNotMember(const std::string& component, const std::string& context,
                           const std::shared_ptr<Type>& variant, const std::shared_ptr<Type>& type);

// Registration in a registry.
Error globalNamespaceRegistration(const std::string& component, const std::string& context);
Error invalidIdentifier(const std::string& component, const std::string& context, const std::string& kind,
                        const std::string& identifier);
Error runtimeIdAlreadyRegistered(const std::string& component, const std::string& context,
                                 const std::string& kind, const UUId& runtimeId, const std::string& name);
Error typeAlreadyRegistered(const std::string& component, const std::string& context, const TypeName& typeName,
                            const std::string& kind);
Error attachmentAlreadyRegistered(const std::string& component, const std::string& context,
                                  const std::shared_ptr<Type>& keyType, const std::string& name);
Error unregistered(const std::string& component, const std::string& context, const UUId& runtimeId,
                   const std::string& kind);
Error typesShareRuntimeId(const std::string& component, const std::string& context, const UUId& runtimeId,
                          const std::shared_ptr<Type>& typeA, const std::shared_ptr<Type>& typeB);
// Attachments print their description, which the caller passes.
Error attachmentsShareRuntimeId(const std::string& component, const std::string& context, const UUId& runtimeId,
                                const std::string& attachmentA, const std::string& attachmentB);
Error runtimeIdMismatch(const std::string& component, const std::string& context, const std::string& name,
                        const UUId& got, const UUId& expected);
Error collectorNotUsed(const std::string& component, const std::string& context);

// Lookups.
Error unknownTypeNameId(const std::string& component, const std::string& context, const TypeName& typeName);
Error unknownAttachmentIdentifier(const std::string& component, const std::string& context,
                                  const std::string& identifier);
Error unknownUUId(const std::string& component, const std::string& context, const std::string& kind,
                  const UUId& uuid);

// Merged definitions.
Error namespaceNameBoundToTwoUUIds(const std::string& component, const std::string& context,
                                   const std::string& name, const UUId& uuidA, const UUId& uuidB);
Error namespaceUUIdBoundToTwoNames(const std::string& component, const std::string& context, const UUId& uuid,
                                   const std::string& nameA, const std::string& nameB);
Error namespaceDependencyCycle(const std::string& component, const std::string& context, const std::string& name);
Error typeNameDivergentRuntimeIds(const std::string& component, const std::string& context,
                                  const TypeName& typeName, const UUId& uuidA, const UUId& uuidB);
Error attachmentDivergentRuntimeIds(const std::string& component, const std::string& context,
                                    const std::string& name, const std::shared_ptr<Type>& keyType,
                                    const UUId& uuidA, const UUId& uuidB);

// Type checks; the arguments come (actual, expected), the message says "expected E, got A", or,
// for two types of one name, "expected E of runtime id {…}, got A of runtime id {…}".
Error checkTypeMismatch(const std::string& component, const std::string& context,
                        const std::shared_ptr<Type>& actual, const Type& expected);
// An enumeration value at `path` whose case `expected` does not define:
// "expected a case of E, got .C at P".
Error heldCaseMismatch(const std::string& component, const std::string& context, const std::string& path,
                       const std::string& caseName, const Type& expected);
Error kindMismatch(const std::string& component, const std::string& context, const std::shared_ptr<Type>& type,
                   const std::string& keyword);
Error typeMismatch(const std::string& component, const std::string& context, const std::shared_ptr<Type>& actual,
                   const std::shared_ptr<Type>& expected);
// A member found inside a value at `path` (a path text such as "$.a[0]"):
// "expected E, got A at P".
Error heldTypeMismatch(const std::string& component, const std::string& context, const std::string& path,
                       const std::shared_ptr<Type>& actual, const Type& expected);

// Text.
Error invalidUTF8String(const std::string& component);
Error invalidDocumentation(const std::string& component);
Error xmlControlCharacter(const std::string& component);
// U+FFFE or U+FFFF, which are no characters of XML either.
Error xmlNonCharacter(const std::string& component);

} // namespace Korvid::TypeErrors
