/*
 * These tests carry types, attachments and values from one registry to another through
 * DefinitionsMapper. Making the mapper pairs the declarations of the source with those of the
 * target by name, and a declaration the target lacks stops it there with a std::logic_error. After
 * that, constructed types are rebuilt over the paired ones, while enumeration cases and structure
 * fields are matched by position. Something foreign to the source shows up only when it is mapped,
 * as std::out_of_range. The fixture gives both registries the same names with different contents,
 * so agreement by runtime id cannot hide a wrong pairing.
 */
#include "Korvid_Attachment.h"
#include "Korvid_Definitions.h"
#include "Korvid_DefinitionsMapper.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeEnumerationDescriptor.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueXArray.h"

#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// Two registries with the same names but other contents, hence other ids:
// the target's User has a parent, its Color other cases, its Point other
// field names and the target declares more.
struct Pair {
    // Both registries are made by the member initialisers, so they exist before the constructor
    // body dereferences them.
    std::shared_ptr<Definitions> source = Definitions::make();
    std::shared_ptr<Definitions> target = Definitions::make();

    Pair() {
        fill(*source, {"Red", "Green"}, {"x", "y"}, false);
        fill(*target, {"Blue", "Yellow", "Pink"}, {"a", "b"}, true);
        // Extra is declared in the target alone. It does no harm when mapping from source to
        // target, and it is what makes the reverse direction fail.
        target->createConcept(kLib, "Extra", nullptr, "");
    }

    // Declares the same set of names in either registry, in dependency order: the concept comes
    // before the club membership, the key and the attachment that use it, and the enumeration
    // before the structure with a field of that type. The first two entries of fields are read
    // without a check, so callers must pass at least two.
    static void fill(Definitions& d, const std::vector<std::string>& cases, const std::vector<std::string>& fields,
                     bool withParent) {
        // Party exists only when a parent is wanted, so the target has it and the source does not.
        const auto parent = withParent ? d.createConcept(kLib, "Party", nullptr, "") : nullptr;
        const auto user = d.createConcept(kApp, "User", parent, "");
        const auto club = d.createClub(kApp, "Owners", "");
        d.createMembership(club, user);
        auto colorDescriptor = TypeEnumerationDescriptor::make("Color", "");
        for (const auto& c : cases)
            colorDescriptor->addCase(c, "");
        const auto color = d.createEnumeration(kApp, colorDescriptor);
        auto pointDescriptor = TypeStructureDescriptor::make("Point", "");
        pointDescriptor->addField(fields[0], i64(), "");
        pointDescriptor->addField(fields[1], str(), "");
        pointDescriptor->addField("tint", color, "");
        pointDescriptor->addField("owner", TypeKey::make(user), "");
        const auto point = d.createStructure(kApp, pointDescriptor);
        d.createAttachment(kApp, "profile", user, point, "");
    }

    // Takes the first type with this bare name, and at(0) throws if there is none. The cast is not
    // checked at run time, so T has to be the kind the name was declared as, or Type itself.
    template <class T>
    std::shared_ptr<T> sourceNamed(const std::string& name) const {
        return std::static_pointer_cast<T>(source->queryTypes(name).at(0));
    }
    template <class T>
    std::shared_ptr<T> targetNamed(const std::string& name) const {
        return std::static_pointer_cast<T>(target->queryTypes(name).at(0));
    }
};

// Runs f and returns the text of the std::logic_error it throws. std::out_of_range derives from
// logic_error and is caught here too, so callers compare the message to tell the cases apart.
std::string logicError(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    ADD_FAILURE() << "no logic_error";
    return "";
}

} // namespace

TEST(DefinitionsMapper, DeclaredTypesPairByName) {
    const Pair p;
    const auto mapper = DefinitionsMapper::make(p.source, p.target);
    EXPECT_EQ(mapper->source(), p.source);
    EXPECT_EQ(mapper->target(), p.target);
    // A club's id depends on its name alone; the others differ.
    for (const char* name : {"User", "Owners", "Color", "Point"}) {
        const auto source = p.source->queryTypes(name).at(0);
        const auto target = p.target->queryTypes(name).at(0);
        // If the ids were equal, a mapper that looked types up by id would pass as well. The
        // inequality makes sure that the pairing really goes by name.
        if (std::string(name) != "Owners") {
            ASSERT_NE(source->runtimeId(), target->runtimeId()) << name;
        }
        EXPECT_EQ(mapper->type(source), target) << name;
    }
    const auto attachment = p.source->attachments().at(0);
    EXPECT_EQ(mapper->attachment(attachment), p.target->attachments().at(0));
}

