/*
 * Checks how a registry of type definitions answers lookups by id and by name, and how it lists,
 * compares and copies what it holds. Each test makes its own registry, so no state passes from one
 * to the next. Lookups by id come in pairs: a query returns null on a miss, while a check raises
 * an error that names the kind and the calling context. Types known from the start answer lookups
 * but stay out of the lists. Copies share concept objects but get club objects of their own, since
 * a club gains members after it is made.
 */
#include "Korvid_Definitions.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypePrimitive.h"

#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"
#include "test_definitions_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;


TEST(Definitions, NewRegistryAnswersTheBuiltInTypes) {
    auto definitions = Definitions::make();
    const std::string keywords[] = {"void", "bool", "uint8", "uint16", "uint32", "uint64", "int8", "int16", "int32",
                                    "int64", "float", "double", "blob_id", "commit_id", "uuid", "string", "blob"};
    for (const auto& keyword : keywords) {
        const UUId id = TypeHelper::primitiveRuntimeId(keyword);
        auto primitive = definitions->checkPrimitive(id);
        EXPECT_EQ(primitive->representation(), keyword);
        EXPECT_EQ(definitions->queryType(id), primitive);
        // One result and no more: a second entry would mean that a built-in name also reaches
        // another type. ASSERT ends the test at the first bad keyword and prints it.
        ASSERT_EQ(definitions->queryTypes(keyword).size(), 1u) << keyword;
    }
    EXPECT_EQ(definitions->queryType(TypeAny::instance()->runtimeId()), TypeAny::instance());
    EXPECT_EQ(definitions->queryType(TypeAnyConcept::instance()->runtimeId()), TypeAnyConcept::instance());
    // The nil id is not a miss for queryType: it answers the placeholder concept, the same object
    // that queryTypes gives for the name Invalid.
    EXPECT_EQ(definitions->queryType(UUId()), TypeConcept::invalid());
    // Built-in types and the placeholder answer the lookups above yet appear in none of these
    // lists, which hold declarations only. Code that walks the lists does not meet int64 there and
    // has to ask for it by id or name.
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
    // A club has no placeholder, so for this kind the nil id is an ordinary miss: null from the
    // query, error 85 from the check.
    EXPECT_EQ(definitions->queryClub(UUId()), nullptr);
    expectError(caught([&] { definitions->checkClub(UUId()); }), "Korvid.Definitions", "TypeErrors", 85,
                "unregistered TypeClub {00000000-0000-0000-0000-000000000000} [checkClub].");
}

TEST(Definitions, ChecksNameTheirKind) {
    auto definitions = Definitions::make();
    const UUId id = idOf(5);
    // Carries the blank before the brace and the opening bracket after it, so a full message is
    // put together from kind, this piece and context: unregistered TypeClub
    // {00000000-0000-0000-0000-000000000005} [checkClub].
    const std::string braced = " {00000000-0000-0000-0000-000000000005} [";
    struct Case {
        std::function<void()> check;
        std::string kind, context;
    };
    // The typed checks name the kind with a capital, but checkType says plain type and
    // requireAttachment says attachment. requireAttachment also takes its component and context
    // from the caller, so its error reads as if the caller had raised it.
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
    EXPECT_EQ(caught([&] { definitions->requireAttachment("Korvid.Caller", "open", id); }).component(),
              "Korvid.Caller");
    EXPECT_EQ(definitions->queryType(id), nullptr);
    EXPECT_EQ(definitions->queryAttachment(id), nullptr);
}

TEST(Definitions, QueryTypesOfTheOpenNames) {
    auto definitions = Definitions::make();
    EXPECT_EQ(definitions->queryTypes("any"), std::vector<std::shared_ptr<Type>>{TypeAny::instance()});
    EXPECT_EQ(definitions->queryTypes("any_concept"),
              std::vector<std::shared_ptr<Type>>{TypeAnyConcept::instance()});
    EXPECT_EQ(definitions->queryTypes("Invalid"), std::vector<std::shared_ptr<Type>>{TypeConcept::invalid()});
    EXPECT_TRUE(definitions->queryTypes("Nothing").empty());
    EXPECT_TRUE(definitions->queryTypes("").empty());
}

