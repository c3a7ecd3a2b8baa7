// Tests of the type kinds: code names, stream tokens, categories, visits and stray codes.
#include "Korvid_Error.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeCode.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeVisit.h"
#include "Korvid_ValueVisit.h"
#include "test_value_vector_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;

TEST(TypeKinds, TypeCodeNames) {
    // The position in the list is the type code: "void" is 0, "blob" is 16 and "any_concept" is
    // 32, which makes 33 names. Inserting a name in the middle would shift the codes of those
    // after it.
    const std::vector<std::string> names = {
        "void",   "bool",     "uint8",  "uint16", "uint32",    "uint64", "int8",   "int16",   "int32",
        "int64",  "float",    "double", "blob_id", "commit_id", "uuid",  "string", "blob",    "vec",
        "mat",    "tuple",    "optional", "vector", "set",     "map",    "xarray", "any",     "variant",
        "enum",   "struct",   "key",    "concept", "club",     "any_concept"};
    ASSERT_EQ(typeKindCount, names.size());
    for (unsigned code = 0; code < 256; ++code) {
        const std::string expected = code < names.size() ? names[code] : "???";
        EXPECT_EQ(StringHelper::typeCodeName(static_cast<uint8_t>(code)), expected) << code;
    }
    EXPECT_EQ(StringHelper::typeCodeName(static_cast<uint8_t>(TypeCode::AnyConcept)), "any_concept");
}

// A stream token k names the kind of type code k + 1.
TEST(TypeKinds, StreamTokensNameTheirKinds) {
    // Token 0 is "bool" (code 1) and token 15 is "blob" (code 16). Void, code 0, has no token
    // under this shift by one.
    for (unsigned token = 0; token < 16; ++token)
        EXPECT_EQ(StringHelper::streamTokenName(static_cast<uint8_t>(token)),
                  StringHelper::typeCodeName(static_cast<uint8_t>(token + 1)));
}

// The table's categories and the code predicates the rest of the runtime
// tests with agree on every kind.
TEST(TypeKinds, CategoriesAgreeWithThePredicates) {
    // The comparison with Blob relies on the order of the TypeCategory enumerators: the categories
    // up to Blob must be exactly those of codes 0 to 16. An enumerator inserted before Blob for a
    // kind that is not primitive would break it. Values exist for codes 0 to 29, so concept, club
    // and any_concept are kinds of type without values.
    for (unsigned c = 0; c < typeKindCount; ++c) {
        const auto code = static_cast<TypeCode>(c);
        const auto category = typeCategory(code);
        EXPECT_EQ(TypeHelper::isInteger(code), category == TypeCategory::Integer) << c;
        EXPECT_EQ(TypeHelper::isReal(code), category == TypeCategory::Real) << c;
        EXPECT_EQ(TypeHelper::isContainer(code), category == TypeCategory::Container) << c;
        EXPECT_EQ(TypeHelper::isConceptLike(code), category == TypeCategory::ConceptLike) << c;
        EXPECT_EQ(TypeHelper::isPrimitive(code),
                  category <= TypeCategory::Blob) << c;
        EXPECT_EQ(typeKindHasValues(code), c <= 29) << c;
    }
}

// Each code reaches the class of its own kind, and back.
TEST(TypeKinds, VisitsReachTheKindsClass) {
    for (unsigned c = 0; c < typeKindCount; ++c) {
        const auto code = static_cast<TypeCode>(c);
        // The round trip goes from the code to a class and back to a code. The kind carries its
        // code as a compile-time constant, which is what lets it be a template argument. The stray
        // overload answers 255, which equals no code in this loop, so landing there fails the
        // check.
        const TypeCode reached = visitTypeCode(code, Overloaded{[](StrayKind) { return static_cast<TypeCode>(255); },
                                                                [](auto kind) {
                                                                    return typeClassCode<TypeClass<kind.code>>;
                                                                }});
        EXPECT_EQ(reached, code) << c;
        // Kinds that have no keyword type give a null result and are skipped, as there is no ready
        // object to visit.
        const auto keyword = TypeHelper::keywordType(code);
        if (keyword) {
            const TypeCode seen =
                visitType(*keyword, Overloaded{[](StrayType) { return static_cast<TypeCode>(255); },
                                               [](const auto& type) {
                                                   // decltype of a const reference parameter is itself
                                                   // a const reference, so both are stripped to get the
                                                   // plain class that typeClassCode is looked up by.
                                                   return typeClassCode<std::remove_cvref_t<decltype(type)>>;
                                               }});
            EXPECT_EQ(seen, code) << c;
        }
    }
    // Both lambdas accept a numeric type, and the constrained one wins as the more specialised.
    // The others, bool among them, fall to the second.
    const auto numeric = Overloaded{[](const NumericType auto&) { return true; }, [](const auto&) { return false; }};
    EXPECT_TRUE(visitType(*TypeInt32::instance(), numeric));
    EXPECT_TRUE(visitType(*TypeDouble::instance(), numeric));
    EXPECT_FALSE(visitType(*TypeBool::instance(), numeric));
    EXPECT_FALSE(visitType(*TypeString::instance(), numeric));
}

TEST(TypeKinds, ValueVisitsReachTheKindsClass) {
    const std::vector<std::shared_ptr<Value>> values = {ValueVoid::make(), ValueBool::True(), ValueInt64::make(3),
                                                        ValueDouble::make(0.5), ValueString::make("a")};
    // The class that the visit arrives at has to state the same code as the value reports at run
    // time.
    for (const auto& value : values) {
        const TypeCode seen = visitValue(*value, Overloaded{[](StrayValue) { return static_cast<TypeCode>(255); },
                                                            [](const auto& v) {
                                                                return valueClassCode<std::remove_cvref_t<decltype(v)>>;
                                                            }});
        EXPECT_EQ(seen, value->typeCode());
    }
    // The same choice by constraint as for types: an int64 value is numeric and a bool value is
    // not.
    const auto numeric = Overloaded{[](const NumericValue auto&) { return true; }, [](const auto&) { return false; }};
    EXPECT_TRUE(visitValue(*ValueInt64::make(3), numeric));
    EXPECT_FALSE(visitValue(*ValueBool::True(), numeric));

    // A stand-in claiming a kind without values reaches the stray overload.
    const auto stray = Overloaded{[](StrayValue) { return true; }, [](const auto&) { return false; }};
    EXPECT_TRUE(visitValue(*KorvidTest::namedValue(TypeCode::Concept, "stray"), stray));
    EXPECT_FALSE(visitValue(*ValueInt64::make(3), stray));
}

// A code past the table (which only a stand-in can claim) reaches the stray
// overload, with the code.
TEST(TypeKinds, CodesPastTheTableAreStray) {
    // 33 is the first code past the table and 255 the largest in a byte. The generic overload
    // answers -1, which matches neither.
    for (int code : {33, 255}) {
        const int seen = visitTypeCode(static_cast<TypeCode>(code),
                                       Overloaded{[](StrayKind stray) { return static_cast<int>(stray.code); },
                                                  [](auto) { return -1; }});
        EXPECT_EQ(seen, code);
    }
}

} // namespace KORVID_UNITY_ID
