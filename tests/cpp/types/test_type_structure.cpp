#include "Korvid_NameSpace.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeBlob.h"
#include "Korvid_TypeBool.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeEnumerationDescriptor.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeInt8.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeUInt64.h"
#include "Korvid_TypeUUId.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeVoid.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueString.h"
#include "test_type_stand_in.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::kApp;
using KorvidTest::kLib;
using KorvidTest::idOf;
using KorvidTest::namesOf;
using KorvidTest::caught;
using KorvidTest::expectError;

namespace {

const std::string kStructure = "Korvid.TypeStructure";

struct FieldSpec {
    std::string name;
    std::shared_ptr<Type> type;
    std::shared_ptr<Value> defaultValue = nullptr;
};

std::shared_ptr<TypeStructure> structureOf(const NameSpace& nameSpace, const std::string& name, const UUId& id,
                                           const std::vector<FieldSpec>& fields) {
    auto descriptor = TypeStructureDescriptor::make(name, "");
    for (const auto& f : fields)
        descriptor->addField(f.name, f.type, f.defaultValue, "");
    return TypeStructure::make(TypeName(nameSpace, name), id, descriptor);
}

} // namespace

TEST(TypeStructureField, MakeKeepsItsOwnCopyOfTheDefault) {
    auto field = TypeStructureField::make(2, "w", TypeInt64::instance(), ValueInt64::make(2), "Width.");
    EXPECT_EQ(field->index(), 2u);
    EXPECT_EQ(field->name(), "w");
    EXPECT_EQ(field->type()->runtimeId(), TypeInt64::instance()->runtimeId());
    EXPECT_EQ(field->documentation(), "Width.");
    EXPECT_EQ(field->representation(), "w:int64=2");

    auto bare = TypeStructureField::make(0, "name", TypeString::instance(), nullptr, "");
    EXPECT_EQ(bare->defaultValue(), nullptr);
    EXPECT_EQ(bare->representation(), "name:string");

    // The representation writes the type from the global name space.
    auto point = structureOf(kApp, "Point", idOf(1), {{"x", TypeInt64::instance()}});
    EXPECT_EQ(TypeStructureField::make(0, "p", point, nullptr, "")->representation(), "p:App::Point");
}

TEST(TypeStructure, MakeFreezesTheDescriptor) {
    auto descriptor = TypeStructureDescriptor::make("Point", "A point.");
    descriptor->addField("x", TypeInt64::instance(), "");
    descriptor->addField("y", TypeInt64::instance(), "");
    auto point = TypeStructure::make(TypeName(kApp, "Point"), idOf(7), descriptor);
    descriptor->addField("z", TypeInt64::instance(), "");

    EXPECT_EQ(point->typeCode(), TypeCode::Structure);
    EXPECT_EQ(point->runtimeId(), idOf(7));
    EXPECT_EQ(point->documentation(), "A point.");
    ASSERT_EQ(point->fields().size(), 2u);
    // The field objects are the descriptor's.
    EXPECT_EQ(point->fields()[0].get(), descriptor->fields()[0].get());
    EXPECT_EQ(point->query("z"), nullptr);
    EXPECT_EQ(descriptor->fields().size(), 3u);

    // The registry refuses an empty descriptor; make does not.
    EXPECT_TRUE(TypeStructure::make(TypeName(kApp, "Empty"), idOf(8), TypeStructureDescriptor::make("Empty", ""))
                    ->fields()
                    .empty());
}

TEST(TypeStructure, QueryAndCheck) {
    auto point = structureOf(kApp, "Point", idOf(1), {{"x", TypeInt64::instance()}, {"y", TypeInt64::instance()}});
    ASSERT_NE(point->query("y"), nullptr);
    EXPECT_EQ(point->query("y")->index(), 1u);
    EXPECT_EQ(point->check("x").get(), point->query("x").get());
    EXPECT_EQ(point->query("X"), nullptr);
    expectError(caught([&] { point->check("z"); }), kStructure, "TypeErrors", 41,
                "the field z is not defined in struct App::Point.");
}