TEST(Definitions, ContainsAndCopyOfEmptyRegistries) {
    auto a = Definitions::make();
    auto b = Definitions::make();
    EXPECT_TRUE(a->contains(b));
    auto copied = a->copy();
    EXPECT_NE(copied, a);
    EXPECT_EQ(copied->checkPrimitive(TypeInt32::instance()->runtimeId()), TypeInt32::instance());
    EXPECT_TRUE(copied->contains(a));
}

TEST(Definitions, QueryTypesAcrossNameSpacesInKindAndIdOrder) {
    auto definitions = Definitions::make();
    auto inApp = definitions->createConcept(kApp, "Item", "");
    auto inLib = definitions->createConcept(kLib, "Item", "");
    auto club = definitions->createClub(kGeo, "Item", "");
    // A struct may take the name of the placeholder; the last ordering check needs both under one
    // name.
    auto structure = createStructure(*definitions, kGeo, "Invalid", {{"a", i64()}});
    std::vector<std::shared_ptr<Type>> concepts{inApp, inLib};
    // Within one kind the order is by runtime id, and which of the two ids is smaller is not
    // written down here, so the expectation is put in order by hand: smaller id first, then the
    // club, because its kind follows concepts.
    if (inLib->runtimeId() < inApp->runtimeId())
        std::swap(concepts[0], concepts[1]);
    EXPECT_EQ(definitions->queryTypes("Item"),
              (std::vector<std::shared_ptr<Type>>{concepts[0], concepts[1], club}));
    // The placeholder comes after every registered type of its name.
    EXPECT_EQ(definitions->queryTypes("Invalid"),
              (std::vector<std::shared_ptr<Type>>{structure, TypeConcept::invalid()}));
    // A registered name is found only by its bare name.
    EXPECT_TRUE(definitions->queryTypes("App::Item").empty());
}

TEST(Definitions, TypesListAConceptAfterItsParentWhateverTheIds) {
    auto definitions = Definitions::make();
    auto parent = definitions->createConcept(kApp, "Parent", "");
    // A child whose id sorts before its parent's.
    std::string name;
    // Tries Child0, Child1 and so on until one gets an id below the parent's. Ids are computed
    // without registering, so rejected candidates leave nothing behind. With such a child, a list
    // ordered by id alone would put the child before its parent and the test would notice.
    for (int i = 0; name.empty(); ++i) {
        const std::string candidate = "Child" + std::to_string(i);
        if (TypeHelper::conceptRuntimeId(TypeName(kApp, candidate), parent) < parent->runtimeId())
            name = candidate;
    }
    auto child = definitions->createConcept(kApp, name, parent, "");
    auto grandchild = definitions->createConcept(kApp, "Grandchild", child, "");
    auto club = definitions->createClub(kApp, "Club", "");
    auto enumeration = createEnumeration(*definitions, kApp, "Kind", {"a"});
    auto inner = createStructure(*definitions, kApp, "Inner", {{"a", i64()}});
    auto outer = createStructure(*definitions, kApp, "Outer", {{"inner", inner}});

    const auto types = definitions->types();
    ASSERT_EQ(types.size(), 7u);
    // A type that is not found gets the index types.size(), here 7, which lies past every real
    // position.
    auto position = [&](const std::shared_ptr<Type>& t) {
        for (std::size_t i = 0; i < types.size(); ++i)
            if (types[i]->runtimeId() == t->runtimeId())
                return i;
        return types.size();
    };
    EXPECT_LT(position(parent), position(child));
    EXPECT_LT(position(child), position(grandchild));
    EXPECT_LT(position(grandchild), position(club));
    EXPECT_EQ(position(club) + 1, position(enumeration));
    EXPECT_LT(position(enumeration), position(inner));
    EXPECT_LT(position(inner), position(outer));
    EXPECT_EQ(definitions->runtimeIds().size(), 7u);
}

