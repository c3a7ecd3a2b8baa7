/*
 * Thin inline helpers wrap the make factories of the KTL model and fill in what a test seldom
 * cares about: the kApp namespace, empty documentation, a default UUId. They build on each other:
 * references go through ktlRef, literals through lit, and their results are the arguments of the
 * field and declaration helpers. richKTLModel joins them with direct calls of the factories, where
 * it needs documentation and ids of its own. The helpers keep no state.
 */
#pragma once

// Builders of KTL model objects shared by the KTL tests.

#include "Korvid_KTLAttachment.h"
#include "Korvid_KTLAttachmentFunctionPool.h"
#include "Korvid_KTLClub.h"
#include "Korvid_KTLConcept.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_KTLEnumeration.h"
#include "Korvid_KTLFunctionPool.h"
#include "Korvid_KTLLiteralList.h"
#include "Korvid_KTLLiteralValue.h"
#include "Korvid_KTLStructure.h"
#include "Korvid_KTLTypeKey.h"
#include "Korvid_KTLTypeMap.h"
#include "Korvid_KTLTypeMat.h"
#include "Korvid_KTLTypeOptional.h"
#include "Korvid_KTLTypeReference.h"
#include "Korvid_KTLTypeSet.h"
#include "Korvid_KTLTypeTuple.h"
#include "Korvid_KTLTypeVariant.h"
#include "Korvid_KTLTypeVec.h"
#include "Korvid_KTLTypeVector.h"
#include "Korvid_KTLTypeXArray.h"

#include "Korvid_TestTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace KorvidTest {

// No definitions object is passed in, so a reference can be built before the declaration it names,
// or without one. The domain must fit the kind of that declaration; nothing here compares the two.
inline std::shared_ptr<Korvid::KTLTypeReference> ktlRef(const Korvid::NameSpace& nameSpace, const std::string& name,
                                                        Korvid::KTLTypeReferenceDomain domain) {
    return Korvid::KTLTypeReference::make(Korvid::TypeName(nameSpace, name), domain);
}
inline std::shared_ptr<Korvid::KTLTypeReference> ktlStruct(const std::string& name,
                                                           const Korvid::NameSpace& nameSpace = kApp) {
    return ktlRef(nameSpace, name, Korvid::KTLTypeReferenceDomain::Structure);
}
// Makes a reference to a concept, not the concept itself; ktlConceptDeclaration makes that.
// ktlConcept("User") names User in kApp, so a concept of another namespace needs the second
// argument.
inline std::shared_ptr<Korvid::KTLTypeReference> ktlConcept(const std::string& name,
                                                            const Korvid::NameSpace& nameSpace = kApp) {
    return ktlRef(nameSpace, name, Korvid::KTLTypeReferenceDomain::Concept);
}
inline std::shared_ptr<Korvid::KTLTypeReference> ktlEnum(const std::string& name,
                                                         const Korvid::NameSpace& nameSpace = kApp) {
    return ktlRef(nameSpace, name, Korvid::KTLTypeReferenceDomain::Enumeration);
}

// The text is handed on as it is, with no check here that it suits the domain. Quotes are not
// added either: a string literal is given by its bare characters.
inline std::shared_ptr<Korvid::KTLLiteralValue> lit(Korvid::KTLLiteralDomain domain, std::string text) {
    return Korvid::KTLLiteralValue::make(domain, std::move(text));
}
// The domain None marks the absence of a value; the empty text only fills the parameter.
inline std::shared_ptr<Korvid::KTLLiteralValue> noLiteral() { return lit(Korvid::KTLLiteralDomain::None, ""); }
inline std::shared_ptr<Korvid::KTLLiteralValue> intLit(const std::string& text) {
    return lit(Korvid::KTLLiteralDomain::Integer, text);
}
// Lists nest, because a list is accepted as a member of another: listLit({listLit({intLit("1")}),
// listLit({})}) is a list of two lists, the first with one integer and the second empty.
inline std::shared_ptr<Korvid::KTLLiteralList> listLit(Korvid::KTLLiteralList::Members members) {
    return Korvid::KTLLiteralList::make(std::move(members));
}

