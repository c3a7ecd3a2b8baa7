// The raisers of misused types: wrong kinds, malformed declarations, registry conflicts, bad ids.
#include "Korvid_TypeErrors.h"

#include "Korvid_StringHelper.h"
#include "Korvid_Type.h"

namespace Korvid::TypeErrors {

namespace {

// Closes typesShareRuntimeId and attachmentsShareRuntimeId. It has no final period because suffix
// follows it and supplies one after the context.
const std::string kCorrupted =
    "This means that definitions are globally corrupted and the ecosystem is no longer sustainable";
// Ends with an open bracket, so its users append the context and "]." themselves instead of
// calling suffix. With the context merge, the message ends in "KTL-expressible [merge].".
const std::string kNotExpressible = "; the merged definitions are no longer KTL-expressible [";

// Puts the context in brackets and closes the sentence: cast gives " [cast].". Text placed before
// it therefore needs no period of its own. An empty context still prints the brackets.
std::string suffix(const std::string& context) { return " [" + context + "]."; }

// "expected E, got A". Two types of one name (two versions of a declared
// type, or containers of them) are told apart by their runtime ids.
std::string expectedGot(const Type& expected, const Type& actual) {
    std::string expectedText = expected.representation();
    std::string actualText = actual.representation();
    // Ids are added to both sides or to neither. Texts A and B give "expected A, got B"; if both
    // are A, each A is followed by its own id, which keeps the message from reading "expected A,
    // got A".
    if (expectedText == actualText) {
        expectedText += " of runtime id " + expected.runtimeId().bracedRepresentation();
        actualText += " of runtime id " + actual.runtimeId().bracedRepresentation();
    }
    return "expected " + expectedText + ", got " + actualText;
}

// Takes the widest unsigned type, so one-byte indices and 64-bit counts both go through it. An
// index of 7 is printed as the digit 7, not as a character.
std::string text(uint64_t number) { return std::to_string(number); }

} // namespace

// Like the functions after it, this one builds and returns the Error without throwing; the caller
// writes the throw, as TypeEnumeration::cast does. Type pointers are dereferenced to print them,
// so they must not be null. The accepted kinds are fixed text, not taken from the caller's test.
Error expectedConceptLike(const std::string& component, const std::string& context,
                          const std::shared_ptr<Type>& type) {
    return Error::make(component, domain, Code::expectedConceptLike,
                       "expected a concept, a club or any_concept, got " + type->representation() + suffix(context));
}

Error expectedKey(const std::string& component, const std::string& context, const std::shared_ptr<Type>& type) {
    // The expected side is derived from the type that was found: for T the message reads "expected
    // key<T>, got T". The text is kept because it is used twice.
    const std::string shown = type->representation();
    return Error::make(component, domain, Code::expectedKey,
                       "expected key<" + shown + ">, got " + shown + suffix(context));
}

// There is no context parameter, so the message ends in its own period instead of going through
// suffix.
Error conceptHasNoParent(const std::string& component, const std::shared_ptr<Type>& conceptType) {
    return Error::make(component, domain, Code::conceptHasNoParent,
                       "the concept " + conceptType->representation() + " has no parent.");
}

// conceptType is the one that failed the test and ancestor the one it was tested against. Both are
// Type pointers, so exchanged arguments compile and reverse the statement.
Error conceptNotDescendant(const std::string& component, const std::shared_ptr<Type>& conceptType,
                           const std::shared_ptr<Type>& ancestor) {
    return Error::make(component, domain, Code::conceptNotDescendant,
                       "the concept " + conceptType->representation() + " is not a descendant of " +
                           ancestor->representation() + ".");
}

// The club comes first in the parameters but second in the sentence. The wording covers both ways
// a concept can belong: as a member, or as a descendant of one.
Error conceptNotInClub(const std::string& component, const std::shared_ptr<Type>& club,
                       const std::shared_ptr<Type>& conceptType) {
    return Error::make(component, domain, Code::conceptNotInClub,
                       "the concept " + conceptType->representation() + " is neither a member of club " +
                           club->representation() + " nor a descendant of a member.");
}

// The name is printed as passed. addCase passes the plain name, so the text lacks the leading dot
// that TypeEnumerationCase::representation adds.
Error caseAlreadyDefined(const std::string& component, const std::string& name) {
    return Error::make(component, domain, Code::caseAlreadyDefined, "the case " + name + " is already defined.");
}

// The 256 is written out in the text, so it must be kept equal to kMaxCases, the limit that
// addCase tests.
Error tooManyCases(const std::string& component) {
    return Error::make(component, domain, Code::tooManyCases, "the enum cases are limited to 256.");
}

// Takes a name rather than a Type, so it can be raised from a descriptor, before a type object
// exists.
Error enumWithoutCase(const std::string& component, const std::string& context, const std::string& name) {
    return Error::make(component, domain, Code::enumWithoutCase,
                       "the enum " + name + " requires at least one case" + suffix(context));
}

// The enum's name comes before the case's in the parameters, but after it in the text, and the
// compiler cannot catch an exchange of two strings. TypeEnumeration::check passes its
// representation, then the name: for enum E and name X the text starts "the case X is not defined
// for enum E".
Error caseNotDefined(const std::string& component, const std::string& context, const std::string& enumName,
                     const std::string& caseName) {
    return Error::make(component, domain, Code::caseNotDefined,
                       "the case " + caseName + " is not defined for enum " + enumName + suffix(context));
}

// The index is the zero-based position that was asked for. On an enum of three cases, caseAt
// refuses 3 and the message says "the index 3".
Error caseIndexNotDefined(const std::string& component, const std::string& context, const std::string& enumName,
                          uint8_t index) {
    return Error::make(component, domain, Code::caseIndexNotDefined,
                       "the index " + text(index) + " is not defined for enum " + enumName + suffix(context));
}

// Only the field is named; the struct it belongs to does not appear, unlike in fieldNotDefined.
Error fieldAlreadyDefined(const std::string& component, const std::string& name) {
    return Error::make(component, domain, Code::fieldAlreadyDefined, "the field " + name + " is already defined.");
}

// As in caseNotDefined, the owner's name is passed first and printed last.
Error fieldNotDefined(const std::string& component, const std::string& structName, const std::string& field) {
    return Error::make(component, domain, Code::fieldNotDefined,
                       "the field " + field + " is not defined in struct " + structName + ".");
}

Error noDefaultValueInitialization(const std::string& component, const std::string& field,
                                   const std::shared_ptr<Type>& type) {
    return Error::make(component, domain, Code::noDefaultValueInitialization,
                       "the type " + type->representation() + " for field " + field +
                           " does not support default value initialization.");
}

// Rejects the type for this field altogether, while noDefaultValueInitialization rejects only
// giving it a default value. The codes differ, so a caller can tell the two apart without reading
// the text.
Error fieldTypeNotSupported(const std::string& component, const std::string& field,
                            const std::shared_ptr<Type>& type) {
    return Error::make(component, domain, Code::fieldTypeNotSupported,
                       "the type " + type->representation() + " for field " + field + " is not supported.");
}

Error structWithoutField(const std::string& component, const std::string& context, const std::string& name) {
    return Error::make(component, domain, Code::structWithoutField,
                       "the struct " + name + " requires at least one field" + suffix(context));
}

// The value arrives as text already rendered by the caller and is inserted without quotes.
Error defaultValueNotExpressible(const std::string& component, const std::string& field, const std::string& value) {
    return Error::make(component, domain, Code::defaultValueNotExpressible,
                       "the default value " + value + " for field " + field + " is not expressible.");
}

// Prints description() and not representation() as notFixedSize does, so code that compares
// message text must expect the former.
Error notNumeric(const std::string& component, const std::string& context, const std::shared_ptr<Type>& type) {
    return Error::make(component, domain, Code::notNumeric,
                       "the type " + type->description() + " is not a numeric type" + suffix(context));
}

// got is passed before expected, but the sentence names expected first. Both are TypeCode values,
// so an exchange compiles. The context is part of the sentence ("for" and then the context), which
// is why suffix is not used.
Error elementTypeMismatch(const std::string& component, const std::string& context, TypeCode got,
                          TypeCode expected) {
    return Error::make(component, domain, Code::elementTypeMismatch,
                       "expected element type " + StringHelper::typeCodeName(static_cast<uint8_t>(expected)) +
                           ", got " + StringHelper::typeCodeName(static_cast<uint8_t>(got)) + " for " + context +
                           ".");
}

Error notFixedSize(const std::string& component, const std::string& context, const std::shared_ptr<Type>& type) {
    return Error::make(component, domain, Code::notFixedSize,
                       type->representation() + " is not a type with a fixed size" + suffix(context));
}

Error variantWithoutType(const std::string& component) {
    return Error::make(component, domain, Code::variantWithoutType, "a variant expect at least on type.");
}

// count is the number of types offered, so 300 types give "got 300". The limit matches the
// one-byte index that variantIndexNotMember takes, whose range is 0 to 255.
Error tooManyVariantTypes(const std::string& component, uint64_t count) {
    return Error::make(component, domain, Code::tooManyVariantTypes,
                       "variant types are limited to 256, got " + text(count) + " .");
}

Error typeAlreadyUsed(const std::string& component, const std::string& context, const std::shared_ptr<Type>& type) {
    return Error::make(component, domain, Code::typeAlreadyUsed,
                       "the type " + type->representation() + " is already used" + suffix(context));
}

// For a lookup by position; variantTypeNotMember is its counterpart for a lookup by type and has
// its own code.
Error variantIndexNotMember(const std::string& component, const std::string& context,
                            const std::shared_ptr<Type>& variant, uint8_t index) {
    return Error::make(component, domain, Code::variantIndexNotMember,
                       "the index " + text(index) + " is not a member of variant " + variant->representation() +
                           suffix(context));
}

// The variant is passed first and the type second, in reverse of the sentence. Since both are Type
// pointers, their order has to be checked at the call.
Error variantTypeNotMember(const std::string& component, const std::string& context,
                           const std::shared_ptr<Type>& variant, const std::shared_ptr<Type>& type) {
    return Error::make(component, domain, Code::variantTypeNotMember,
                       "the type " + type->representation() + " is not a member of variant " +
                           variant->representation() + suffix(context));
}

// Nothing about the type itself is printed, so the component and the context are the only hints at
// which registration was refused.
Error globalNamespaceRegistration(const std::string& component, const std::string& context) {
    return Error::make(component, domain, Code::globalNamespaceRegistration,
                       "try to register a type in the global namespace" + suffix(context));
}

// kind is the word for what was being defined. addCase passes case, so a bad name X gives "the
// identifier 'X' is invalid for a case definition [addCase].". The single quotes keep an empty or
// blank identifier visible.
Error invalidIdentifier(const std::string& component, const std::string& context, const std::string& kind,
                        const std::string& identifier) {
    return Error::make(component, domain, Code::invalidIdentifier,
                       "the identifier '" + identifier + "' is invalid for a " + kind + " definition" +
                           suffix(context));
}

Error runtimeIdAlreadyRegistered(const std::string& component, const std::string& context,
                                 const std::string& kind, const UUId& runtimeId, const std::string& name) {
    return Error::make(component, domain, Code::runtimeIdAlreadyRegistered,
                       "the runtime ID " + runtimeId.bracedRepresentation() +
                           " is already registered for the definition of a " + kind + " named " + name +
                           suffix(context));
}

// Reports a clash of names, where runtimeIdAlreadyRegistered reports a clash of ids. The whole
// TypeName is printed, not a bare name.
Error typeAlreadyRegistered(const std::string& component, const std::string& context, const TypeName& typeName,
                            const std::string& kind) {
    return Error::make(component, domain, Code::typeAlreadyRegistered,
                       "the type " + typeName.representation() + " is already registered for a " + kind +
                           suffix(context));
}

// Shows the attachment's name together with its key type. K and D in "attachment<K, D>" are
// literal text, and only K is then given a value.
Error attachmentAlreadyRegistered(const std::string& component, const std::string& context,
                                  const std::shared_ptr<Type>& keyType, const std::string& name) {
    // Two blanks stand between the name and "where".
    return Error::make(component, domain, Code::attachmentAlreadyRegistered,
                       "an attachment<K, D> " + name + "  where K is " + keyType->representation() +
                           " is already registered" + suffix(context));
}

// Needs just the kind and the id, so it can be raised when a lookup by id produced no type or name
// to show.
Error unregistered(const std::string& component, const std::string& context, const UUId& runtimeId,
                   const std::string& kind) {
    return Error::make(component, domain, Code::unregistered,
                       "unregistered " + kind + " " + runtimeId.bracedRepresentation() + suffix(context));
}

// One id stands for two differing definitions, so the id is printed once and both types are named.
// The period before kCorrupted ends the first sentence, and suffix ends the second. Exchanging
// typeA and typeB changes only their order in the text.
Error typesShareRuntimeId(const std::string& component, const std::string& context, const UUId& runtimeId,
                          const std::shared_ptr<Type>& typeA, const std::shared_ptr<Type>& typeB) {
    return Error::make(component, domain, Code::typesShareRuntimeId,
                       "The type " + typeA->representation() + " and the type " + typeB->representation() +
                           " differ in definition but use the same runtime ID " + runtimeId.bracedRepresentation() +
                           "." + kCorrupted + suffix(context));
}

// Has the same shape as typesShareRuntimeId, but the attachments are passed as finished text
// instead of Type pointers.
Error attachmentsShareRuntimeId(const std::string& component, const std::string& context, const UUId& runtimeId,
                                const std::string& attachmentA, const std::string& attachmentB) {
    return Error::make(component, domain, Code::attachmentsShareRuntimeId,
                       "The attachment " + attachmentA + " and the attachment " + attachmentB +
                           " differ in definition but use the same runtime ID " + runtimeId.bracedRepresentation() +
                           "." + kCorrupted + suffix(context));
}

// got is passed before expected and printed after it. Both are UUId references, so an exchange
// compiles and makes the message blame the wrong id.
Error runtimeIdMismatch(const std::string& component, const std::string& context, const std::string& name,
                        const UUId& got, const UUId& expected) {
    return Error::make(component, domain, Code::runtimeIdMismatch,
                       "mismatch runtime ID for " + name + " expected " + expected.bracedRepresentation() +
                           ", got " + got.bracedRepresentation() + suffix(context));
}

// Neither the collector nor the definitions are identified in the text, so the context has to say
// where the mismatch arose.
Error collectorNotUsed(const std::string& component, const std::string& context) {
    return Error::make(component, domain, Code::collectorNotUsed,
                       "the collector is not used by the definitions from which it was created" + suffix(context));
}

// The "type name id" in the text is the TypeName, not a runtime id; unknownUUId is the raiser that
// prints a uuid.
Error unknownTypeNameId(const std::string& component, const std::string& context, const TypeName& typeName) {
    return Error::make(component, domain, Code::unknownTypeNameId,
                       "Unknown type name id " + typeName.representation() + suffix(context));
}

// The identifier is inserted without quotes, so an empty one leaves just a gap before the
// bracketed context.
Error unknownAttachmentIdentifier(const std::string& component, const std::string& context,
                                  const std::string& identifier) {
    return Error::make(component, domain, Code::unknownAttachmentIdentifier,
                       "Unknown attachment identifier " + identifier + suffix(context));
}

Error unknownUUId(const std::string& component, const std::string& context, const std::string& kind,
                  const UUId& uuid) {
    // No blank between the kind and "uuid".
    return Error::make(component, domain, Code::unknownUUId,
                       "Unknown " + kind + "uuid " + uuid.bracedRepresentation() + suffix(context));
}

// This and the next four raisers describe merged definitions that KTL can no longer express, and
// they close with kNotExpressible, the context and "]." in place of suffix. Here one name has two
// uuids.
Error namespaceNameBoundToTwoUUIds(const std::string& component, const std::string& context,
                                   const std::string& name, const UUId& uuidA, const UUId& uuidB) {
    return Error::make(component, domain, Code::namespaceNameBoundToTwoUUIds,
                       "The namespace \"" + name + "\" is bound to two different uuids " +
                           uuidA.bracedRepresentation() + " and " + uuidB.bracedRepresentation() + kNotExpressible +
                           context + "].");
}

// The reverse of the case above: one uuid carries two names. The names are quoted and the uuid is
// shown in braces.
Error namespaceUUIdBoundToTwoNames(const std::string& component, const std::string& context, const UUId& uuid,
                                   const std::string& nameA, const std::string& nameB) {
    return Error::make(component, domain, Code::namespaceUUIdBoundToTwoNames,
                       "The namespace uuid " + uuid.bracedRepresentation() + " is bound to two different names \"" +
                           nameA + "\" and \"" + nameB + "\"" + kNotExpressible + context + "].");
}

// Names a single namespace that lies on the cycle; the other members and the path between them are
// not listed.
Error namespaceDependencyCycle(const std::string& component, const std::string& context, const std::string& name) {
    return Error::make(component, domain, Code::namespaceDependencyCycle,
                       "The namespace \"" + name +
                           "\" takes part in a namespace dependency cycle in the merged definitions" +
                           kNotExpressible + context + "].");
}

// One type name with two ids, the converse of typesShareRuntimeId, where one id covers two types.
// Both ids are printed because the name alone cannot tell the definitions apart.
Error typeNameDivergentRuntimeIds(const std::string& component, const std::string& context,
                                  const TypeName& typeName, const UUId& uuidA, const UUId& uuidB) {
    return Error::make(component, domain, Code::typeNameDivergentRuntimeIds,
                       "The type name " + typeName.representation() + " is defined by two divergent runtime ids " +
                           uuidA.bracedRepresentation() + " and " + uuidB.bracedRepresentation() + kNotExpressible +
                           context + "].");
}

// The attachment is identified by its name and key type together, so both are printed before the
// two ids that disagree.
Error attachmentDivergentRuntimeIds(const std::string& component, const std::string& context,
                                    const std::string& name, const std::shared_ptr<Type>& keyType,
                                    const UUId& uuidA, const UUId& uuidB) {
    return Error::make(component, domain, Code::attachmentDivergentRuntimeIds,
                       "The attachment (\"" + name + "\", key " + keyType->representation() +
                           ") is defined by two divergent runtime ids " + uuidA.bracedRepresentation() + " and " +
                           uuidB.bracedRepresentation() + kNotExpressible + context + "].");
}

// expectedGot wants the expected type first, so the parameters are passed on in reverse. expected
// is a plain reference, which lets a caller raise this without owning a shared_ptr to that type.
Error checkTypeMismatch(const std::string& component, const std::string& context,
                        const std::shared_ptr<Type>& actual, const Type& expected) {
    return Error::make(component, domain, Code::checkTypeMismatch, expectedGot(expected, *actual) + suffix(context));
}

// The expected side is a keyword because a kind stands for many types. TypeEnumeration::cast
// passes enumKeyword, so for a type T the message is "expected", the keyword, and then "got T
// [cast].".
Error kindMismatch(const std::string& component, const std::string& context, const std::shared_ptr<Type>& type,
                   const std::string& keyword) {
    return Error::make(component, domain, Code::kindMismatch,
                       "expected " + keyword + ", got " + type->representation() + suffix(context));
}

// Prints the same text as checkTypeMismatch under a code of its own. Both types are shared
// pointers here, so the compiler does not notice if actual and expected are exchanged.
Error typeMismatch(const std::string& component, const std::string& context, const std::shared_ptr<Type>& actual,
                   const std::shared_ptr<Type>& expected) {
    return Error::make(component, domain, Code::typeMismatch, expectedGot(*expected, *actual) + suffix(context));
}

// Adds the path of the offending value, so a mismatch deep inside a container can be located:
// "expected A, got B at P", then the context in brackets.
Error heldTypeMismatch(const std::string& component, const std::string& context, const std::string& path,
                       const std::shared_ptr<Type>& actual, const Type& expected) {
    return Error::make(component, domain, Code::heldTypeMismatch,
                       expectedGot(expected, *actual) + " at " + path + suffix(context));
}

// Uses the same code as heldTypeMismatch, so only the text tells a wrong case from a wrong type.
// The dot is added here, so caseName must be the bare name; one that already had its dot would
// show two.
Error heldCaseMismatch(const std::string& component, const std::string& context, const std::string& path,
                       const std::string& caseName, const Type& expected) {
    return Error::make(component, domain, Code::heldTypeMismatch,
                       "expected a case of " + expected.representation() + ", got ." + caseName + " at " + path +
                           suffix(context));
}

// The value itself is not quoted, so bytes that are not UTF-8 stay out of the message.
Error invalidUTF8String(const std::string& component) {
    return Error::make(component, domain, Code::invalidUTF8String,
                       "the value is not valid UTF-8; a string holds UTF-8 text (use a blob for arbitrary bytes).");
}

// One text covers both conditions, since callers such as addCase test them with a single call to
// isValidDocumentation. The descriptor raises it alike for the enumeration's own documentation and
// for a case's, and the text does not say which.
Error invalidDocumentation(const std::string& component) {
    return Error::make(component, domain, Code::invalidDocumentation,
                       "the documentation must be valid UTF-8 and must not contain \"\"\".");
}

// Tab, newline and carriage return are U+0009, U+000A and U+000D; U+000B, for one, is refused.
// Such characters are valid UTF-8, so a UTF-8 check does not rule them out.
Error xmlControlCharacter(const std::string& component) {
    return Error::make(component, domain, Code::xmlControlCharacter,
                       "the string contains a control character forbidden by XML (only tab, newline and carriage "
                       "return are allowed below U+0020).");
}

// These two code points lie far above the control range and can be encoded in well-formed UTF-8,
// so they need a test of their own and get a separate code.
Error xmlNonCharacter(const std::string& component) {
    return Error::make(component, domain, Code::xmlNonCharacter,
                       "the string contains U+FFFE or U+FFFF, which XML forbids.");
}

} // namespace Korvid::TypeErrors