TEST(DefinitionsMapper, ConstructedKindsAreRebuiltOverMappedTypes) {
    const Pair p;
    const auto mapper = DefinitionsMapper::make(p.source, p.target);
    const auto sourcePoint = p.sourceNamed<Type>("Point");
    const auto targetPoint = p.targetNamed<Type>("Point");
    struct Case {
        std::shared_ptr<Type> given;
        std::shared_ptr<Type> expected;
    };
    // The results are compared by runtime id because a rebuilt vector or key is a new object. The
    // key of the placeholder concept has no declaration to pair with and has to come out with the
    // same id.
    const Case cases[] = {
        {TypeVector::make(sourcePoint), TypeVector::make(targetPoint)},
        {TypeXArray::make(sourcePoint), TypeXArray::make(targetPoint)},
        {TypeKey::make(p.sourceNamed<Type>("Owners")), TypeKey::make(p.targetNamed<Type>("Owners"))},
        {TypeKey::make(TypeConcept::invalid()), TypeKey::make(TypeConcept::invalid())},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mapper->type(c.given)->runtimeId(), c.expected->runtimeId()) << c.given->representation();
    // Kinds that are alike in every registry come back as the same object.
    for (const auto& same : {i64(), std::shared_ptr<Type>(TypeAny::instance()),
                             std::shared_ptr<Type>(TypeVec::make(TypeFloat::instance(), 3))})
        EXPECT_EQ(mapper->type(same), same);
}

TEST(DefinitionsMapper, MissingNamesectionsAreLogicErrors) {
    const Pair p;
    // The source's concept is missing first, whatever else is missing too.
    EXPECT_EQ(logicError([&] { DefinitionsMapper::make(p.target, p.source); }), "concept not found Lib::Extra");

    // Zeta is created first, yet the error names Alpha, so the order of declaration does not
    // decide which missing structure is reported.
    auto twoStructures = Definitions::make();
    for (const char* name : {"Zeta", "Alpha"}) {
        auto descriptor = TypeStructureDescriptor::make(name, "");
        descriptor->addField("f", i64(), "");
        twoStructures->createStructure(kApp, descriptor);
    }
    EXPECT_EQ(logicError([&] { DefinitionsMapper::make(twoStructures, Definitions::make()); }),
              "structure not found App::Alpha");

    auto attachments = Definitions::make();
    const auto user = attachments->createConcept(kApp, "User", nullptr, "");
    // The copy is taken before the attachment exists. The key concept can therefore be paired, and
    // only the attachment is left to be missing.
    auto onlyUser = attachments->copy();
    attachments->createAttachment(kApp, "profile", user, str(), "");
    EXPECT_EQ(logicError([&] { DefinitionsMapper::make(attachments, onlyUser); }),
              "attachment with App::User.profile not found");
}

TEST(DefinitionsMapper, UnknownDeclarationsMissTheMap) {
    const Pair p;
    const auto mapper = DefinitionsMapper::make(p.source, p.target);
    // The mapper was made without trouble, because it pairs only what the source declares.
    // Stranger belongs to neither registry, so the failure comes with the call that maps it.
    const auto stranger = enumerationOf("Stranger", {"A"});
    EXPECT_THROW(mapper->type(stranger), std::out_of_range);
    const auto other = Definitions::make();
    const auto attachment = other->createAttachment(kApp, "else", other->createConcept(kApp, "X", nullptr, ""),
                                                    i64(), "");
    EXPECT_THROW(mapper->attachment(attachment), std::out_of_range);
}

