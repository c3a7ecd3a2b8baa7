// Tests of the structure value: defaults, at and set, copies, texts, equality, order, hash and cast.
#include "Korvid_NameSpace.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeEnumerationDescriptor.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueHash.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::kApp;
using KorvidTest::kLib;
using KorvidTest::idOf;
using KorvidTest::caught;
using KorvidTest::expectError;

namespace {

// The component of errors raised by the structure value itself. An undeclared field is reported by
// Korvid.TypeStructure instead, which the tests below tell apart.
const std::string kStructure = "Korvid.ValueStructure";

// The caller chooses the runtime id. Two calls with the same id give separate type objects that
// still count as the same type, and several tests rely on that.
std::shared_ptr<TypeStructure> make(const NameSpace& nameSpace, const std::string& name, const UUId& id,
                                    const std::shared_ptr<TypeStructureDescriptor>& descriptor) {
    return TypeStructure::make(TypeName(nameSpace, name), id, descriptor);
}

// Point {x:int64, y:int64} in App.
std::shared_ptr<TypeStructure> pointType(const UUId& id = idOf(1), bool swapped = false) {
    auto descriptor = TypeStructureDescriptor::make("Point", "");
    // Swapping changes the order of declaration, not the names. Both fields are int64, so the
    // order shows only in the texts and wherever fields are visited in turn.
    descriptor->addField(swapped ? "y" : "x", TypeInt64::instance(), "");
    descriptor->addField(swapped ? "x" : "y", TypeInt64::instance(), "");
    return make(kApp, "Point", id, descriptor);
}

std::shared_ptr<TypeEnumeration> colorType() {
    auto descriptor = TypeEnumerationDescriptor::make("Color", "");
    // Red comes first, and the first case is what a structure field of this type gets by default.
    descriptor->addCase("Red", "");
    descriptor->addCase("Green", "");
    return TypeEnumeration::make(TypeName(kApp, "Color"), idOf(20), descriptor);
}

// Fields are set by name, so the same call works for the swapped type as well.
std::shared_ptr<ValueStructure> pointOf(const std::shared_ptr<TypeStructure>& type, int64_t x, int64_t y) {
    auto point = ValueStructure::make(type);
    point->set("x", ValueInt64::make(x));
    point->set("y", ValueInt64::make(y));
    return point;
}

// Shape {origin:Point = {x=1, y=2}, color:Color, name:string, owner:key<App::User>, n:int64 = 7} in App.
struct Shapes {
    std::shared_ptr<TypeStructure> point = pointType();
    std::shared_ptr<TypeEnumeration> color = colorType();
    std::shared_ptr<TypeConcept> user = TypeConcept::make(TypeName(kApp, "User"), idOf(30), nullptr, "");
    // Members are initialised in the order they are declared, so point has to stand above this
    // line.
    std::shared_ptr<ValueStructure> origin = pointOf(point, 1, 2);
    // Stays null until the constructor body has put the descriptor together.
    std::shared_ptr<TypeStructure> shape;

    // Passing a value to addField declares both the field's type and its default, as for origin
    // and n. Passing a type leaves the default to that type, as for color, name and owner.
    Shapes() {
        auto descriptor = TypeStructureDescriptor::make("Shape", "");
        descriptor->addField("origin", origin, "");
        descriptor->addField("color", color, "");
        descriptor->addField("name", TypeString::instance(), "");
        descriptor->addField("owner", TypeKey::make(user), "");
        descriptor->addField("n", ValueInt64::make(7), "");
        shape = make(kApp, "Shape", idOf(2), descriptor);
    }
};

} // namespace