inline std::shared_ptr<Korvid::KTLStructureField> ktlField(const std::string& name,
                                                           std::shared_ptr<Korvid::KTLType> type,
                                                           std::shared_ptr<Korvid::KTLLiteral> literal = nullptr,
                                                           std::string documentation = "") {
    // Leaving the literal out and passing nullptr give the same field, one that holds a None
    // literal. No field built here reaches the factory with a null literal.
    if (!literal)
        literal = noLiteral();
    return Korvid::KTLStructureField::make(name, std::move(type), std::move(literal), std::move(documentation));
}

// Takes the fields in the order given and sets neither documentation nor a runtime id of its own.
// A test that depends on either calls KTLStructure::make itself, as richKTLModel does.
inline std::shared_ptr<Korvid::KTLStructure>
ktlStructure(const std::string& name, std::vector<std::shared_ptr<Korvid::KTLStructureField>> fields,
             const Korvid::NameSpace& nameSpace = kApp) {
    return Korvid::KTLStructure::make(Korvid::TypeName(nameSpace, name), std::move(fields), "", Korvid::UUId());
}

// The parent is a reference and has no default, so a concept without a parent is asked for with an
// explicit nullptr.
inline std::shared_ptr<Korvid::KTLConcept> ktlConceptDeclaration(const std::string& name,
                                                                 std::shared_ptr<Korvid::KTLTypeReference> parent,
                                                                 const Korvid::NameSpace& nameSpace = kApp) {
    return Korvid::KTLConcept::make(Korvid::TypeName(nameSpace, name), std::move(parent), "", Korvid::UUId());
}

inline std::shared_ptr<Korvid::KTLEnumeration> ktlEnumeration(const std::string& name,
                                                              const std::vector<std::string>& cases,
                                                              const Korvid::NameSpace& nameSpace = kApp) {
    std::vector<std::shared_ptr<Korvid::KTLEnumerationCase>> members;
    // The cases keep the order of the names, and a repeated name is not dropped: {"A", "A"} gives
    // two cases.
    for (const auto& c : cases)
        members.push_back(Korvid::KTLEnumerationCase::make(c, ""));
    return Korvid::KTLEnumeration::make(Korvid::TypeName(nameSpace, name), std::move(members), "", Korvid::UUId());
}

// A type expression and a literal of no kind the codecs and renderers know.
class StrangeKTLType final : public Korvid::KTLType {
public:
    // The three forms give one fixed text, whatever namespace or inspector is passed, so a test
    // can predict it wherever the type is quoted.
    std::string representation() const override { return "strange"; }
    std::string representationIn(const Korvid::NameSpace&) const override { return "strange"; }
    std::string shortestRepresentation(const std::shared_ptr<Korvid::KTLDefinitionsInspector>&) const override {
        return "strange";
    }
};

class StrangeKTLLiteral final : public Korvid::KTLLiteral {
public:
    std::string representation() const override { return "?!"; }
};