TEST(TypeStructure, Texts) {
    auto point = structureOf(kApp, "Point", idOf(1), {{"x", TypeInt64::instance()}});
    auto line = structureOf(kApp, "Line", idOf(2),
                            {{"a", point}, {"b", point}, {"w", TypeInt64::instance(), ValueInt64::make(2)}});
    EXPECT_EQ(line->representation(), "App::Line");
    EXPECT_EQ(line->representationIn(kApp), "Line");
    EXPECT_EQ(line->representationIn(kLib), "App::Line");
    // Field types from the own name space, the name qualified.
    EXPECT_EQ(line->description(), "{a:Point, b:Point, w:int64=2}:App::Line");
    EXPECT_EQ(line->descriptionIn(NameSpace::global()), "{a:App::Point, b:App::Point, w:int64=2}:App::Line");
    EXPECT_EQ(line->descriptionIn(kApp), "{a:Point, b:Point, w:int64=2}:Line");
    EXPECT_EQ(line->descriptionIn(kLib), "{a:App::Point, b:App::Point, w:int64=2}:App::Line");

    // A global structure: every form is unqualified.
    auto global = structureOf(NameSpace::global(), "Pair", idOf(3), {{"p", point}});
    EXPECT_EQ(global->representation(), "Pair");
    EXPECT_EQ(global->description(), "{p:App::Point}:Pair");

    auto tag = TypeStructureDescriptor::make("Tag", "");
    tag->addField("label", ValueString::make("x"), "");
    tag->addField("p", point, "");
    EXPECT_EQ(tag->description(), "{label:string='x', p:App::Point}:Tag");
    EXPECT_EQ(TypeStructureDescriptor::make("Tag", "")->description(), "{}:Tag");
}

TEST(TypeStructure, IsCompact) {
    auto point = structureOf(kApp, "Point", idOf(1), {{"x", TypeInt64::instance()}});
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<Type>> types;
        bool compact;
    };
    const std::vector<Case> cases = {
        {"no field", {}, true},
        {"bool, integers, reals",
         {TypeBool::instance(), TypeInt8::instance(), TypeUInt64::instance(), TypeFloat::instance(),
          TypeDouble::instance()},
         true},
        {"a string", {TypeInt64::instance(), TypeString::instance()}, false},
        {"a uuid", {TypeUUId::instance(), TypeInt64::instance()}, false},
        {"a vec", {TypeVec::make(TypeFloat::instance(), 3)}, false},
        {"a nested structure", {TypeDouble::instance(), point}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<FieldSpec> fields;
        for (std::size_t i = 0; i < c.types.size(); ++i)
            fields.push_back({"f" + std::to_string(i), c.types[i]});
        EXPECT_EQ(structureOf(kApp, "S", idOf(9), fields)->isCompact(), c.compact);
    }
}

TEST(TypeStructure, Cast) {
    std::shared_ptr<Type> point = structureOf(kApp, "Point", idOf(1), {{"x", TypeInt64::instance()}});
    EXPECT_EQ(TypeStructure::cast(point).get(), point.get());
    expectError(caught([&] { TypeStructure::cast(TypeInt64::instance()); }), kStructure, "TypeErrors", 110,
                "expected struct, got int64 [cast].");
    auto color = TypeEnumerationDescriptor::make("Color", "");
    color->addCase("Red", "");
    auto enumeration = TypeEnumeration::make(TypeName(kApp, "Color"), idOf(2), color);
    expectError(caught([&] { TypeStructure::cast(enumeration); }), kStructure, "TypeErrors", 110,
                "expected struct, got App::Color [cast].");
}