TEST(ValueStructure, MakeFillsDefaults) {
    Shapes s;
    auto shape = ValueStructure::make(s.shape);
    EXPECT_EQ(shape->typeCode(), TypeCode::Structure);
    // The structure refers to the very type object it was made from, not to an equal one.
    EXPECT_EQ(shape->type().get(), s.shape.get());
    EXPECT_EQ(shape->typeStructure().get(), s.shape.get());

    // A declared default is copied anew for every structure.
    const auto& declared = s.shape->check("origin")->defaultValue();
    EXPECT_TRUE(shape->at("origin")->equal(declared));
    EXPECT_NE(shape->at("origin").get(), declared.get());
    // Changes the nested point of one structure. Had it been shared with the declaration, both the
    // declared default and the next structure made would show x=9.
    ValueStructure::cast(shape->at("origin"))->set("x", ValueInt64::make(9));
    EXPECT_EQ(declared->representation(), "{x=1, y=2}");
    EXPECT_EQ(ValueStructure::make(s.shape)->at("origin")->representation(), "{x=1, y=2}");

    // Without a declared default: the type's own default.
    EXPECT_EQ(ValueEnumeration::cast(shape->at("color"))->caseName(), "Red");
    // The default string is the shared empty object itself. Sharing is harmless because string
    // values do not change.
    EXPECT_EQ(shape->at("name").get(), ValueString::Empty().get());
    auto owner = ValueKey::cast(shape->at("owner"));
    // The two parts of a default key differ: the instance points to the placeholder concept, while
    // the key type remains the declared key<App::User>.
    EXPECT_EQ(owner->typeConcept().get(), TypeConcept::invalid().get());
    EXPECT_EQ(owner->typeKey()->representation(), "key<App::User>");
    EXPECT_EQ(shape->at("n")->representation(), "7");

    // The same through Value::create, a new object each time.
    auto created = Value::create(s.shape);
    EXPECT_TRUE(created->equal(ValueStructure::make(s.shape)));
    EXPECT_NE(Value::create(s.shape).get(), created.get());
}

