/*
 * Checks the KTL model's objects against literal tables: shared keyword references, the printed
 * forms of types, literals, declarations and attachments, and the code and message of the errors.
 * Most tests build a vector of cases and loop over it, so new coverage is usually one more row.
 * Expected texts are written out by hand, so a change in spacing, quoting or qualification shows
 * up as a failed comparison. The tests share no mutable state and can run in any order; the
 * namespaces and builders they have in common come from the test headers.
 */
#include "Korvid_KTLConvertErrors.h"
#include "Korvid_KTLDefinitionsInspector.h"
#include "Korvid_KTLErrors.h"
#include "Korvid_StringHelper.h"

#include "Korvid_TestKTL.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;
using D = KTLTypeReferenceDomain;
using L = KTLLiteralDomain;

// Equality here is between shared pointers, so the test requires byName to return the very object
// its accessor returns, not an equal copy.
TEST(KTLTypeReference, ByNameGivesTheSharedKeywordReferences) {
    using Accessor = std::shared_ptr<KTLTypeReference> (*)();
    // A row ties a keyword to its accessor and domain. "any" and "any_concept" have domains of
    // their own, while the other seventeen, void included, are Primitive.
    const std::vector<std::tuple<std::string, Accessor, D>> cases{
        {"any", &KTLTypeReference::typeAny, D::Any},
        {"any_concept", &KTLTypeReference::typeAnyConcept, D::AnyConcept},
        {"void", &KTLTypeReference::typeVoid, D::Primitive},
        {"bool", &KTLTypeReference::typeBool, D::Primitive},
        {"uint8", &KTLTypeReference::typeUInt8, D::Primitive},
        {"uint16", &KTLTypeReference::typeUInt16, D::Primitive},
        {"uint32", &KTLTypeReference::typeUInt32, D::Primitive},
        {"uint64", &KTLTypeReference::typeUInt64, D::Primitive},
        {"int8", &KTLTypeReference::typeInt8, D::Primitive},
        {"int16", &KTLTypeReference::typeInt16, D::Primitive},
        {"int32", &KTLTypeReference::typeInt32, D::Primitive},
        {"int64", &KTLTypeReference::typeInt64, D::Primitive},
        {"float", &KTLTypeReference::typeFloat, D::Primitive},
        {"double", &KTLTypeReference::typeDouble, D::Primitive},
        {"blob_id", &KTLTypeReference::typeBlobId, D::Primitive},
        {"commit_id", &KTLTypeReference::typeCommitId, D::Primitive},
        {"uuid", &KTLTypeReference::typeUUId, D::Primitive},
        {"string", &KTLTypeReference::typeString, D::Primitive},
        {"blob", &KTLTypeReference::typeBlob, D::Primitive},
    };
    // Holds raw addresses that are counted and not dereferenced, so it needs no ownership of the
    // references.
    std::set<const KTLTypeReference*> distinct;
    for (const auto& [name, accessor, domain] : cases) {
        SCOPED_TRACE(name);
        auto reference = KTLTypeReference::byName(name);
        EXPECT_EQ(reference, accessor());
        // A second lookup must give the same pointer, so code may compare keyword references by
        // identity.
        EXPECT_EQ(reference, KTLTypeReference::byName(name));
        EXPECT_EQ(reference->domain(), domain);
        // Keyword names belong to no namespace, which is why the printed form two lines below
        // stays bare even when asked for relative to kApp.
        EXPECT_FALSE(reference->typeName().nameSpace().uuid().isValid());
        EXPECT_EQ(reference->representation(), name);
        EXPECT_EQ(reference->representationIn(kApp), name);
        distinct.insert(reference.get());
    }
    // Nineteen keywords must give nineteen addresses; two keywords sharing one object would make
    // the set smaller than the table.
    EXPECT_EQ(distinct.size(), cases.size());
}

