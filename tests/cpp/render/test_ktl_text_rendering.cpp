/*
 * Checks the KTL text written for whole sets of definitions: the order of declarations, their
 * grouping into name space blocks, the shortening of names and the choice of attachments. The
 * tests fill a KTLDefinitions by hand, take the shared shop model or, at the end, convert a
 * registry, and pass the result to renderText. Its optional arguments are the documentation flag,
 * the runtime id flag and the chosen attachments; by default documentation is written and runtime
 * ids are not. Small outputs are compared as a whole, larger ones by searching for pieces. Some
 * tests render HTML as well, so that the same definitions are walked for both outputs.
 */
#include "Korvid_Definitions.h"
#include "Korvid_DefinitionsToKTLDefinitionsConverter.h"
#include "Korvid_KTLDefinitionsInspector.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueString.h"

#include "Korvid_TestRender.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// Ends with an empty line, which is part of the block's head and comes before the first
// declaration.
const std::string kShopHead = "namespace Shop {11111111-2222-3333-4444-555555555555} {\n\n";

// Takes the list by value and moves it into fresh definitions, so a caller can pass a braced list
// directly.
std::shared_ptr<KTLDefinitions> withStructures(std::vector<std::shared_ptr<KTLStructure>> structures) {
    auto defs = KTLDefinitions::make();
    defs->structures = std::move(structures);
    return defs;
}

} // namespace

// Not even a line break or an empty block may be written, in either format.
TEST(KTLDefinitionsRendererText, EmptyDefinitionsGiveTheEmptyText) {
    EXPECT_EQ(renderText(KTLDefinitions::make()), "");
    EXPECT_EQ(renderHtml(KTLDefinitions::make()), "");
}

// Shows the steps in order: the types an attachment needs, the attachment itself, the function
// pools, and last whatever has not been written yet. Customer is already out with the attachment's
// types, so the final block holds only the club and its membership. Status comes before Order
// because Order has a field of that type.
TEST(KTLDefinitionsRendererText, ShopExample) {
    // The name space opens three times, once for each step that writes into it. Only the blocks of
    // types close with a comment naming the name space; the one around the attachment closes with
    // a bare brace and an additional empty line.
    const std::string expected = "// Types for Shop::Customer.orders\n" + kShopHead +
                                 "enum Status {\n"
                                 "  open,\n"
                                 "  \"\"\"Paid in full.\"\"\"\n"
                                 "  closed\n"
                                 "};\n"
                                 "\n"
                                 "struct Order {\n"
                                 "  Status status = .open;\n"
                                 "  string note;\n"
                                 "};\n"
                                 "\n"
                                 "\"\"\"A buyer.\"\"\"\n"
                                 "concept Customer;\n"
                                 "\n"
                                 "}; // ns Shop\n"
                                 "\n"
                                 "// Definition \n" +
                                 kShopHead +
                                 "attachment<Customer, Order> orders;\n"
                                 "\n"
                                 "};\n"
                                 "\n"
                                 "\n"
                                 "function_pool Tools {aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee} {\n"
                                 "\n"
                                 "int64 count(Order order);\n"
                                 "\n"
                                 "};\n"
                                 "\n" +
                                 kShopHead +
                                 "club Party;\n"
                                 "membership Party Customer;\n"
                                 "\n"
                                 "}; // ns Shop\n"
                                 "\n";
    EXPECT_EQ(renderText(shopModel()), expected);
}

TEST(KTLDefinitionsRendererText, DependencyOrder) {
    // Customer, then Address, then Profile (which holds an Address); then the
    // attachment, and nothing left for the last step.
    auto defs = KTLDefinitions::make();
    // Helpers called without a name space place their declarations in App, as the expected text
    // shows.
    defs->concepts = {ktlConceptDeclaration("Customer", nullptr)};
    defs->structures = {ktlStructure("Address", {}),
                        ktlStructure("Profile", {ktlField("address", ktlStruct("Address"))})};
    defs->attachments = {
        KTLAttachment::make(TypeName(kApp, "profile"), ktlConcept("Customer"), ktlStruct("Profile"), "", UUId())};
    const std::string head = "namespace App {6f1c2d3e-4a5b-4c6d-8e7f-901a2b3c4d5e} {\n\n";
    // The whole text is compared, so a declaration repeated by the last step would show up as a
    // further block. A structure without fields stays on one line.
    EXPECT_EQ(renderText(defs), "// Types for App::Customer.profile\n" + head +
                                    "concept Customer;\n\n"
                                    "struct Address {};\n\n"
                                    "struct Profile {\n  Address address;\n};\n\n"
                                    "}; // ns App\n\n"
                                    "// Definition \n" +
                                    head + "attachment<Customer, Profile> profile;\n\n};\n\n\n");

    // Without attachments and pools, the last step writes everything, one
    // block per name space; independent ones in descending order.
    auto independent = withStructures({ktlStructure("P", {}), ktlStructure("R", {}), ktlStructure("Q", {}, kLib)});
    // P was added before R, yet R is written first; the order of insertion does not decide. Q gets
    // a block of its own after App.
    EXPECT_EQ(renderText(independent),
              head + "struct R {};\n\nstruct P {};\n\n}; // ns App\n\n"
                     "namespace Lib {11111111-2222-4333-8444-555555555555} {\n\nstruct Q {};\n\n}; // ns Lib\n\n");
}