TEST(ValueStructure, AtAndSet) {
    Shapes s;
    auto shape = ValueStructure::make(s.shape);
    auto origin = pointOf(s.point, 3, 4);
    shape->set("origin", origin);
    EXPECT_EQ(shape->at("origin").get(), origin.get());
    // Stored as given: changing it changes the structure.
    origin->set("y", ValueInt64::make(5));
    EXPECT_EQ(shape->at("origin")->representation(), "{x=3, y=5}");

    // Kept to show that a refused set leaves the field holding the same object as before.
    auto before = shape->at("n");
    struct Case {
        const char* what;
        std::string field;
        std::shared_ptr<Value> value;
        std::string component;
        std::string domain;
        int64_t code;
        std::string message;
    };
    // The rows fix the order of the checks: null first, then the field name, then the type. A null
    // for a missing field reports the null, and a string for a missing field reports the name. In
    // the wrong structure row both types are called App::Point, so the message adds the runtime
    // ids to tell them apart.
    const std::vector<Case> cases{
        {"null", "n", nullptr, kStructure, "ContainerErrors", 0, "Unexpected null value [set]."},
        {"null before the name", "missing", nullptr, kStructure, "ContainerErrors", 0,
         "Unexpected null value [set]."},
        {"undeclared", "missing", ValueInt64::make(1), "Korvid.TypeStructure", "TypeErrors", 41,
         "the field missing is not defined in struct App::Shape."},
        {"the name before the type", "missing", ValueString::make("x"), "Korvid.TypeStructure", "TypeErrors", 41,
         "the field missing is not defined in struct App::Shape."},
        {"wrong scalar", "n", ValueInt32::make(1), kStructure, "TypeErrors", 110,
         "expected int64, got int32 [set]."},
        {"wrong structure", "origin", ValueStructure::make(pointType(idOf(9))), kStructure, "TypeErrors", 110,
         "expected App::Point of runtime id {00000000-0000-0000-0000-000000000001}, got App::Point of runtime id "
         "{00000000-0000-0000-0000-000000000009} [set]."},
        {"wrong key type", "owner", ValueKey::makeDefault(TypeAnyConcept::keyType()), kStructure, "TypeErrors",
         110, "expected key<App::User>, got key<any_concept> [set]."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectError(caught([&] { shape->set(c.field, c.value); }), c.component, c.domain, c.code, c.message);
        // Compares pointers, so even replacing a field with an equal value during a failed set
        // would be noticed.
        EXPECT_EQ(shape->at("n").get(), before.get());
        EXPECT_EQ(shape->at("origin").get(), origin.get());
    }
    // Reading an undeclared field fails with the same error as setting one. There is no null
    // result for a caller to check.
    expectError(caught([&] { shape->at("missing"); }), "Korvid.TypeStructure", "TypeErrors", 41,
                "the field missing is not defined in struct App::Shape.");
    // A structure of another object with the same id is of the field's type.
    EXPECT_NO_THROW(shape->set("origin", ValueStructure::make(pointType())));
}

TEST(ValueStructure, CopyIsDeep) {
    Shapes s;
    auto shape = ValueStructure::make(s.shape);
    shape->set("name", ValueString::make("square"));
    // Value::copy returns the general type, hence the cast. The copy on the structure itself, used
    // at the end of this test, needs none.
    auto copied = ValueStructure::cast(Value::copy(shape));
    EXPECT_NE(copied.get(), shape.get());
    EXPECT_EQ(copied->type().get(), shape->type().get());
    EXPECT_TRUE(copied->equal(shape));
    EXPECT_EQ(copied->compare(shape), 1);
    // The hash depends on the content and not on addresses, so a deep copy keeps it.
    EXPECT_EQ(copied->hash(), shape->hash());
    // Mutable fields are new objects, immutable ones shared.
    EXPECT_NE(copied->at("origin").get(), shape->at("origin").get());
    EXPECT_EQ(copied->at("name").get(), shape->at("name").get());

    // Reaches into the nested point of the copy. A shallow copy would change the original through
    // the shared object.
    ValueStructure::cast(copied->at("origin"))->set("x", ValueInt64::make(100));
    EXPECT_EQ(shape->at("origin")->representation(), "{x=1, y=2}");
    EXPECT_FALSE(copied->equal(shape));
    // The first field decides: origin in the copy has x=100 against x=1, so the copy is the
    // greater one, 2.
    EXPECT_EQ(copied->compare(shape), 2);
    EXPECT_EQ(shape->copy()->at("origin")->representation(), "{x=1, y=2}");
}

TEST(ValueStructure, Texts) {
    auto point = pointOf(pointType(), 1, 2);
    EXPECT_EQ(point->representation(), "{x=1, y=2}");
    // Declaration order decides.
    EXPECT_EQ(pointOf(pointType(idOf(1), true), 1, 2)->representation(), "{y=2, x=1}");

    // Field values described from the structure's own name space, the type qualified.
    EXPECT_EQ(point->description(), "{x=1:int64, y=2:int64}:App::Point");
    Shapes s;
    auto shape = ValueStructure::make(s.shape);
    shape->set("name", ValueString::make("sq"));
    const std::string nil = "00000000-0000-0000-0000-000000000000";
    // The representation carries no types: the enumeration shows as .Red, and the key as its
    // instance id alone.
    EXPECT_EQ(shape->representation(), "{origin={x=1, y=2}, color=.Red, name='sq', owner=" + nil + ", n=7}");
    // The fields are described as seen from App, so Point and Color lose their prefix, while the
    // structure's own type keeps App::. The key is marked (Invalid) because its default instance
    // belongs to the placeholder concept.
    EXPECT_EQ(shape->description(), "{origin={x=1:int64, y=2:int64}:Point, color=.Red:Color, name='sq':string, "
                                     "owner=" + nil + ":key<User>(Invalid), n=7:int64}:App::Shape");
    // Asked from App explicitly, the outer type is shortened too: Shape instead of App::Shape.
    EXPECT_EQ(shape->descriptionIn(kApp), "{origin={x=1:int64, y=2:int64}:Point, color=.Red:Color, "
                                          "name='sq':string, owner=" + nil + ":key<User>(Invalid), n=7:int64}:Shape");
    const std::string fromOutside = "{origin={x=1:int64, y=2:int64}:App::Point, color=.Red:App::Color, "
                                    "name='sq':string, owner=" +
                                    nil + ":key<App::User>(Invalid), n=7:int64}:App::Shape";
    // Neither another name space nor the global one contains App's types, so each of their names
    // is written in full, down to the User inside the key.
    EXPECT_EQ(shape->descriptionIn(kLib), fromOutside);
    EXPECT_EQ(shape->descriptionIn(NameSpace::global()), fromOutside);

    auto empty = ValueStructure::make(make(kApp, "Empty", idOf(8), TypeStructureDescriptor::make("Empty", "")));
    EXPECT_EQ(empty->representation(), "{}");
    EXPECT_EQ(empty->description(), "{}:App::Empty");
    // With no fields to fold in, the hash stays at its starting value 0.
    EXPECT_EQ(empty->hash(), 0u);
}

TEST(ValueStructure, EqualityOrderAndHash) {
    auto type = pointType(idOf(1));
    auto a = pointOf(type, 1, 2);
    // Built on a second type object with the same id. Equality, order and hash must go by the id
    // and the fields, not by the address of the type.
    auto b = pointOf(pointType(idOf(1)), 1, 2);
    EXPECT_TRUE(a->equal(b));
    EXPECT_EQ(a->compare(b), 1);
    EXPECT_EQ(a->hash(), b->hash());
    // The hash is a fold that starts at 0 and combines the field hashes in declaration order, here
    // x and then y. The type does not enter into it.
    EXPECT_EQ(a->hash(), ValueHash::combine(ValueHash::combine(0, a->at("x")->hash()), a->at("y")->hash()));

    // Field order decides: x first.
    auto c = pointOf(type, 1, 3);
    auto d = pointOf(type, 2, 0);
    EXPECT_FALSE(a->equal(c));
    // With x tied at 1, y decides: 2 < 3. In the next line x decides, 1 < 2, and the larger y of c
    // no longer counts.
    EXPECT_EQ(a->compare(c), 0);
    EXPECT_EQ(c->compare(d), 0);
    EXPECT_EQ(d->compare(a), 2);
    // The hash follows the fields as they change.
    auto e = pointOf(type, 1, 2);
    const uint64_t h = e->hash();
    e->set("y", ValueInt64::make(3));
    EXPECT_EQ(e->hash(), c->hash());
    EXPECT_NE(e->hash(), h);

    // Other types are never equal and order by runtime id first.
    auto other = pointOf(pointType(idOf(5)), 0, 0);
    EXPECT_FALSE(a->equal(other));
    EXPECT_FALSE(other->equal(a));
    // The fields of other are all 0 and would put it below d, which holds x=2. It is still greater
    // because runtime id 5 is above 1 and the ids are compared before the fields.
    EXPECT_EQ(d->compare(other), 0);
    EXPECT_EQ(other->compare(a), 2);

    // Kinds by code: struct 28 between enum 27 and key 29.
    auto red = ValueEnumeration::make(colorType());
    EXPECT_FALSE(a->equal(red));
    EXPECT_EQ(a->compare(red), 2);
    EXPECT_EQ(a->compare(ValueKey::makeDefault(TypeAnyConcept::keyType())), 0);
    EXPECT_EQ(red->compare(a), 0);

    // Null is refused with an error, so a caller cannot use equal or compare to test for it.
    expectError(caught([&] { a->equal(nullptr); }), kStructure, "ContainerErrors", 0,
                "Unexpected null value [equal].");
    expectError(caught([&] { a->compare(nullptr); }), kStructure, "ContainerErrors", 0,
                "Unexpected null value [compare].");
}

TEST(ValueStructure, TypesWithAStrayIdDoNotReadPastTheFields) {
    // Two structure types that share an id but not their fields: only a
    // type made around the registry can do this.
    auto one = TypeStructureDescriptor::make("S", "");
    one->addField("x", TypeInt64::instance(), "");
    auto two = TypeStructureDescriptor::make("S", "");
    two->addField("x", TypeInt64::instance(), "");
    two->addField("y", TypeInt64::instance(), "");
    // With the same id the two pass as one type, so the number of fields has to be looked at
    // separately. The x fields are both at their default and tie, after which the shorter
    // structure has nothing left to compare. It counts as unequal and sorts first, whichever side
    // it is called from.
    auto small = ValueStructure::make(make(kApp, "S", idOf(7), one));
    auto large = ValueStructure::make(make(kApp, "S", idOf(7), two));
    EXPECT_FALSE(small->equal(large));
    EXPECT_FALSE(large->equal(small));
    EXPECT_EQ(small->compare(large), 0);
    EXPECT_EQ(large->compare(small), 2);
}

TEST(ValueStructure, CheckTypeAndCast) {
    auto point = pointOf(pointType(idOf(1)), 1, 2);
    // The expected type is a new object with the same id, which is enough to be accepted.
    EXPECT_NO_THROW(point->checkType("Test.Caller", "f", *pointType(idOf(1))));
    expectError(caught([&] { point->checkType("Test.Caller", "f", *pointType(idOf(2))); }), "Test.Caller",
                "TypeErrors", 110,
                "expected App::Point of runtime id {00000000-0000-0000-0000-000000000002}, got App::Point of runtime "
                "id {00000000-0000-0000-0000-000000000001} [f].");
    // Here the names already differ, so the message does without runtime ids, unlike the one
    // above.
    expectError(caught([&] { point->checkType("Test.Caller", "g", *TypeInt64::instance()); }), "Test.Caller",
                "TypeErrors", 110, "expected int64, got App::Point [g].");

    std::shared_ptr<Value> value = point;
    EXPECT_EQ(ValueStructure::cast(value).get(), point.get());
    // A cast asks for the kind and not for a particular structure type, so the message says struct
    // and names no type.
    expectError(caught([&] { ValueStructure::cast(ValueInt64::make(1)); }), kStructure, "TypeErrors", 110,
                "expected struct, got int64 [cast].");
}

// Few fields are kept with the structure, many apart: each count on either
// side of the border keeps every field its own, through set, copy and order.
TEST(ValueStructure, EveryFieldCountKeepsItsFields) {
    // 0 is the structure without fields, 7, 8 and 9 go through the border one by one, and 20 lies
    // well beyond it.
    for (int count : {0, 1, 7, 8, 9, 20}) {
        SCOPED_TRACE(count);
        auto descriptor = TypeStructureDescriptor::make("Wide", "");
        // The default -1 is not among the values set below, which run from 0 to count - 1. A field
        // that a set missed, or that landed in another's place, would therefore show.
        for (int i = 0; i < count; ++i)
            descriptor->addField("f" + std::to_string(i), ValueInt64::make(-1), "");
        auto type = make(kApp, "Wide", idOf(40), descriptor);
        auto wide = ValueStructure::make(type);
        for (int i = 0; i < count; ++i)
            wide->set("f" + std::to_string(i), ValueInt64::make(i));
        auto copied = wide->copy();
        EXPECT_TRUE(copied->equal(wide));
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(ValueInt64::cast(wide->at("f" + std::to_string(i)))->value(), i);
            // Reads the copy by position and the original by name. The names were added in order,
            // so position i must be the field "f" + i.
            EXPECT_EQ(ValueInt64::cast(copied->atIndex(i))->value(), i);
        }
        // Without fields there is no last one to change, and count - 1 would be -1.
        if (count == 0)
            continue;
        // Raises the last field of the copy by one, for nine fields f8 from 8 to 9. All earlier
        // fields tie, so the order must reach the very last field to find the original smaller.
        copied->set("f" + std::to_string(count - 1), ValueInt64::make(count));
        EXPECT_FALSE(copied->equal(wide));
        EXPECT_EQ(wide->compare(copied), 0);
        // The original still holds its own last value, so the copy shares no field storage with it
        // on either side of the border.
        EXPECT_EQ(ValueInt64::cast(wide->atIndex(count - 1))->value(), count - 1);
    }
}

} // namespace KORVID_UNITY_ID