// A model with a declaration of every kind and a type expression of every
// kind, documentation and runtime ids set, literals nested.
inline std::shared_ptr<Korvid::KTLDefinitions> richKTLModel() {
    using namespace Korvid;
    auto defs = KTLDefinitions::make();
    // Thing has documentation and no parent, User a parent and no documentation, so both states of
    // each are present.
    defs->concepts.push_back(KTLConcept::make(TypeName(kApp, "Thing"), nullptr, "a thing", idOf(1)));
    defs->concepts.push_back(KTLConcept::make(TypeName(kApp, "User"), ktlConcept("Thing"), "", idOf(2)));
    // The club is declared in kLib while its members, through the default of ktlConcept, are in
    // kApp: these references cross namespaces.
    defs->clubs.push_back(
        KTLClub::make(TypeName(kLib, "Everyone"), {ktlConcept("User"), ktlConcept("Thing")}, "all", idOf(3)));
    defs->enumerations.push_back(KTLEnumeration::make(
        TypeName(kApp, "Color"), {KTLEnumerationCase::make("Red", "warm"), KTLEnumerationCase::make("Blue", "")},
        "colors", idOf(4)));
    // These two references are reused in several fields below, and f32 in the prototype too.
    auto i32 = KTLTypeReference::typeInt32();
    auto f32 = KTLTypeReference::typeFloat();
    // Literals vary on purpose in shape. The one of m has two inner lists, of one member and of
    // none, so it does not fill the 2 by 3 matrix. The string in t is the three characters a"b,
    // with a quote that a writer of text has to deal with. Fields v, k, mp, va and a pass no
    // literal and so get the None one. Only x has documentation.
    defs->structures.push_back(KTLStructure::make(
        TypeName(kApp, "Point"),
        {ktlField("x", f32, lit(KTLLiteralDomain::Float, "1.5"), "abscissa"),
         ktlField("m", KTLTypeMat::make(f32, 2, 3), listLit({listLit({intLit("1")}), listLit({})})),
         ktlField("v", KTLTypeVec::make(KTLTypeReference::typeDouble(), 2)),
         ktlField("k", KTLTypeKey::make(ktlConcept("User"))),
         ktlField("t", KTLTypeTuple::make({i32, KTLTypeReference::typeString()}),
                  listLit({intLit("-3"), lit(KTLLiteralDomain::String, "a\"b")})),
         ktlField("o", KTLTypeOptional::make(ktlEnum("Color")), lit(KTLLiteralDomain::EnumerationCase, "Blue")),
         ktlField("s", KTLTypeSet::make(KTLTypeReference::typeUUId()),
                  listLit({lit(KTLLiteralDomain::UUId, "6f1c2d3e-4a5b-4c6d-8e7f-901a2b3c4d5e")})),
         ktlField("mp", KTLTypeMap::make(KTLTypeReference::typeString(), KTLTypeVector::make(i32))),
         ktlField("va", KTLTypeVariant::make({KTLTypeReference::typeString(), i32})),
         ktlField("xa", KTLTypeXArray::make(KTLTypeReference::typeBool()),
                  listLit({lit(KTLLiteralDomain::Boolean, "true")})),
         ktlField("a", KTLTypeReference::typeAny()),
         ktlField("d", KTLTypeReference::typeDouble(), lit(KTLLiteralDomain::Double, "0.25"))},
        "a point", idOf(5)));
    defs->attachments.push_back(
        KTLAttachment::make(TypeName(kApp, "profile"), ktlConcept("User"), ktlStruct("Point"), "profiles", idOf(6)));
    // The second attachment is keyed by the any-concept type instead of a declared concept, and
    // maps to a plain string instead of a structure.
    defs->attachments.push_back(KTLAttachment::make(TypeName(kLib, "all"), KTLTypeReference::typeAnyConcept(),
                                                    KTLTypeReference::typeString(), "", idOf(7)));
    // One prototype object serves both the function of Geometry and the second function of
    // Profiles, so a change to it shows in both pools.
    auto prototype = KTLFunctionPrototype::make("area", {{"p", ktlStruct("Point")}, {"scale", f32}}, f32);
    defs->functionPools.push_back(
        KTLFunctionPool::make(idOf(8), "Geometry", {KTLFunction::make(prototype, "the area")}, "pool"));
    // Covers the empty parameter list together with a void return type.
    auto noArguments = KTLFunctionPrototype::make("reset", {}, KTLTypeReference::typeVoid());
    // The leading flag is given once as true and once as false, so code that branches on it meets
    // both values.
    defs->attachmentFunctionPools.push_back(KTLAttachmentFunctionPool::make(
        idOf(9), "Profiles",
        {KTLAttachmentFunction::make(true, noArguments, "clears"), KTLAttachmentFunction::make(false, prototype, "")},
        "attachment pool"));
    // The numbers 1 to 9 are each used for one declaration or pool; a declaration added here
    // should take the next one, idOf(10), to keep the ids apart.
    return defs;
}

} // namespace KorvidTest