TEST(TypeStructure, DependencyOrderPutsUsedStructuresFirst) {
    // a < b < c by id; c uses a through a vector, b uses nothing.
    auto a = structureOf(kApp, "a", idOf(1), {{"x", TypeInt64::instance()}});
    auto b = structureOf(kApp, "b", idOf(2), {{"x", TypeInt64::instance()}});
    auto c = structureOf(kApp, "c", idOf(3), {{"items", TypeVector::make(a)}});
    std::map<UUId, std::shared_ptr<TypeStructure>> map{{a->runtimeId(), a}, {b->runtimeId(), b}, {c->runtimeId(), c}};
    EXPECT_EQ(namesOf(TypeStructure::dependencyOrder(map)), (std::vector<std::string>{"b", "a", "c"}));

    EXPECT_TRUE(TypeStructure::dependencyOrder({}).empty());

    // Unrelated structures come in descending id order; a chain turns it round.
    auto x = structureOf(kApp, "x", idOf(1), {{"n", TypeInt64::instance()}});
    auto y = structureOf(kApp, "y", idOf(2), {{"n", TypeInt64::instance()}});
    auto z = structureOf(kApp, "z", idOf(3), {{"n", TypeInt64::instance()}});
    std::map<UUId, std::shared_ptr<TypeStructure>> unrelated{
        {x->runtimeId(), x}, {y->runtimeId(), y}, {z->runtimeId(), z}};
    EXPECT_EQ(namesOf(TypeStructure::dependencyOrder(unrelated)), (std::vector<std::string>{"z", "y", "x"}));
    auto y2 = structureOf(kApp, "y", idOf(2), {{"x", x}});
    auto z2 = structureOf(kApp, "z", idOf(3), {{"y", TypeOptional::make(y2)}});
    std::map<UUId, std::shared_ptr<TypeStructure>> chain{
        {x->runtimeId(), x}, {y2->runtimeId(), y2}, {z2->runtimeId(), z2}};
    EXPECT_EQ(namesOf(TypeStructure::dependencyOrder(chain)), (std::vector<std::string>{"x", "y", "z"}));
}

TEST(TypeStructure, DependencyWalkLooksThroughContainersOnly) {
    auto s = structureOf(kApp, "S", idOf(1), {{"x", TypeInt64::instance()}});
    auto person = TypeConcept::make(TypeName(kApp, "User"), idOf(50), nullptr, "");
    struct Case {
        const char* what;
        std::shared_ptr<Type> type;
        bool uses;
    };
    const std::vector<Case> cases = {
        {"optional of a map to S", TypeOptional::make(TypeMap::make(TypeString::instance(), s)), true},
        {"map key", TypeMap::make(s, TypeInt64::instance()), true},
        {"set", TypeSet::make(s), true},
        {"xarray", TypeXArray::make(s), true},
        {"tuple member", TypeTuple::make({TypeInt64::instance(), s}), true},
        {"variant alternative", TypeVariant::make({TypeString::instance(), s}), true},
        {"the structure itself", s, true},
        {"a key", TypeKey::make(person), false},
        {"a vec", TypeVec::make(TypeFloat::instance(), 2), false},
        {"a mat", TypeMat::make(TypeFloat::instance(), 2, 2), false},
        {"any", TypeAny::instance(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The user has the larger id: without an edge it would come first.
        auto user = structureOf(kApp, "U", idOf(2), {{"f", c.type}});
        std::map<UUId, std::shared_ptr<TypeStructure>> map{{user->runtimeId(), user}, {s->runtimeId(), s}};
        EXPECT_EQ(namesOf(TypeStructure::dependencyOrder(map)),
                  c.uses ? (std::vector<std::string>{"S", "U"}) : (std::vector<std::string>{"U", "S"}));
    }
}

TEST(TypeStructure, DependencyOrderOfAMissingStructureThrows) {
    auto s = structureOf(kApp, "S", idOf(1), {{"x", TypeInt64::instance()}});
    auto user = structureOf(kApp, "U", idOf(2), {{"s", s}});
    EXPECT_THROW(TypeStructure::dependencyOrder({{user->runtimeId(), user}}), std::out_of_range);
}

} // namespace KORVID_UNITY_ID
