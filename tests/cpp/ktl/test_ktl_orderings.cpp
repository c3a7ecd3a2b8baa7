/*
 * Checks that the sorters emit declarations after what they depend on, and covers the inspector's
 * lookups and the source map's lists as well. The tests build a definitions object by hand, hand
 * it to a sorter directly or through an inspector, and compare the result with a literal list of
 * names. The structure and concept sorters get their input in the constructor, while the type and
 * name space sorters must be fed with collect() before sorted() is read. Entries that do not
 * depend on each other still have a fixed order, so the expected lists are exact.
 */
#include "Korvid_KTLConceptSorter.h"
#include "Korvid_KTLDefinitionsInspector.h"
#include "Korvid_KTLNameSpaceSorter.h"
#include "Korvid_KTLSourceMap.h"
#include "Korvid_KTLStructureSorter.h"
#include "Korvid_KTLTypeSorter.h"

#include "Korvid_TestKTL.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;
using D = KTLTypeReferenceDomain;

namespace {

// Drops the name space, so two declarations that share a name but live in different name spaces
// would look the same in the result.
template <class T> std::vector<std::string> representations(const std::vector<std::shared_ptr<T>>& declarations) {
    std::vector<std::string> texts;
    for (const auto& d : declarations)
        texts.push_back(d->typeName().name());
    return texts;
}

// Counterpart for the type sorter, whose sorted() yields type names instead of declarations, as
// its result mixes enumerations, concepts, clubs and structures.
std::vector<std::string> names(const std::vector<TypeName>& typeNames) {
    std::vector<std::string> texts;
    for (const auto& t : typeNames)
        texts.push_back(t.name());
    return texts;
}

using Strings = std::vector<std::string>;

} // namespace