// Lookup is an exact match: a different case, a trailing space, a namespace prefix, an empty name
// and a container name are each refused instead of being normalised.
TEST(KTLTypeReference, ByNameRefusesEverythingElse) {
    // The braces hold character pointers; declaring name as std::string converts each one, which
    // the concatenation of the expected message relies on.
    for (const std::string name : {"Int32", "int32 ", "App::int32", "", "vector"}) {
        SCOPED_TRACE(name);
        // The rejected name is quoted back unchanged, so "int32 " leaves two spaces before the
        // bracket.
        expectError(caught([&] { KTLTypeReference::byName(name); }), "Korvid.KTLTypeReference", "KTLErrors", 3,
                    "Unknown primitive type " + name + " [KTLTypeReference.byName].");
    }
}

// The three forms are fully qualified, relative to a given namespace, and shortest for a set of
// definitions. Containers apply the chosen form to their element types at any depth, as the map of
// vectors shows.
TEST(KTLType, PrintsTheThreeForms) {
    // Shares the text "geo" with kGeo but has another UUID. Point must still print as geo::Point
    // here, which proves that namespaces are told apart by identity and not by name.
    const NameSpace otherGeo(UUId::parse("9e000000-0000-0000-0000-000000000002"), "geo");
    auto point = ktlStruct("Point", kGeo);
    auto defs = KTLDefinitions::make();
    defs->structures.push_back(ktlStructure("Point", {}, kGeo));
    auto inspector = KTLDefinitionsInspector::make(defs);
    // A concept App::Point beside the structure geo::Point makes the bare name match two
    // declarations, even though they are of different kinds, so the shortest form has to keep the
    // prefix.
    auto ambiguousDefs = KTLDefinitions::make();
    ambiguousDefs->structures.push_back(ktlStructure("Point", {}, kGeo));
    ambiguousDefs->concepts.push_back(ktlConceptDeclaration("Point", nullptr, kApp));
    auto ambiguous = KTLDefinitionsInspector::make(ambiguousDefs);
    auto i32 = KTLTypeReference::typeInt32();
    // The last five strings are expected results in the order the loop checks them; keep that
    // order when adding a row.
    struct Case {
        std::shared_ptr<KTLType> type;
        std::string full, inGeo, inOtherGeo, shortest, shortestAmbiguous;
    };
    // The rows also cover edges: a vec of size 0, a vec of size 2^64 - 1 (18446744073709551615)
    // that must print without wrapping or a sign, and empty tuples and variants that keep their
    // angle brackets. Shape is declared in neither set of definitions, so its shortest form stays
    // geo::Shape.
    const std::vector<Case> cases{
        {point, "geo::Point", "Point", "geo::Point", "Point", "geo::Point"},
        {KTLTypeMap::make(KTLTypeReference::typeString(), KTLTypeVector::make(point)),
         "map<string, vector<geo::Point>>", "map<string, vector<Point>>", "map<string, vector<geo::Point>>",
         "map<string, vector<Point>>", "map<string, vector<geo::Point>>"},
        {KTLTypeMat::make(KTLTypeReference::typeFloat(), 2, 3), "mat<float, 2, 3>", "mat<float, 2, 3>",
         "mat<float, 2, 3>", "mat<float, 2, 3>", "mat<float, 2, 3>"},
        {KTLTypeVec::make(KTLTypeReference::typeDouble(), 0), "vec<double, 0>", "vec<double, 0>", "vec<double, 0>",
         "vec<double, 0>", "vec<double, 0>"},
        {KTLTypeVec::make(KTLTypeReference::typeUInt8(), std::numeric_limits<uint64_t>::max()),
         "vec<uint8, 18446744073709551615>", "vec<uint8, 18446744073709551615>", "vec<uint8, 18446744073709551615>",
         "vec<uint8, 18446744073709551615>", "vec<uint8, 18446744073709551615>"},
        {KTLTypeTuple::make({}), "tuple<>", "tuple<>", "tuple<>", "tuple<>", "tuple<>"},
        {KTLTypeVariant::make({}), "variant<>", "variant<>", "variant<>", "variant<>", "variant<>"},
        {KTLTypeTuple::make({i32}), "tuple<int32>", "tuple<int32>", "tuple<int32>", "tuple<int32>", "tuple<int32>"},
        {KTLTypeVariant::make({KTLTypeReference::typeString(), i32}), "variant<string, int32>",
         "variant<string, int32>", "variant<string, int32>", "variant<string, int32>", "variant<string, int32>"},
        {KTLTypeVector::make(KTLTypeSet::make(i32)), "vector<set<int32>>", "vector<set<int32>>", "vector<set<int32>>",
         "vector<set<int32>>", "vector<set<int32>>"},
        {KTLTypeKey::make(ktlConcept("Shape", kGeo)), "key<geo::Shape>", "key<Shape>", "key<geo::Shape>",
         "key<geo::Shape>", "key<geo::Shape>"},
        {KTLTypeKey::make(KTLTypeReference::typeAnyConcept()), "key<any_concept>", "key<any_concept>",
         "key<any_concept>", "key<any_concept>", "key<any_concept>"},
        {KTLTypeOptional::make(KTLTypeXArray::make(point)), "optional<xarray<geo::Point>>", "optional<xarray<Point>>",
         "optional<xarray<geo::Point>>", "optional<xarray<Point>>", "optional<xarray<geo::Point>>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.full);
        EXPECT_EQ(c.type->representation(), c.full);
        EXPECT_EQ(c.type->representationIn(kGeo), c.inGeo);
        EXPECT_EQ(c.type->representationIn(otherGeo), c.inOtherGeo);
        EXPECT_EQ(c.type->shortestRepresentation(inspector), c.shortest);
        EXPECT_EQ(c.type->shortestRepresentation(ambiguous), c.shortestAmbiguous);
    }
}

// Literals keep their value as text, and the domain decides the decoration: quotes and escapes for
// String, braces for UUId, a leading dot for EnumerationCase, nothing for numbers and booleans.
// 1.500000 therefore keeps its trailing zeros.
TEST(KTLLiteral, Representations) {
    const std::vector<std::pair<std::shared_ptr<KTLLiteral>, std::string>> cases{
        {lit(L::None, "ignored"), ""},
        {lit(L::Boolean, "true"), "true"},
        {intLit("-5"), "-5"},
        {lit(L::Float, "1.500000"), "1.500000"},
        {lit(L::Double, "0.1"), "0.1"},
        {lit(L::String, "a\"b\\c"), "\"a\\\"b\\\\c\""},
        {lit(L::String, ""), "\"\""},
        {lit(L::String, "\n"), "\"\\n\""},
        {lit(L::String, std::string("\x01\x0b", 2) + std::string(1, '\0') + "/\x7f\xc3\xa9"),
         "\"\\u0001\\u000b\\u0000/\x7f\xc3\xa9\""},
        {lit(L::String, "\f\t\b\r"), "\"\\f\\t\\b\\r\""},
        {lit(L::UUId, "6f1c2d3e-4a5b-4c6d-8e7f-901a2b3c4d5e"), "{6f1c2d3e-4a5b-4c6d-8e7f-901a2b3c4d5e}"},
        {lit(L::EnumerationCase, "Red"), ".Red"},
        {lit(static_cast<L>(8), "raw"), "raw"},
        {listLit({intLit("1"), intLit("2")}), "{1, 2}"},
        {listLit({listLit({}), intLit("7")}), "{{}, 7}"},
        {listLit({}), "{}"},
        {listLit({listLit({lit(L::EnumerationCase, "x")})}), "{{.x}}"},
    };
    for (const auto& [literal, text] : cases)
        EXPECT_EQ(literal->representation(), text);
    EXPECT_EQ(StringHelper::ktlLiteralDomainName(6), "UUId");
    EXPECT_EQ(StringHelper::ktlLiteralDomainName(7), "EnumerationCase");
    EXPECT_EQ(StringHelper::ktlLiteralDomainName(8), "???");
}

// Component and context are passed in by the caller; the context ends up in brackets at the end of
// the message. An empty type name is accepted and leaves a double space.
TEST(KTLErrors, EveryRaiser) {
    const std::string c = "Korvid.Some";
    const std::vector<std::tuple<Error, int64_t, std::string>> cases{
        {KTLErrors::unhandledType(c, "writeType", "KTLType"), 0, "Unhandled type KTLType [writeType]."},
        {KTLErrors::unhandledType(c, "writeType", ""), 0, "Unhandled type  [writeType]."},
        {KTLErrors::unknownValueForType(c, "ctx", "KTLLiteralDomain"), 1,
         "Unknown value for type KTLLiteralDomain [ctx]."},
        {KTLErrors::notATypeReference(c, "readOneTypeReference"), 2,
         "the type is not a TypeReference [readOneTypeReference]."},
        {KTLErrors::unknownPrimitiveType(c, "ctx", "Int32"), 3, "Unknown primitive type Int32 [ctx]."},
        {KTLErrors::nestedTooDeep(c, "readType", "type", 256), 4, "the type nests deeper than 256 levels [readType]."},
        {KTLErrors::missingRuntimeId(c, "encode", "enum", "Paint::Color"), 10,
         "missing runtimeId for enum Paint::Color [encode]."},
        {KTLErrors::unhandledLiteral(c, "convertLiteral", "{1}"), 20, "Unhandled literal for {1} [convertLiteral]."},
        {KTLErrors::noSuchPath(c, "assemble", "defs/missing.ktl"), 30, "no such path defs/missing.ktl [assemble]."},
    };
    for (const auto& [error, code, message] : cases)
        expectError(error, c, "KTLErrors", code, message);
    // The text of what() joins error domain, code and message with colons. A substring search is
    // used, so whatever surrounds that part is left open.
    EXPECT_NE(std::string(KTLErrors::missingRuntimeId(c, "encode", "enum", "Paint::Color").what())
                  .find("KTLErrors:10:missing runtimeId for enum Paint::Color [encode]."),
              std::string::npos);
}

// For the mismatch raisers the actual value comes before the expected one in the arguments, but
// the message states the expected one first: lengths 2 and 3 read as "expected a literal list of
// length 3, got 2".
TEST(KTLConvertErrors, EveryRaiser) {
    const std::string c = "Korvid.KTLDefinitionsToDefinitions";
    const std::vector<std::tuple<Error, int64_t, std::string>> cases{
        {KTLConvertErrors::unsupportedType(c, "convertType", "T"), 0, "unsupported type T [convertType]."},
        {KTLConvertErrors::unsupportedAttachmentKeyType(c, "convertTypeReference", "App::X"), 1,
         "unsupported attachment key type App::X [convertTypeReference]."},
        {KTLConvertErrors::expectedLiteralDomain(c, "convertDefaultValueEnumeration", L::Boolean, L::EnumerationCase),
         10, "expected literal domain EnumerationCase,  got Boolean [convertDefaultValueEnumeration]."},
        {KTLConvertErrors::notALiteralValue(c, "ctx", "{1}"), 11, "the literal {1} is not a literal value [ctx]."},
        {KTLConvertErrors::notALiteralList(c, "ctx", "1"), 12, "the literal 1 is not a literal list [ctx]."},
        {KTLConvertErrors::expectedLiteralListLength(c, "convertDefaultValueTuple", "{1, 2}", 2, 3), 13,
         "expected a literal list of length 3, got 2 {1, 2} [convertDefaultValueTuple]."},
        {KTLConvertErrors::typeNameNotResolved(c, "convertTypeName", TypeName("Point")), 12,
         "the typeName Point is not resolved [convertTypeName]."},
        {KTLConvertErrors::typeNameNotResolved(c, "convertTypeName", TypeName(kApp, "Point")), 12,
         "the typeName App::Point is not resolved [convertTypeName]."},
    };
    for (const auto& [error, code, message] : cases)
        expectError(error, c, "KTLConvertErrors", code, message);
}

// A declaration's typeReference carries the same type name plus a domain for its kind. Printed
// names are qualified by namespace, and the prefix disappears for a default NameSpace, as Root
// shows.
TEST(KTLDeclarations, TypeReferencesAndPrintedForms) {
    auto concept_ = ktlConceptDeclaration("User", nullptr);
    EXPECT_EQ(concept_->parent(), nullptr);
    EXPECT_EQ(concept_->representation(), "App::User");
    EXPECT_EQ(concept_->typeReference()->domain(), D::Concept);
    EXPECT_EQ(concept_->typeReference()->typeName(), concept_->typeName());
    EXPECT_EQ(ktlConceptDeclaration("Root", nullptr, NameSpace())->representation(), "Root");
    auto club = KTLClub::make(TypeName(kApp, "Team"), {}, "", UUId());
    EXPECT_EQ(club->typeReference()->domain(), D::Club);
    EXPECT_TRUE(club->members().empty());

    auto enumeration = ktlEnumeration("Color", {"Red"}, NameSpace(idOf(40), "Paint"));
    auto structure = ktlStructure("Color", {}, NameSpace(idOf(40), "Paint"));
    EXPECT_EQ(enumeration->representation(), "Paint::Color");
    EXPECT_EQ(ktlEnumeration("Color", {"Red"}, NameSpace())->representation(), "Color");
    // Enumeration and structure may share the full name Paint::Color; the domain is then what
    // distinguishes the two references, so lookups by name alone cannot tell them apart.
    EXPECT_EQ(enumeration->typeReference()->typeName(), structure->typeReference()->typeName());
    EXPECT_EQ(enumeration->typeReference()->domain(), D::Enumeration);
    EXPECT_EQ(structure->typeReference()->domain(), D::Structure);
    EXPECT_EQ(enumeration->members()[0]->representation(), ".Red");
    EXPECT_EQ(ktlField("size", KTLTypeReference::typeInt32())->representation(), "size");

    auto prototype = KTLFunctionPrototype::make("f", {}, KTLTypeReference::typeVoid());
    EXPECT_TRUE(prototype->parameters().empty());
    auto pool = KTLFunctionPool::make(idOf(1), "Empty", {}, "doc");
    EXPECT_EQ(pool->uuid(), idOf(1));
    EXPECT_EQ(pool->documentation(), "doc");

    // The runtime id is assigned after construction, on the existing declaration object.
    structure->setRuntimeId(idOf(9));
    EXPECT_EQ(structure->runtimeId(), idOf(9));
}

// The plain representation shortens the key and document types relative to the attachment's own
// namespace, but keeps the attachment's own name qualified. representationIn uses the given
// namespace for the types instead.
TEST(KTLAttachment, PrintedFormsAndIdentifiers) {
    struct Case {
        std::shared_ptr<KTLAttachment> attachment;
        std::string representation, inLib, identifier;
    };
    const NameSpace shop(idOf(50), "Shop");
    // The attachment name is fixed to "profile", so differences between rows come from the
    // namespace, key and document alone.
    auto make = [](const NameSpace& ns, std::shared_ptr<KTLTypeReference> key, std::shared_ptr<KTLType> document) {
        return KTLAttachment::make(TypeName(ns, "profile"), std::move(key), std::move(document), "", UUId());
    };
    // The identifier is the qualified key type, a dot and the bare attachment name. Namespace and
    // document do not enter it, so the first three rows all give App::User.profile.
    const std::vector<Case> cases{
        {make(kApp, ktlConcept("User"), ktlStruct("Point")), "attachment<User, Point> App::profile",
         "attachment<App::User, App::Point> App::profile", "App::User.profile"},
        {make(shop, ktlConcept("User"), KTLTypeVector::make(ktlStruct("Point", shop))),
         "attachment<App::User, vector<Point>> Shop::profile",
         "attachment<App::User, vector<Shop::Point>> Shop::profile", "App::User.profile"},
        {make(NameSpace(), ktlConcept("User"), KTLTypeReference::typeString()), "attachment<App::User, string> profile",
         "attachment<App::User, string> profile", "App::User.profile"},
        {make(kLib, KTLTypeReference::typeAnyConcept(), ktlStruct("Doc", kLib)),
         "attachment<any_concept, Doc> Lib::profile", "attachment<any_concept, Doc> Lib::profile",
         "any_concept.profile"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.attachment->representation(), c.representation);
        EXPECT_EQ(c.attachment->representationIn(kLib), c.inLib);
        EXPECT_EQ(c.attachment->identifier(), c.identifier);
    }
}

// The lists are public members that callers fill with push_back after make(), as the type printing
// test does, so each must start empty.
TEST(KTLDefinitions, StartsWithSevenEmptyLists) {
    auto defs = KTLDefinitions::make();
    EXPECT_TRUE(defs->concepts.empty() && defs->clubs.empty() && defs->enumerations.empty() &&
                defs->structures.empty() && defs->attachments.empty() && defs->functionPools.empty() &&
                defs->attachmentFunctionPools.empty());
}

} // namespace KORVID_UNITY_ID
