/*
 * Tries lookups on registries that hold nothing but the built-in types. The query calls answer
 * null, a placeholder or an empty list for what they don't know, while the check and require calls
 * throw an Error with code 85. Lookups go by runtime id, apart from queryTypes, which takes a
 * name. Each test makes its own registry, so no state passes between them.
 */
#include "Korvid_Definitions.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypePrimitive.h"

#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"

#include <gtest/gtest.h>

using namespace Korvid;
using namespace KorvidTest;

// Registries with declarations are exercised with the create operations;
// these cases cover what a registry answers on its own.

TEST(Definitions, NewRegistryAnswersTheBuiltInTypes) {
    auto definitions = Definitions::make();
    const std::string keywords[] = {"void", "bool", "uint8", "uint16", "uint32", "uint64", "int8", "int16", "int32",
                                    "int64", "float", "double", "blob_id", "commit_id", "uuid", "string", "blob"};
    for (const auto& keyword : keywords) {
        // The id is derived from the keyword, so the loop closes a circle: keyword to id, id to
        // type, and type back to the same keyword.
        const UUId id = TypeHelper::primitiveRuntimeId(keyword);
        auto primitive = definitions->checkPrimitive(id);
        EXPECT_EQ(primitive->representation(), keyword);
        EXPECT_EQ(definitions->queryType(id), primitive);
        // A built-in keyword names exactly one type, so a second entry under the same name would
        // show up here.
        ASSERT_EQ(definitions->queryTypes(keyword).size(), 1u) << keyword;
    }
    EXPECT_EQ(definitions->queryType(TypeAny::instance()->runtimeId()), TypeAny::instance());
    EXPECT_EQ(definitions->queryType(TypeAnyConcept::instance()->runtimeId()), TypeAnyConcept::instance());
    // The nil id yields the placeholder concept, not null, so a caller that tests for null alone
    // takes it as found.
    EXPECT_EQ(definitions->queryType(UUId()), TypeConcept::invalid());
    // The listings leave out the built-in types: they are empty here although queryType has just
    // found those types by id.
    EXPECT_TRUE(definitions->runtimeIds().empty());
    EXPECT_TRUE(definitions->types().empty());
    EXPECT_TRUE(definitions->concepts().empty());
    EXPECT_TRUE(definitions->clubs().empty());
    EXPECT_TRUE(definitions->enumerations().empty());
    EXPECT_TRUE(definitions->structures().empty());
    EXPECT_TRUE(definitions->attachments().empty());
    EXPECT_TRUE(definitions->attachmentRuntimeIds().empty());
}

TEST(Definitions, NilIdIsThePlaceholderConceptOnly) {
    auto definitions = Definitions::make();
    EXPECT_EQ(definitions->queryConcept(UUId()), TypeConcept::invalid());
    EXPECT_EQ(definitions->checkConcept(UUId()), TypeConcept::invalid());
    // The placeholder is a concept and is not offered as a club, so the same nil id gives null
    // here and an error from checkClub.
    EXPECT_EQ(definitions->queryClub(UUId()), nullptr);
    expectError(caught([&] { definitions->checkClub(UUId()); }), "Korvid.Definitions", "TypeErrors", 85,
                "unregistered TypeClub {00000000-0000-0000-0000-000000000000} [checkClub].");
}

TEST(Definitions, ChecksNameTheirKind) {
    auto definitions = Definitions::make();
    const UUId id = idOf(5);
    // This text spells out idOf(5) and has to change with it. For the club case the whole message
    // reads "unregistered TypeClub {00000000-0000-0000-0000-000000000005} [checkClub]."
    const std::string braced = " {00000000-0000-0000-0000-000000000005} [";
    struct Case {
        std::function<void()> check;
        std::string kind, context;
    };
    const Case cases[] = {
        {[&] { definitions->checkPrimitive(id); }, "TypePrimitive", "checkPrimitive"},
        {[&] { definitions->checkConcept(id); }, "TypeConcept", "checkConcept"},
        {[&] { definitions->checkClub(id); }, "TypeClub", "checkClub"},
        {[&] { definitions->checkEnumeration(id); }, "TypeEnumeration", "checkEnumeration"},
        {[&] { definitions->checkStructure(id); }, "TypeStructure", "checkStructure"},
        {[&] { definitions->checkAttachment(id); }, "Attachment", "checkAttachment"},
        {[&] { definitions->checkType(id); }, "type", "checkType"},
        {[&] { definitions->requireAttachment("Korvid.Caller", "open", id); }, "attachment", "open"},
    };
    for (const auto& c : cases) {
        auto e = caught(c.check);
        EXPECT_EQ(e.code(), 85);
        EXPECT_EQ(e.message(), "unregistered " + c.kind + braced + c.context + "].");
    }
    // requireAttachment reports under the component its caller hands in. The loop compares code
    // and message but not the component, so it gets its own line.
    EXPECT_EQ(caught([&] { definitions->requireAttachment("Korvid.Caller", "open", id); }).component(),
              "Korvid.Caller");
    // The same unknown id that makes the checks throw is answered with null by the queries.
    EXPECT_EQ(definitions->queryType(id), nullptr);
    EXPECT_EQ(definitions->queryAttachment(id), nullptr);
}

TEST(Definitions, QueryTypesOfTheOpenNames) {
    auto definitions = Definitions::make();
    EXPECT_EQ(definitions->queryTypes("any"), std::vector<std::shared_ptr<Type>>{TypeAny::instance()});
    EXPECT_EQ(definitions->queryTypes("any_concept"),
              std::vector<std::shared_ptr<Type>>{TypeAnyConcept::instance()});
    EXPECT_EQ(definitions->queryTypes("Invalid"), std::vector<std::shared_ptr<Type>>{TypeConcept::invalid()});
    // An unknown name and an empty one both give an empty list, not an error.
    EXPECT_TRUE(definitions->queryTypes("Nothing").empty());
    EXPECT_TRUE(definitions->queryTypes("").empty());
}

TEST(Definitions, ContainsAndCopyOfEmptyRegistries) {
    auto a = Definitions::make();
    auto b = Definitions::make();
    EXPECT_TRUE(a->contains(b));
    auto copied = a->copy();
    // Shared pointers compare by address, so this shows that copy makes a new registry, while the
    // next line shows that both answer with the same int32 type object.
    EXPECT_NE(copied, a);
    EXPECT_EQ(copied->checkPrimitive(TypeInt32::instance()->runtimeId()), TypeInt32::instance());
    EXPECT_TRUE(copied->contains(a));
}
