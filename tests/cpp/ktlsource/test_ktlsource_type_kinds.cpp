// Every kind of the table through the KTL model, its stream and the parser.
#include "Korvid_Codec.h"
#include "Korvid_Definitions.h"
#include "Korvid_DefinitionsToKTLDefinitionsConverter.h"
#include "Korvid_Attachment.h"
#include "Korvid_KTLAttachment.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_KTLKeywords.h"
#include "Korvid_KTLStructure.h"
#include "Korvid_KTLStructureField.h"
#include "Korvid_KTLTypeVisit.h"
#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_TypeKindForms.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeVisit.h"

#include "Korvid_TestKTLSource.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace Korvid::Test;
using namespace KorvidTest;

namespace {

// Builds one KTL source that uses each type kind of kindCases once, parses it, and checks that the
// resulting types have the form the type kind table gives. Fields and attachments are named after
// the numeric type code, so typesOfEveryKind can pick the types out again and inCodeOrder can line
// them up with kindCases by index. One test checks the parsed model, the registered definitions
// and the model converted back from them; another repeats the form check after encoding and
// decoding. expectTheFormOfTheTable holds the shared expectations, and the first test guards the
// index order the others rely on.
const std::string U1 = "{00000000-0000-0000-0000-000000000001}";

// One type of each kind, as a field of a KTL source writes it (names of the
// name space App bare) and as the model prints it (qualified).
struct KindCase {
    // Its number must equal the entry's position in kindCases; the coverage test compares the two.
    TypeCode code;
    std::string written;
    // Differs from `written` only where a declared name appears: `tuple<int32, S>` is printed as
    // `tuple<int32, App::S>`.
    std::string printed;
};

const std::vector<KindCase>& kindCases() {
    // Built once, on the first call, so references into it stay valid for the whole run. Entries
    // go in ascending code order without gaps; one put in the wrong place shifts the later ones
    // off their index.
    static const std::vector<KindCase> cases{
        {TypeCode::Void, "void", "void"},
        {TypeCode::Bool, "bool", "bool"},
        {TypeCode::UInt8, "uint8", "uint8"},
        {TypeCode::UInt16, "uint16", "uint16"},
        {TypeCode::UInt32, "uint32", "uint32"},
        {TypeCode::UInt64, "uint64", "uint64"},
        {TypeCode::Int8, "int8", "int8"},
        {TypeCode::Int16, "int16", "int16"},
        {TypeCode::Int32, "int32", "int32"},
        {TypeCode::Int64, "int64", "int64"},
        {TypeCode::Float, "float", "float"},
        {TypeCode::Double, "double", "double"},
        {TypeCode::BlobId, "blob_id", "blob_id"},
        {TypeCode::CommitId, "commit_id", "commit_id"},
        {TypeCode::UUId, "uuid", "uuid"},
        {TypeCode::String, "string", "string"},
        {TypeCode::Blob, "blob", "blob"},
        {TypeCode::Vec, "vec<float, 3>", "vec<float, 3>"},
        {TypeCode::Mat, "mat<double, 2, 3>", "mat<double, 2, 3>"},
        {TypeCode::Tuple, "tuple<int32, S>", "tuple<int32, App::S>"},
        {TypeCode::Optional, "optional<E>", "optional<App::E>"},
        {TypeCode::Vector, "vector<S>", "vector<App::S>"},
        {TypeCode::Set, "set<uuid>", "set<uuid>"},
        {TypeCode::Map, "map<string, E>", "map<string, App::E>"},
        {TypeCode::XArray, "xarray<bool>", "xarray<bool>"},
        {TypeCode::Any, "any", "any"},
        {TypeCode::Variant, "variant<string, int32>", "variant<string, int32>"},
        {TypeCode::Enumeration, "E", "App::E"},
        {TypeCode::Structure, "S", "App::S"},
        {TypeCode::Key, "key<K>", "key<App::K>"},
        {TypeCode::Concept, "K", "App::K"},
        {TypeCode::Club, "C", "App::C"},
        {TypeCode::AnyConcept, "any_concept", "any_concept"},
    };
    return cases;
}

// A field f<code> of the structure Every per kind with values; an
// attachment a<code> keyed by each kind without (they only key attachments).
std::string sourceWithEveryKind() {
    std::string fields;
    std::string attachments;
    for (const auto& [code, written, printed] : kindCases()) {
        // The number ties a name to its kind: Int32 is code 8, so its name ends in 8.
        const std::string number = std::to_string(static_cast<unsigned>(code));
        // Each kind lands in just one of the two strings. inCodeOrder repeats this same test to
        // choose the prefix, so the two must change together.
        if (typeKindHasValues(code))
            fields += written + " f" + number + "; ";
        else
            attachments += "attachment<" + written + ", string> a" + number + "; ";
    }
    // K, C, E and S are declared because the written types refer to them by bare name. The fields
    // go inside Every, the attachments after its closing brace, at name space level.
    return "namespace App " + U1 + " { concept K; club C; enum E { a }; struct S { int32 n; }; struct Every { " +
           fields + "}; " + attachments + "};";
}

// The types named f<code> or a<code>, in code order (null where missing).
template <class T>
std::vector<std::shared_ptr<T>> inCodeOrder(const std::map<std::string, std::shared_ptr<T>>& byName) {
    std::vector<std::shared_ptr<T>> types;
    for (const auto& kind : kindCases()) {
        const std::string number = std::to_string(static_cast<unsigned>(kind.code));
        auto found = byName.find((typeKindHasValues(kind.code) ? "f" : "a") + number);
        // A missing name leaves a null in its place instead of shortening the list, so index i
        // still means kindCases()[i] and the test can tell which kind was lost.
        types.push_back(found == byName.end() ? nullptr : found->second);
    }
    return types;
}

// The KTL type of each kind in code order, from a model of that source.
std::vector<std::shared_ptr<KTLType>> typesOfEveryKind(const KTLDefinitions& definitions) {
    // Field and attachment names can share one map, since the first start with f and the second
    // with a. Only Every is read, which keeps the field n of S out.
    std::map<std::string, std::shared_ptr<KTLType>> byName;
    for (const auto& structure : definitions.structures)
        if (structure->typeName().name() == "Every")
            for (const auto& field : structure->fields())
                byName[field->name()] = field->type();
    // Kinds without values appear as the key type; the document type is string in each of these
    // attachments and says nothing about the kind.
    for (const auto& attachment : definitions.attachments)
        byName[attachment->typeName().name()] = attachment->keyType();
    return inCodeOrder(byName);
}

// The same from the registered definitions.
std::vector<std::shared_ptr<Type>> typesOfEveryKind(const Definitions& definitions) {
    std::map<std::string, std::shared_ptr<Type>> byName;
    for (const auto& structure : definitions.structures())
        if (structure->typeName().name() == "Every")
            for (const auto& field : structure->fields())
                byName[field->name()] = field->type();
    for (const auto& attachment : definitions.attachments())
        byName[attachment->typeName().name()] = attachment->keyType();
    return inCodeOrder(byName);
}

// Whether the KTL type is one of the composite classes.
bool isComposite(const KTLType& type) {
    // The two lambdas with a named parameter type win over the generic one, because overload
    // resolution prefers a non-template on an equal match. What is neither a reference nor stray
    // therefore counts as composite.
    return visitKTLType(type, Overloaded{
                                    [](const KTLTypeReference&) { return false; },
                                    [](StrayKTLType) {
                                        // Marks the test as failed without leaving the function,
                                        // so a result still has to be returned.
                                        ADD_FAILURE() << "a KTL type of no known class";
                                        return false;
                                    },
                                    [](const auto&) { return true; },
                                });
}

// Composite kinds don't get this far, as expectTheFormOfTheTable returns before the call. A form
// without a case of its own falls to Primitive, so a new declared form needs a case here.
KTLTypeReferenceDomain domainOf(TypeKtlForm form) {
    switch (form) {
    case TypeKtlForm::Any: return KTLTypeReferenceDomain::Any;
    case TypeKtlForm::AnyConcept: return KTLTypeReferenceDomain::AnyConcept;
    case TypeKtlForm::Concept: return KTLTypeReferenceDomain::Concept;
    case TypeKtlForm::Club: return KTLTypeReferenceDomain::Club;
    case TypeKtlForm::Enumeration: return KTLTypeReferenceDomain::Enumeration;
    case TypeKtlForm::Structure: return KTLTypeReferenceDomain::Structure;
    default: return KTLTypeReferenceDomain::Primitive;
    }
}

// The form the table gives the kind: composite classes print the kind's
// keyword and its parameters, keyword kinds are their shared reference,
// declared kinds a reference of their domain. The stream reads back only the
// scalars as their shared references (`shared` false: any and any_concept
// may come as references of their own).
void expectTheFormOfTheTable(TypeCode code, const std::shared_ptr<KTLType>& type, const std::string& printed,
                             bool shared = true) {
    // Dereferences `type`, so the tests assert that the types they looked up are not null before
    // calling.
    EXPECT_EQ(type->representation(), printed);
    EXPECT_EQ(isComposite(*type), typeKindIsComposite(code));
    if (typeKindIsComposite(code)) {
        // Keeps the text up to and including the first `<`: `vec<float, 3>` gives `vec<`. Without
        // a `<`, npos + 1 wraps to 0, and the empty string fails the comparison.
        EXPECT_EQ(printed.substr(0, printed.find('<') + 1), *typeKindKeyword(code) + "<");
        // A composite is no KTLTypeReference, so the cast below would give null for it.
        return;
    }
    auto reference = std::dynamic_pointer_cast<KTLTypeReference>(type);
    // The fatal assertion leaves this helper only; the caller's loop goes on with the next kind.
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->domain(), domainOf(typeKtlForm(code)));
    if (typeKindIsKeyword(code)) {
        EXPECT_EQ(printed, *typeKindKeyword(code));
        // Comparing shared pointers compares addresses, so lookup by code and lookup by name must
        // yield the same object.
        EXPECT_EQ(KTLTypeReference::ofKeywordKind(code), KTLTypeReference::byName(printed));
        // With `shared` false, `any` skips the identity check because its form is not Primitive,
        // while `int32` must still be the very same object.
        if (shared || typeKtlForm(code) == TypeKtlForm::Primitive) {
            EXPECT_EQ(reference, KTLTypeReference::ofKeywordKind(code));
        }
    } else {
        // A declared kind such as E has a name but no keyword, so the lookup must come back null.
        EXPECT_EQ(KTLTypeReference::ofKeywordKind(code), nullptr);
    }
}

} // namespace