TEST(DefinitionsMapper, ValuesTravelByPosition) {
    const Pair p;
    const auto mapper = DefinitionsMapper::make(p.source, p.target);

    // Green is the second case of Red, Green, so it becomes Yellow, the second case of Blue,
    // Yellow, Pink. No case name is shared, so matching by name could not succeed.
    const auto green = ValueEnumeration::make(p.sourceNamed<TypeEnumeration>("Color"), "Green");
    const auto mappedColor = ValueEnumeration::cast(mapper->value(green));
    EXPECT_EQ(mappedColor->typeEnumeration(), p.targetNamed<TypeEnumeration>("Color"));
    EXPECT_EQ(mappedColor->caseName(), "Yellow");

    const auto sourceUser = p.sourceNamed<TypeConcept>("User");
    const UUId instance = UUId::create();
    const auto point = ValueStructure::make(p.sourceNamed<TypeStructure>("Point"));
    // Values are set under the source's field names and read back below under the target's: x
    // arrives as a and y as b.
    point->set("x", ValueInt64::make(5));
    point->set("y", ValueString::make(std::string("five")));
    point->set("tint", green);
    // The key holds both a concept and an instance id. Mapping swaps the concept for the target's
    // User and must leave the instance id alone, or the key would point at another instance.
    point->set("owner", ValueKey::make(TypeKey::make(sourceUser), sourceUser, instance));
    const auto mapped = ValueStructure::cast(mapper->value(point));
    EXPECT_EQ(mapped->typeStructure(), p.targetNamed<TypeStructure>("Point"));
    EXPECT_TRUE(mapped->at("a")->equal(ValueInt64::make(5)));
    EXPECT_TRUE(mapped->at("b")->equal(ValueString::make(std::string("five"))));
    const auto key = ValueKey::cast(mapped->at("owner"));
    EXPECT_EQ(key->typeConcept()->runtimeId(), p.targetNamed<Type>("User")->runtimeId());
    EXPECT_EQ(key->instanceId(), instance);
}

TEST(DefinitionsMapper, AnyContentAndXArrayElementsMapToo) {
    const Pair p;
    const auto mapper = DefinitionsMapper::make(p.source, p.target);
    const auto green = ValueEnumeration::make(p.sourceNamed<TypeEnumeration>("Color"), "Green");

    // The any type is the same in each registry, but the value inside it still belongs to the
    // source, so the mapper has to look into the wrapper.
    const auto any = ValueAny::cast(mapper->value(ValueAny::make(green)));
    EXPECT_EQ(any->unwrap()->type()->runtimeId(), p.targetNamed<Type>("Color")->runtimeId());

    const auto xarray = ValueXArray::make(TypeXArray::make(p.sourceNamed<Type>("Color")));
    // The element type of the container and the element itself both have to change; the two checks
    // below cover one each.
    xarray->append(green);
    const auto mapped = ValueXArray::cast(mapper->value(xarray));
    EXPECT_EQ(mapped->typeXArray()->elementType()->runtimeId(), p.targetNamed<Type>("Color")->runtimeId());
    EXPECT_EQ(ValueEnumeration::cast(mapped->at(uint64_t(0)))->caseName(), "Yellow");
}

TEST(DefinitionsMapper, DefaultKeysKeepThePlaceholder) {
    const Pair p;
    const auto mapper = DefinitionsMapper::make(p.source, p.target);
    // No field is set, so owner holds its default key. That key names the placeholder concept,
    // which the source does not declare, so it must pass through without a lookup among the paired
    // types.
    const auto point = ValueStructure::make(p.sourceNamed<TypeStructure>("Point"));
    const auto key = ValueKey::cast(ValueStructure::cast(mapper->value(point))->at("owner"));
    EXPECT_EQ(key->typeConcept(), TypeConcept::invalid());
    EXPECT_FALSE(key->instanceId().isValid());
}

TEST(DefinitionsMapper, MappingToItselfGivesEqualNewValues) {
    const Pair p;
    // With one registry on both sides each declared type pairs with itself, and the loop checks
    // for the identical object.
    const auto mapper = DefinitionsMapper::make(p.source, p.source);
    for (const auto& type : p.source->types())
        EXPECT_EQ(mapper->type(type), type) << type->representation();
    const auto point = ValueStructure::make(p.sourceNamed<TypeStructure>("Point"));
    const auto mapped = mapper->value(point);
    // This compares the pointers and the next line the contents: even a mapping that changes
    // nothing builds a new value, which does not share its object with the input.
    EXPECT_NE(mapped, point);
    EXPECT_TRUE(mapped->equal(point));
}

} // namespace KORVID_UNITY_ID