// Documentation is off and runtime ids are on, the reverse of the helper's defaults.
TEST(KTLDefinitionsRendererText, RuntimeIdsAndDocumentationFlags) {
    const std::string rendered = renderText(shopModel(), false, true);
    // Documented cases keep their doc block; everything else follows the flag.
    EXPECT_NE(rendered.find("  \"\"\"Paid in full.\"\"\"\n"), std::string::npos);
    // The concept's documentation must vanish although that of the enumeration case, checked
    // above, stays.
    EXPECT_EQ(rendered.find("A buyer."), std::string::npos);
    // The id is a comment that runs to the end of the line, so it has to follow the opening brace
    // and the first case must start on the next line.
    EXPECT_NE(rendered.find("enum Status { // Runtime ID {00000000-0000-0000-0000-000000000003}\n  open,\n"),
              std::string::npos);
    EXPECT_NE(rendered.find("concept Customer; // Runtime ID {00000000-0000-0000-0000-000000000001}\n"),
              std::string::npos);
    // Only the club has an id; the membership line follows without one.
    EXPECT_NE(rendered.find("club Party; // Runtime ID {00000000-0000-0000-0000-000000000002}\nmembership"),
              std::string::npos);
    EXPECT_NE(rendered.find("orders; // Runtime ID {00000000-0000-0000-0000-000000000005}\n\n};\n"), std::string::npos);
    // The end of a block has its own comment, to which no runtime id may be added.
    EXPECT_EQ(rendered.find("ns Shop // Runtime"), std::string::npos);
}

TEST(KTLDefinitionsRendererText, Declarations) {
    // A default-constructed name space. Definitions in it still get a block with a head and an
    // end, as checked further down.
    const NameSpace global;
    // Makes an empty structure in App that differs only in name and documentation. The cases that
    // use it do not show the id.
    auto doc = [](const std::string& name, const std::string& documentation) {
        return KTLStructure::make(TypeName(kApp, name), {}, documentation, idOf(9));
    };
    struct Case {
        std::string what;
        std::shared_ptr<KTLDefinitions> definitions;
        bool showRuntimeId;
        std::string body;
    };
    auto concepts = KTLDefinitions::make();
    // Added in the reverse of the order expected: Base comes last in the list, but its name space
    // has to be written before the one that refers to it.
    concepts->concepts = {ktlConceptDeclaration("Shape", nullptr),
                          ktlConceptDeclaration("Circle", ktlConcept("Shape"))};
    concepts->concepts.push_back(ktlConceptDeclaration("Imported", ktlConcept("Base", kLib), kApp));
    concepts->concepts.push_back(ktlConceptDeclaration("Base", nullptr, kLib));
    auto club = KTLDefinitions::make();
    club->clubs = {KTLClub::make(TypeName(kApp, "Lonely"), {}, "", idOf(1))};
    auto enums = KTLDefinitions::make();
    enums->enumerations = {KTLEnumeration::make(TypeName(kApp, "Void"), {}, "", idOf(7))};
    auto multiline = withStructures({doc("S", "line one\nline two")});
    auto globals = withStructures({ktlStructure("G", {}, global)});
    // Each body is the complete content of the App block, including the empty line after the
    // declaration.
    const std::vector<Case> cases{
        {"empty structure", withStructures({ktlStructure("E", {})}), false, "struct E {};\n\n"},
        // The comment runs to the end of the line, so "};" goes on the next one.
        {"empty structure with runtime id", withStructures({ktlStructure("E", {})}), true,
         "struct E { // Runtime ID {00000000-0000-0000-0000-000000000000}\n};\n\n"},
        {"empty enumeration", enums, false, "enum Void {};\n\n"},
        {"empty enumeration with runtime id", enums, true,
         "enum Void { // Runtime ID {00000000-0000-0000-0000-000000000007}\n};\n\n"},
        {"club without members", club, false, "club Lonely;\n\n"},
        {"multi-line documentation", multiline, false, "\"\"\"line one\nline two\"\"\"\nstruct S {};\n\n"},
        {"empty documentation", withStructures({doc("S", "")}), false, "struct S {};\n\n"},
    };
    for (const auto& c : cases) {
        const std::string rendered = renderText(c.definitions, true, c.showRuntimeId);
        // The search string runs from the end of the block's head to its closing line, so nothing
        // else may stand in the block beside the body.
        EXPECT_NE(rendered.find("{\n\n" + c.body + "}; // ns App\n"), std::string::npos) << c.what << "\n" << rendered;
    }
    EXPECT_EQ(renderText(globals),
              "namespace  {00000000-0000-0000-0000-000000000000} {\n\nstruct G {};\n\n}; // ns \n\n");

    // Parents in the block's name space are bare, others qualified; Lib comes
    // first, since App depends on it.
    const std::string rendered = renderText(concepts);
    EXPECT_NE(rendered.find("concept Circle is a Shape;\n"), std::string::npos) << rendered;
    EXPECT_NE(rendered.find("concept Imported is a Lib::Base;\n"), std::string::npos) << rendered;
    // Compares the first position of each name space in the text, which is where its block opens.
    EXPECT_LT(rendered.find("namespace Lib"), rendered.find("namespace App"));
}