TEST(Definitions, ConceptMembersAreTheConceptAndItsDescendants) {
    auto definitions = Definitions::make();
    auto root = definitions->createConcept(kApp, "Root", "");
    auto left = definitions->createConcept(kApp, "Left", root, "");
    auto right = definitions->createConcept(kLib, "Right", root, "");
    auto deep = definitions->createConcept(kApp, "Deep", left, "");
    auto other = definitions->createConcept(kApp, "Other", "");
    // Keeps the order conceptMembers returned, while the expected side goes through sorted.
    // Comparing the two lists thus checks the order by id as well as the content.
    auto idsOf = [](const std::vector<std::shared_ptr<TypeConcept>>& concepts) {
        std::vector<UUId> ids;
        for (const auto& c : concepts)
            ids.push_back(c->runtimeId());
        return ids;
    };
    auto sorted = [](std::vector<UUId> ids) {
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    EXPECT_EQ(idsOf(definitions->conceptMembers(root)),
              sorted({root->runtimeId(), left->runtimeId(), right->runtimeId(), deep->runtimeId()}));
    EXPECT_EQ(idsOf(definitions->conceptMembers(left)), sorted({left->runtimeId(), deep->runtimeId()}));
    EXPECT_EQ(idsOf(definitions->conceptMembers(deep)), std::vector<UUId>{deep->runtimeId()});
    EXPECT_EQ(idsOf(definitions->conceptMembers(other)), std::vector<UUId>{other->runtimeId()});
    // Clubs play no part.
    auto club = definitions->createClub(kApp, "Club", "");
    definitions->createMembership(club, other);
    EXPECT_EQ(definitions->conceptMembers(root).size(), 4u);
}

TEST(Definitions, ContainsComparesIdsKindByKind) {
    auto big = Definitions::make();
    auto thing = big->createConcept(kApp, "Thing", "");
    auto box = createStructure(*big, kApp, "Box", {{"a", i64()}});
    big->createClub(kApp, "Club", "");
    big->createAttachment(kApp, "note", thing, str(), "");

    auto small = Definitions::make();
    small->createConcept(kApp, "Thing", "");
    createStructure(*small, kApp, "Box", {{"a", i64()}});
    EXPECT_TRUE(big->contains(small));
    EXPECT_FALSE(small->contains(big));
    EXPECT_TRUE(big->contains(Definitions::make()));
    EXPECT_TRUE(big->contains(big));

    // Same ids but another kind: a club where a concept of its name is held.
    auto clubbed = Definitions::make();
    // A root concept and a club of one name get the same id, so a comparison over one merged set
    // of ids would say yes here. The kinds have to be compared separately.
    clubbed->createClub(kApp, "Thing", "");
    EXPECT_FALSE(big->contains(clubbed));
}

TEST(Definitions, CopiesKeepTheirOwnClubs) {
    auto first = Definitions::make();
    auto member = first->createConcept(kApp, "Member", "");
    auto club = first->createClub(kApp, "Club", "");
    first->createMembership(club, member);

    auto second = first->copy();
    auto copiedClub = second->checkClub(club->runtimeId());
    EXPECT_NE(copiedClub, club);
    EXPECT_EQ(copiedClub->members().size(), 1u);
    // The concept is the same object in both registries, unlike the club. Having different club
    // objects does not make the registries unequal.
    EXPECT_EQ(second->checkConcept(member->runtimeId()), member);
    EXPECT_TRUE(first->isEqual(second));

    auto newcomer = second->createConcept(kApp, "Newcomer", "");
    // Newcomer is registered only in the second registry. If the clubs were one object, the first
    // registry would hold a member it cannot look up.
    second->createMembership(copiedClub, newcomer);
    EXPECT_TRUE(copiedClub->isMember(newcomer));
    EXPECT_FALSE(club->isMember(newcomer));
    EXPECT_EQ(first->queryConcept(newcomer->runtimeId()), nullptr);

    auto late = first->createConcept(kLib, "Late", "");
    first->createMembership(club, late);
    EXPECT_FALSE(copiedClub->isMember(late));
}

} // namespace KORVID_UNITY_ID