// Structures without dependencies come out reversed: P, Q, R gives R, Q, P. In the worked example
// Q and R both need P, so P moves to the front, and the two that do not need each other stay
// reversed as R, Q.
TEST(KTLStructureSorter, Orders) {
    auto i32 = KTLTypeReference::typeInt32();
    struct Case {
        std::string what;
        std::vector<std::shared_ptr<KTLStructure>> structures;
        Strings order;
    };
    // Self references and cycles must not stop the sort. In the cycle neither A nor B can rightly
    // come first, so the stored order stands. A name stored twice is not merged: three entries go
    // in and three come out.
    const std::vector<Case> cases{
        {"none", {}, {}},
        {"independent: reversed",
         {ktlStructure("P", {}), ktlStructure("Q", {}), ktlStructure("R", {})},
         {"R", "Q", "P"}},
        {"worked example",
         {ktlStructure("P", {}), ktlStructure("Q", {ktlField("p", KTLTypeVector::make(ktlStruct("P")))}),
          ktlStructure("R", {ktlField("p", KTLTypeOptional::make(ktlStruct("P")))})},
         {"P", "R", "Q"}},
        {"self reference", {ktlStructure("S", {ktlField("s", KTLTypeOptional::make(ktlStruct("S")))})}, {"S"}},
        {"cycle kept in stored order",
         {ktlStructure("A", {ktlField("b", ktlStruct("B"))}), ktlStructure("B", {ktlField("a", ktlStruct("A"))})},
         {"A", "B"}},
        {"nested deep in containers",
         {ktlStructure("U", {ktlField("u", KTLTypeMap::make(KTLTypeTuple::make({i32}),
                                                            KTLTypeVariant::make({KTLTypeSet::make(
                                                                KTLTypeXArray::make(ktlStruct("T")))})))}),
          ktlStructure("T", {})},
         {"T", "U"}},
        {"not through vec, mat or key; not other kinds",
         {ktlStructure("U", {ktlField("k", KTLTypeKey::make(ktlStruct("T"))), ktlField("e", ktlEnum("T2")),
                             ktlField("c", ktlConcept("C"))}),
          ktlStructure("T", {})},
         {"T", "U"}},
        {"a name stored twice", {ktlStructure("A", {}), ktlStructure("B", {}), ktlStructure("A", {})}, {"A", "B", "A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto defs = KTLDefinitions::make();
        defs->structures = c.structures;
        KTLStructureSorter sorter(defs);
        EXPECT_EQ(representations(sorter.sorted()), c.order);
    }
    // The order cannot show whether key<T> counts as a dependency, because U, T turns into T, U
    // either way. Asking for the dependencies of U settles it: the set is empty.
    auto defs = KTLDefinitions::make();
    defs->structures = {ktlStructure("U", {ktlField("k", KTLTypeKey::make(ktlStruct("T")))}), ktlStructure("T", {})};
    EXPECT_TRUE(KTLStructureSorter(defs).dependencies(TypeName(kApp, "U")).empty());
    // An undeclared name gives an empty set here and does not throw.
    EXPECT_TRUE(KTLStructureSorter(defs).dependencies(TypeName(kApp, "Nope")).empty());
}

TEST(KTLConceptSorter, OrdersAndDumps) {
    auto defs = KTLDefinitions::make();
    // The children are stored first, so the chain from C through B to A has to be turned round.
    defs->concepts = {ktlConceptDeclaration("C", ktlConcept("B")), ktlConceptDeclaration("B", ktlConcept("A")),
                      ktlConceptDeclaration("A", nullptr)};
    KTLConceptSorter sorter(defs);
    EXPECT_EQ(representations(sorter.sorted()), (Strings{"A", "B", "C"}));
    // dependencies() gives the direct parent and not the whole chain: C lists B but not A.
    EXPECT_EQ(sorter.dependencies(TypeName(kApp, "C")), (std::set<TypeName>{TypeName(kApp, "B")}));
    // The dump goes to standard output, so the capture must start before the call; fetching the
    // text also ends the capture. The dependency lines run by name, A, B, C, although the concepts
    // were stored as C, B, A.
    testing::internal::CaptureStdout();
    sorter.dump();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Dependencies:\nApp::A <- {}\nApp::B <- {App::A}\nApp::C <- "
                                                      "{App::B}\nOrdered concepts: App::A, App::B, App::C\n");

    auto orphan = KTLDefinitions::make();
    // An undeclared parent is not skipped. It surfaces as a standard std::out_of_range, not as the
    // coded error that the inspector raises for unknown names.
    orphan->concepts = {ktlConceptDeclaration("C", ktlConcept("Missing"))};
    EXPECT_THROW(KTLConceptSorter(orphan).sorted(), std::out_of_range);

    auto structures = KTLDefinitions::make();
    structures->structures = {ktlStructure("P", {}), ktlStructure("Q", {ktlField("p", ktlStruct("P"))})};
    testing::internal::CaptureStdout();
    KTLStructureSorter(structures).dump();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Dependencies:\nApp::P <- {}\nApp::Q <- {App::P}\nOrdered structs: App::P, App::Q\n");
}

TEST(KTLTypeSorter, WorkedExamplesAndEdges) {
    // S (key<C>, E), C is a B.
    auto defs = KTLDefinitions::make();
    defs->concepts = {ktlConceptDeclaration("C", ktlConcept("B")), ktlConceptDeclaration("B", nullptr)};
    // E1 and E2 are not reachable from S. They must stay out of the first result and serve as
    // roots of their own further down.
    defs->enumerations = {ktlEnumeration("E", {"x"}), ktlEnumeration("E1", {"x"}), ktlEnumeration("E2", {"x"})};
    defs->structures = {
        ktlStructure("S", {ktlField("k", KTLTypeKey::make(ktlConcept("C"))), ktlField("e", ktlEnum("E"))})};
    defs->clubs = {KTLClub::make(TypeName(kApp, "Team"), {ktlConcept("C")}, "", UUId())};
    auto inspector = KTLDefinitionsInspector::make(defs);

    KTLTypeSorter example(inspector);
    // The walk starts at S and follows its fields: key<C> brings in C, C brings in its parent B,
    // and the field e brings in E, which makes four with S. Unlike the structure sorter, this one
    // looks through a key, so B and C come before S.
    example.collect(ktlStruct("S"));
    EXPECT_EQ(example.collected().size(), 4u);
    EXPECT_EQ(names(example.sorted()), (Strings{"E", "B", "C", "S"}));

    // One sorter can take several roots. The two enumerations are independent, so E1, E2 comes out
    // as E2, E1.
    KTLTypeSorter lone(inspector);
    lone.collect(ktlEnum("E1"));
    lone.collect(ktlEnum("E2"));
    EXPECT_EQ(names(lone.sorted()), (Strings{"E2", "E1"}));

    // Built-in types have no declaration to emit, so a tuple made up of them leaves the result
    // empty.
    KTLTypeSorter nothing(inspector);
    nothing.collect(
        KTLTypeTuple::make({KTLTypeReference::typeAny(), KTLTypeReference::typeAnyConcept(),
                            KTLTypeReference::typeInt32(), KTLTypeVec::make(KTLTypeReference::typeFloat(), 2)}));
    EXPECT_TRUE(nothing.sorted().empty());

    KTLTypeSorter club(inspector);
    // A club depends on its members, and through them on their parents: Team needs C and C needs
    // B, hence B, C, Team.
    club.collect(KTLTypeKey::make(ktlRef(kApp, "Team", D::Club)));
    EXPECT_EQ(names(club.sorted()), (Strings{"B", "C", "Team"}));

    testing::internal::CaptureStdout();
    // The dependency lines follow the names, E1 before E2, while the last line repeats the sorted
    // order, E2 before E1.
    lone.dump();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Dependencies:App::E1 <- {}\nApp::E2 <- {}\nOrdered types: App::E2, App::E1\n");

    // Undeclared: a concept raises at once, an enumeration when sorted.
    KTLTypeSorter missing(inspector);
    // The component and code are the inspector's, which shows that collect() looks up concepts
    // through it while walking.
    expectError(caught([&] { missing.collect(ktlConcept("Nope")); }), "Korvid.KTLDefinitionsInspector", "TypeErrors",
                90, "Unknown type name id App::Nope [checkConcept].");
    auto withUndeclared = KTLDefinitions::make();
    withUndeclared->structures = {ktlStructure("S", {ktlField("e", ktlEnum("Gone"))})};
    KTLTypeSorter failing(KTLDefinitionsInspector::make(withUndeclared));
    // This call stands outside EXPECT_THROW, so it has to succeed even though the enumeration Gone
    // is not declared.
    failing.collect(ktlStruct("S"));
    EXPECT_THROW(failing.sorted(), std::out_of_range);
}

TEST(KTLTypeSorter, WalksEachDeclarationOnce) {
    // A cycle that a decoder lets through ends; a diamond of depth 60 takes
    // no exponential walk.
    auto cyclic = KTLDefinitions::make();
    cyclic->structures = {ktlStructure("A", {ktlField("b", ktlStruct("B"))}),
                          ktlStructure("B", {ktlField("a", ktlStruct("A"))})};
    cyclic->concepts = {ktlConceptDeclaration("X", ktlConcept("Y")), ktlConceptDeclaration("Y", ktlConcept("X"))};
    KTLTypeSorter sorter(KTLDefinitionsInspector::make(cyclic));
    sorter.collect(ktlStruct("A"));
    sorter.collect(ktlConcept("X"));
    // Both cycles give two names each. The count is checked and not the order, because no order
    // could satisfy a cycle.
    EXPECT_EQ(sorter.sorted().size(), 4u);

    auto diamond = KTLDefinitions::make();
    diamond->structures.push_back(ktlStructure("S0", {}));
    // Both fields of each structure refer to the one below, so a walk without memory would reach
    // S0 along 2^59 paths. S0 is added before the loop, which then adds S1 to S59, 60 in all.
    for (int i = 1; i < 60; ++i) {
        auto below = ktlStruct("S" + std::to_string(i - 1));
        diamond->structures.push_back(
            ktlStructure("S" + std::to_string(i), {ktlField("l", below), ktlField("r", below)}));
    }
    KTLTypeSorter deep(KTLDefinitionsInspector::make(diamond));
    deep.collect(ktlStruct("S59"));
    const auto order = deep.sorted();
    ASSERT_EQ(order.size(), 60u);
    EXPECT_EQ(order.front().name(), "S0");
    EXPECT_EQ(order.back().name(), "S59");
}

TEST(KTLNameSpaceSorter, Orders) {
    const NameSpace low(idOf(1), "Low");
    const NameSpace high(idOf(2), "High");
    // Builds the same three name spaces each time and changes just the type of H's field x: a
    // vector of L, which makes High depend on Low, or H itself, which stays inside High.
    auto make = [&](bool highRefersToLow) {
        auto defs = KTLDefinitions::make();
        defs->structures.push_back(ktlStructure("L", {ktlField("x", KTLTypeReference::typeInt32())}, low));
        // Both branches are converted to the base pointer, as the conditional operator needs one
        // common type.
        auto type = highRefersToLow ? std::shared_ptr<KTLType>(KTLTypeVector::make(ktlStruct("L", low)))
                                    : std::shared_ptr<KTLType>(ktlStruct("H", high));
        defs->structures.push_back(
            ktlStructure("H", {ktlField("x", type), ktlField("g", ktlStruct("G", NameSpace()))}, high));
        // This declaration puts the unnamed name space into the result. The G that H refers to has
        // no declaration at all.
        defs->enumerations.push_back(ktlEnumeration("E", {"x"}, NameSpace()));
        KTLNameSpaceSorter sorter;
        sorter.collect(KTLDefinitionsInspector::make(defs));
        return sorter;
    };
    std::vector<std::string> order;
    for (const auto& ns : make(false).sorted())
        order.push_back(ns.name());
    // With no reference between them, High and Low come out with the higher id first. The unnamed
    // name space is last in both results, although H refers to a type in it.
    EXPECT_EQ(order, (Strings{"High", "Low", ""}));
    order.clear();
    const auto referring = make(true);
    for (const auto& ns : referring.sorted())
        order.push_back(ns.name());
    // The reference from H to L turns the pair round, so Low now precedes High.
    EXPECT_EQ(order, (Strings{"Low", "High", ""}));
    testing::internal::CaptureStdout();
    referring.dump();
    // High lists Low but not the unnamed name space, so the reference to G is not recorded as a
    // dependency.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Namespace dependencies:\n <-- {}\nLow <-- {}\nHigh <-- {Low}\n");

    // A concept parent, a club member and a key reach other name spaces too;
    // one without declarations fails when sorted.
    auto defs = KTLDefinitions::make();
    // C declares something in High and the club does so in Low. Else is known just from the member
    // Q, so it is the one with no declarations. Collecting accepts this, and the failure comes
    // from sorted().
    defs->concepts.push_back(ktlConceptDeclaration("C", ktlConcept("P", low), high));
    defs->clubs.push_back(
        KTLClub::make(TypeName(low, "Club"), {ktlConcept("Q", NameSpace(idOf(3), "Else"))}, "", UUId()));
    KTLNameSpaceSorter failing;
    failing.collect(KTLDefinitionsInspector::make(defs));
    EXPECT_THROW(failing.sorted(), std::out_of_range);
}

TEST(KTLDefinitionsInspector, LookupsAndRepresentation) {
    const NameSpace a(idOf(1), "A");
    const NameSpace b(idOf(2), "B");
    // Has the same id as b but another name, to show that name spaces are told apart by id.
    const NameSpace b2(idOf(2), "Bee");
    auto defs = KTLDefinitions::make();
    auto first = ktlConceptDeclaration("Point", nullptr, a);
    defs->concepts = {first, ktlConceptDeclaration("Point", nullptr, a)};
    defs->structures = {ktlStructure("Point", {}, b), ktlStructure("Line", {}, b2)};
    defs->enumerations = {ktlEnumeration("Color", {"Red"}, a)};
    defs->clubs = {KTLClub::make(TypeName(b, "Team"), {}, "", UUId())};
    auto attachment =
        KTLAttachment::make(TypeName(a, "at"), ktlConcept("Point", a), KTLTypeReference::typeString(), "", UUId());
    defs->attachments = {attachment};
    auto pool = KTLFunctionPool::make(idOf(7), "P", {}, "");
    defs->functionPools = {pool};
    auto inspector = KTLDefinitionsInspector::make(defs);

    // Two concepts share the name A::Point. The lookup returns the one stored first, and the set
    // of type names holds one entry.
    EXPECT_EQ(inspector->queryConcept(TypeName(a, "Point")), first);
    EXPECT_EQ(inspector->conceptTypeNames().size(), 1u);
    EXPECT_EQ(inspector->structureTypeNames().size(), 2u);
    // Lookups are separate for each kind: A::Point is a concept, so asking for a structure of that
    // name gives null.
    EXPECT_EQ(inspector->queryStructure(TypeName(a, "Point")), nullptr);
    EXPECT_EQ(inspector->queryAttachment("A::Point.at"), attachment);
    EXPECT_EQ(inspector->attachmentIdentifiers(), (std::set<std::string>{"A::Point.at"}));
    EXPECT_EQ(inspector->checkFunctionPool(idOf(7)), pool);
    // B and Bee count as one name space because their ids match, and the name met first, B, is
    // kept.
    ASSERT_EQ(inspector->nameSpaces().size(), 2u);
    EXPECT_EQ(inspector->nameSpaces().rbegin()->name(), "B");

    // The short form depends on how often the bare name is declared, in whichever kind. Point
    // occurs in A and in B, so it is qualified. Line occurs once, so even C::Line, which is not
    // declared, becomes Line. Nobody occurs nowhere and keeps its qualifier if it has one.
    const std::vector<std::pair<TypeName, std::string>> texts{
        {TypeName(a, "Point"), "A::Point"}, {TypeName(b, "Point"), "B::Point"},
        {TypeName(b, "Line"), "Line"},      {TypeName(NameSpace(idOf(5), "C"), "Line"), "Line"},
        {TypeName(a, "Color"), "Color"},    {TypeName(a, "Nobody"), "A::Nobody"},
        {TypeName("Nobody"), "Nobody"},
    };
    for (const auto& [typeName, text] : texts)
        EXPECT_EQ(inspector->representation(typeName), text);

    // The check methods throw where the query methods return null. Type names share code 90,
    // attachments use 91 and both kinds of pool use 92, so the method name at the end of the
    // message tells equal codes apart.
    const std::string c = "Korvid.KTLDefinitionsInspector";
    expectError(caught([&] { inspector->checkConcept(TypeName(b, "X")); }), c, "TypeErrors", 90,
                "Unknown type name id B::X [checkConcept].");
    expectError(caught([&] { inspector->checkClub(TypeName(a, "X")); }), c, "TypeErrors", 90,
                "Unknown type name id A::X [checkClub].");
    expectError(caught([&] { inspector->checkEnumeration(TypeName("X")); }), c, "TypeErrors", 90,
                "Unknown type name id X [checkEnumeration].");
    expectError(caught([&] { inspector->checkStructure(TypeName(a, "X")); }), c, "TypeErrors", 90,
                "Unknown type name id A::X [checkStructure].");
    expectError(caught([&] { inspector->checkAttachment("A::X.at"); }), c, "TypeErrors", 91,
                "Unknown attachment identifier A::X.at [checkAttachment].");
    expectError(caught([&] { inspector->checkFunctionPool(idOf(8)); }), c, "TypeErrors", 92,
                "Unknown function pooluuid " + idOf(8).bracedRepresentation() + " [checkFunctionPool].");
    expectError(caught([&] { inspector->checkAttachmentFunctionPool(idOf(8)); }), c, "TypeErrors", 92,
                "Unknown attachment function pooluuid " + idOf(8).bracedRepresentation() +
                    " [checkAttachmentFunctionPool].");

    auto empty = KTLDefinitionsInspector::make(KTLDefinitions::make());
    EXPECT_TRUE(empty->nameSpaces().empty());
    EXPECT_EQ(empty->representation(TypeName(a, "P")), "A::P");
    EXPECT_EQ(empty->queryAttachmentFunctionPool(idOf(1)), nullptr);
}

TEST(KTLSourceMap, StartsEmptyAndOnlyGrows) {
    auto map = KTLSourceMap::make();
    EXPECT_TRUE(map->nameSpaces().empty() && map->declarations().empty() && map->fields().empty() &&
                map->cases().empty() && map->references().empty() && map->types().empty());
    auto span = KTLSourceSpan::make(1, 10, 13);
    map->append(KTLSourceNameSpace::make(kApp, span, nullptr));
    map->append(KTLSourceReference::make(span, std::nullopt));
    // Takes a copy of the list, so the append that follows must show in the map but not here.
    auto copy = map->nameSpaces();
    map->append(KTLSourceNameSpace::make(kLib, span, nullptr));
    EXPECT_EQ(copy.size(), 1u);
    EXPECT_EQ(map->nameSpaces().size(), 2u);
    EXPECT_EQ(map->nameSpaces()[0]->nameSpan()->start(), 10u);
    // A missing id span and a missing referent are legal and are handed back as absent.
    EXPECT_EQ(map->nameSpaces()[0]->uuidSpan(), nullptr);
    EXPECT_FALSE(map->references()[0]->referent().has_value());
}

} // namespace KORVID_UNITY_ID