TEST(KTLDefinitionsRendererText, FieldsAndLiterals) {
    auto i64 = KTLTypeReference::typeInt64();
    auto str = KTLTypeReference::typeString();
    // Covers a field with no default given, one made with a null literal, and defaults of several
    // domains. Both forms of a missing default must give a plain declaration without an equals
    // sign.
    auto defs = withStructures(
        {ktlStructure("F", {ktlField("plain", i64),
                            ktlField("quoted", str, lit(KTLLiteralDomain::String, "say \"hi\" \\ back\n"), "the quote"),
                            ktlField("nested", KTLTypeVector::make(KTLTypeVector::make(i64)),
                                     listLit({listLit({intLit("1"), intLit("2")}), listLit({})})),
                            ktlField("id", KTLTypeReference::typeUUId(),
                                     lit(KTLLiteralDomain::UUId, "6f1c2d3e-4a5b-4c6d-8e7f-901a2b3c4d5e")),
                            ktlField("other", ktlStruct("F", kLib)),
                            // Made without any literal at all: written without a default.
                            KTLStructureField::make("nothing", i64, nullptr, "")})});
    // A second F, so that the field named other refers to a declared type. Inside the App block it
    // must be written as Lib::F, or it would read as the structure being defined.
    defs->structures.push_back(ktlStructure("F", {}, kLib));
    const std::string rendered = renderText(defs);
    // In the string, the quotes, the backslash and the line break are each written as an escape,
    // which keeps the field on one line. An empty inner list gives an empty pair of braces, and a
    // uuid is put in braces too.
    EXPECT_NE(rendered.find("struct F {\n"
                            "  int64 plain;\n"
                            "  \"\"\"the quote\"\"\"\n"
                            "  string quoted = \"say \\\"hi\\\" \\\\ back\\n\";\n"
                            "  vector<vector<int64>> nested = {{1, 2}, {}};\n"
                            "  uuid id = {6f1c2d3e-4a5b-4c6d-8e7f-901a2b3c4d5e};\n"
                            "  Lib::F other;\n"
                            "  int64 nothing;\n"
                            "};\n"),
              std::string::npos)
        << rendered;
}