TEST(KTLTypeKinds, TheCasesCoverTheTable) {
    // Fatal, because the loop below indexes up to typeKindCount and would run past the end of a
    // shorter list.
    ASSERT_EQ(kindCases().size(), typeKindCount);
    for (unsigned code = 0; code < typeKindCount; ++code)
        EXPECT_EQ(kindCases()[code].code, TypeCode(code));
}

TEST(KTLTypeKinds, EveryKindParsesIntoItsFormAndRegistersAsItsKind) {
    auto outcome = parseKTL(sourceWithEveryKind());
    // Stops the test before the outcome's definitions are dereferenced, and prints the parser's
    // errors.
    ASSERT_TRUE(outcome.ok) << ::testing::PrintToString(outcome.errors);
    const auto parsed = typesOfEveryKind(*outcome.ktlDefinitions);
    const auto registered = typesOfEveryKind(*outcome.definitions);
    for (std::size_t i = 0; i < kindCases().size(); ++i) {
        const auto& [code, written, printed] = kindCases()[i];
        SCOPED_TRACE(written);
        ASSERT_NE(parsed[i], nullptr);
        ASSERT_NE(registered[i], nullptr);
        // `shared` keeps its default here and for the converted type below, so in both cases a
        // keyword kind must be the shared reference object, not an equal copy.
        expectTheFormOfTheTable(code, parsed[i], printed);
        EXPECT_EQ(registered[i]->typeCode(), code);
        // And back from the registered type to the model.
        expectTheFormOfTheTable(code, DefinitionsToKTLDefinitionsConverter::convertType(registered[i]), printed);
    }
}

TEST(KTLTypeKinds, EveryKindKeepsItsFormThroughTheStream) {
    auto outcome = parseKTL(sourceWithEveryKind());
    ASSERT_TRUE(outcome.ok) << ::testing::PrintToString(outcome.errors);
    // Both codecs start from the same parsed model, and each result is decoded with the codec that
    // encoded it.
    for (const auto& name : {CodecNames::streamBinary, CodecNames::streamTokenBinary}) {
        SCOPED_TRACE(name);
        auto codec = Codec::check(name);
        auto decoded = KTLDefinitions::decode(KTLDefinitions::encode(outcome.ktlDefinitions, codec), codec);
        const auto types = typesOfEveryKind(*decoded);
        for (std::size_t i = 0; i < kindCases().size(); ++i) {
            SCOPED_TRACE(kindCases()[i].written);
            ASSERT_NE(types[i], nullptr);
            expectTheFormOfTheTable(kindCases()[i].code, types[i], kindCases()[i].printed, false);
        }
    }
}

} // namespace KORVID_UNITY_ID