TEST(KTLDefinitionsRendererText, ChosenAttachments) {
    auto defs = shopModel();
    // Uses the same key as the shop's attachment and a built-in type as its document, so it needs
    // no type that orders has not already brought in.
    auto extra = KTLAttachment::make(TypeName(kShop, "wishes"), ktlConcept("Customer", kShop),
                                     KTLTypeReference::typeString(), "", UUId());
    defs->attachments.push_back(extra);
    // A copy of the shared pointer to the shop's own attachment, which stays first because the new
    // one was appended.
    const auto orders = defs->attachments[0];

    // One attachment: only what it reaches, no pool, no club.
    const std::string one = renderText(defs, true, false, {orders});
    EXPECT_EQ(one.find("function_pool"), std::string::npos);
    EXPECT_EQ(one.find("club"), std::string::npos);
    EXPECT_EQ(one.find("wishes"), std::string::npos);

    // Repeated: its comment and attachment twice, its types once.
    const std::string twice = renderText(defs, true, false, {orders, orders});
    const std::string comment = "// Types for Shop::Customer.orders\n";
    EXPECT_NE(twice.find(comment + "// Definition \n"), std::string::npos);
    // The first and the last position differ only if the comment occurs more than once.
    EXPECT_NE(twice.find(comment), twice.rfind(comment));

    // All: sorted by identifier; the second finds its types written already.
    const std::string all = renderText(defs);
    // The semicolon keeps the search on the declarations, as the comments naming the attachments
    // have none.
    EXPECT_LT(all.find("orders;"), all.find("wishes;"));
    EXPECT_NE(all.find("// Types for Shop::Customer.wishes\n// Definition \n"), std::string::npos);
    EXPECT_NE(all.find("attachment<Customer, string> wishes;\n"), std::string::npos);
}

TEST(KTLDefinitionsRendererText, AttachmentFunctionPools) {
    auto defs = KTLDefinitions::make();
    // Two structures of the same name make the bare P ambiguous for the parameters.
    defs->structures = {ktlStructure("P", {}), ktlStructure("P", {}, kLib)};
    auto p = ktlStruct("P");
    // Uses P as a parameter, inside a map and as the return type, so each of these places has to
    // carry the qualified name.
    auto prototype = KTLFunctionPrototype::make("area", {{"p", p}, {"m", KTLTypeMap::make(p, p)}}, p);
    defs->attachmentFunctionPools = {KTLAttachmentFunctionPool::make(
        idOf(1), "Pool",
        {KTLAttachmentFunction::make(true, KTLFunctionPrototype::make("reset", {}, KTLTypeReference::typeVoid()),
                                     "clears"),
         KTLAttachmentFunction::make(false, prototype, "")},
        "the pool")};
    const std::string rendered = renderText(defs);
    // Return types are qualified; parameters as short as the definitions
    // allow (P is ambiguous here).
    EXPECT_NE(rendered.find("\"\"\"the pool\"\"\"\n"
                            "attachment_function_pool Pool {00000000-0000-0000-0000-000000000001} {\n\n"
                            "\"\"\"clears\"\"\"\n"
                            "mutable void reset();\n\n"
                            "App::P area(App::P p, map<App::P, App::P> m);\n\n"
                            "};\n\n"),
              std::string::npos)
        << rendered;
}

// The walk over dependencies has to end although it comes back to types it has already entered. No
// order can put each type before its users here, so the test asks only that the declarations are
// complete and not repeated.
TEST(KTLDefinitionsRendererText, RecursiveDefinitionsEnd) {
    // Decoded definitions are not checked for recursion: a structure holding
    // optional<itself>, mutual structures and a concept cycle.
    auto defs = withStructures({ktlStructure("S", {ktlField("next", KTLTypeOptional::make(ktlStruct("S")))}),
                                ktlStructure("A", {ktlField("b", ktlStruct("B"))}),
                                ktlStructure("B", {ktlField("a", ktlStruct("A"))})});
    // Each concept has the other as its parent, so following parents upwards never reaches a root.
    defs->concepts = {ktlConceptDeclaration("X", ktlConcept("Y")), ktlConceptDeclaration("Y", ktlConcept("X"))};
    // And two name spaces that refer to each other.
    defs->structures.push_back(ktlStructure("L", {ktlField("m", KTLTypeVector::make(ktlStruct("M", kLib)))}));
    // The field types cross between App and Lib in both directions, so neither name space can come
    // wholly before the other by its dependencies.
    defs->structures.push_back(ktlStructure("M", {ktlField("l", KTLTypeSet::make(ktlStruct("L")))}, kLib));
    // Starts the walk inside two of the cycles: the concepts through the key, and the structure
    // holding itself through the document type.
    defs->attachments = {KTLAttachment::make(TypeName(kApp, "s"), ktlConcept("X"), ktlStruct("S"), "", UUId())};
    EXPECT_NE(renderHtml(defs).find("id='App::S'"), std::string::npos);
    const std::string text = renderText(defs);
    // Each declaration written, once.
    for (const std::string head : {"struct S {", "struct A {", "struct B {", "struct L {", "struct M {",
                                   "concept X is a Y;", "concept Y is a X;"}) {
        // The heads include the opening brace or the whole concept line, so that a mere use of a
        // type as a field does not count as its declaration.
        EXPECT_NE(text.find(head), std::string::npos) << head;
        EXPECT_EQ(text.find(head), text.rfind(head)) << head;
    }
}

TEST(KTLDefinitionsRendererText, DiamondChainsAreWalkedOnce) {
    // Each level uses the one below twice: walked naively, 2^40 visits.
    auto defs = KTLDefinitions::make();
    // The bottom of the chain, the only level without a reference to another structure.
    defs->structures.push_back(ktlStructure("S0", {ktlField("x", KTLTypeReference::typeInt64())}));
    // Level i has two fields of the type at level i - 1, so the number of paths doubles at each
    // step: 2 from S1 down to S0, 4 from S2, and 2^40 from S40. Remembering the types already
    // visited leaves 41 structures to handle.
    for (int i = 1; i <= 40; ++i) {
        auto below = ktlStruct("S" + std::to_string(i - 1));
        defs->structures.push_back(
            ktlStructure("S" + std::to_string(i), {ktlField("left", below), ktlField("right", below)}));
    }
    // The attachment reaches the whole chain from its top. Its key is the built-in any_concept, so
    // no concept has to be declared.
    defs->attachments = {
        KTLAttachment::make(TypeName(kApp, "top"), KTLTypeReference::typeAnyConcept(), ktlStruct("S40"), "", UUId())};
    const std::string text = renderText(defs);
    // The space and brace after the number keep S4 from being taken for S40. The bottom of the
    // chain must be written before the top.
    EXPECT_LT(text.find("struct S0 {"), text.find("struct S40 {"));
    EXPECT_NE(renderHtml(defs).find("id='App::S40'"), std::string::npos);
}

TEST(KTLDefinitionsRendererText, UndeclaredTypesFailWithTheInspectorsError) {
    auto defs = KTLDefinitions::make();
    // Ghost is used as the key but never declared. The document type is built in, so the key is
    // the only cause for an error.
    defs->attachments = {
        KTLAttachment::make(TypeName(kApp, "a"), ktlConcept("Ghost"), KTLTypeReference::typeString(), "", UUId())};
    // The error has to reach the caller unchanged: domain, code and message are those of the
    // inspector's check, with no wrapping by the renderer.
    const Error e = caught([&] { renderText(defs); });
    EXPECT_EQ(e.domain(), "TypeErrors");
    EXPECT_EQ(e.code(), 90);
    EXPECT_EQ(e.message(), "Unknown type name id App::Ghost [checkConcept].");
}

// Runs the longer way, from runtime types through the converter to the text, to check that names,
// defaults and documentation survive the conversion.
TEST(KTLDefinitionsRendererText, FromARegistry) {
    auto registry = Definitions::make();
    auto item = registry->createConcept(kApp, "Item", "");
    auto descriptor = TypeStructureDescriptor::make("Note", "a note");
    descriptor->addField("text", str(), ValueString::make("it's"), "");
    descriptor->addField("count", i64(), ValueInt64::make(3), "");
    // Note has to be registered first, because the type returned here is used for the field of
    // Thread and for the attachment.
    auto note = registry->createStructure(kApp, descriptor);
    // The variable is used again for a new descriptor; the one for Note has already been handed to
    // the registry.
    descriptor = TypeStructureDescriptor::make("Thread", "");
    // No default value is passed, and the field must come out without one.
    descriptor->addField("first", TypeOptional::make(note), "");
    registry->createStructure(kApp, descriptor);
    registry->createAttachment(kApp, "notes", item, note, "");
    const std::string rendered = renderText(DefinitionsToKTLDefinitionsConverter::convert(registry));
    // The apostrophe in the default stays as it is, since only the double quote delimits a string.
    EXPECT_NE(rendered.find("\"\"\"a note\"\"\"\nstruct Note {\n  string text = \"it's\";\n  int64 count = 3;\n};\n"),
              std::string::npos)
        << rendered;
    EXPECT_NE(rendered.find("attachment<Item, Note> notes;"), std::string::npos);
    // The attachment does not reach Thread, so it is written by the last step, after Note on which
    // it depends.
    EXPECT_NE(rendered.find("struct Thread {\n  optional<Note> first;\n};\n"), std::string::npos);
}

} // namespace KORVID_UNITY_ID
