/*
 * Checks the values that Nexter::next derives from given ones, kind by kind: scalars, ids,
 * containers, variants, enumerations, keys and the inputs it refuses. Scalars and containers run
 * through tables of Step, where a factory builds the input, next is called on it, and the
 * successor's description is compared with a fixed text. The same loops describe the input before
 * and after the call, because values are passed as shared pointers and a change made in place
 * would show through the caller's pointer. Results that can't be pinned as text, such as fresh ids
 * and object identity, are checked through pointers and ids in tests of their own.
 */
#include "Korvid_Nexter.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeUInt8.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueBlob.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueBool.h"
#include "Korvid_ValueCommitId.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueInt16.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueInt8.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueMat.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueUInt16.h"
#include "Korvid_ValueUInt32.h"
#include "Korvid_ValueUInt64.h"
#include "Korvid_ValueUInt8.h"
#include "Korvid_ValueUUId.h"
#include "Korvid_ValueVariant.h"
#include "Korvid_ValueVec.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueVoid.h"
#include "Korvid_ValueXArray.h"
#include "test_value_vector_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// Returns the base pointer, so the result fits straight into mixed member lists such as {i32(4),
// str("b")}.
std::shared_ptr<Value> i32(int32_t x) { return ValueInt32::make(x); }

// An empty list still gives a set typed as int32, and from that type alone the successor of an
// empty set can be {0}.
std::shared_ptr<ValueSet> int32Set(std::initializer_list<int32_t> xs) {
    auto set = ValueSet::make(TypeSet::make(TypeInt32::instance()));
    for (int32_t x : xs)
        set->add(i32(x));
    return set;
}

// Field x is declared before y, and this order decides which one steps: the struct case expects x
// to go from 1 to 2 while y keeps its text. The id differs from the one given to the type without
// fields further down, so the two structure types stay distinct.
std::shared_ptr<TypeStructure> pointType() {
    auto descriptor = TypeStructureDescriptor::make("Point", "");
    descriptor->addField("x", TypeInt32::instance(), nullptr, "");
    descriptor->addField("y", TypeString::instance(), nullptr, "");
    return TypeStructure::make(TypeName(kApp, "Point"), idOf(40), descriptor);
}

// One table row. The label goes into the failure trace, so a failing row can be found although the
// rows share one loop body.
struct Step {
    const char* name;
    // A factory instead of a finished value: the input is built inside the loop, after the trace
    // is set, and containers can be filled step by step in a lambda.
    std::function<std::shared_ptr<Value>()> given;
    std::string expected; // the successor's description
};

} // namespace

// Integers wrap at their upper end, so 255 gives 0 for uint8 and 127 gives -128 for int8. Reals
// add 1.0, and infinities and NaN stay as they are. A string grows by a plus sign and a blob by
// one zero byte, so even the empty ones have a successor that differs from them.
TEST(Nexter, ScalarsStepByOneAndWrap) {
    // Adding 1 to the largest finite value rounds back to that value, so a plain sum would make no
    // progress here; the checks after the table expect a change of sign instead.
    const float fmax = std::numeric_limits<float>::max();
    const double dmax = std::numeric_limits<double>::max();
    const std::vector<Step> steps = {
        {"false", [] { return ValueBool::False(); }, "true:bool"},
        {"true", [] { return ValueBool::True(); }, "false:bool"},
        {"uint8 7", [] { return ValueUInt8::make(7); }, "8:uint8"},
        {"uint8 max", [] { return ValueUInt8::make(255); }, "0:uint8"},
        {"uint16 max", [] { return ValueUInt16::make(65535); }, "0:uint16"},
        {"uint32 max", [] { return ValueUInt32::make(4294967295u); }, "0:uint32"},
        {"uint64 max", [] { return ValueUInt64::make(std::numeric_limits<uint64_t>::max()); }, "0:uint64"},
        {"int8 max", [] { return ValueInt8::make(127); }, "-128:int8"},
        {"int8 -1", [] { return ValueInt8::make(-1); }, "0:int8"},
        {"int16 max", [] { return ValueInt16::make(32767); }, "-32768:int16"},
        {"int32 max", [] { return ValueInt32::make(2147483647); }, "-2147483648:int32"},
        {"int64 max", [] { return ValueInt64::make(std::numeric_limits<int64_t>::max()); },
         "-9223372036854775808:int64"},
        {"int64 -1", [] { return ValueInt64::make(-1); }, "0:int64"},
        {"float 1.5", [] { return ValueFloat::make(1.5f); }, "2.5:float"},
        // 2^24 + 1 is not a float: the sum rounds back.
        {"float 2^24", [] { return ValueFloat::make(16777216.0f); }, "16777216.0:float"},
        {"double 2^53", [] { return ValueDouble::make(9007199254740992.0); }, "9007199254740992.0:double"},
        {"double -0.5", [] { return ValueDouble::make(-0.5); }, "0.5:double"},
        {"float inf", [] { return ValueFloat::Inf(); }, "inf:float"},
        {"float nan", [] { return ValueFloat::NaN(); }, "nan:float"},
        {"double -inf", [] { return ValueDouble::NegInf(); }, "-inf:double"},
        {"string a", [] { return ValueString::make("a"); }, "'a+':string"},
        {"empty string", [] { return ValueString::Empty(); }, "'+':string"},
        {"empty blob", [] { return ValueBlob::Empty(); }, "blob(1):blob"},
    };
    // Unlike the container loop, this one doesn't ask for a new object: for NaN the successor is
    // the very constant that was passed in.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const auto given = step.given();
        // Taken before the call and kept as text, since a second pointer to the same object would
        // change along with it.
        const std::string before = given->description();
        const auto successor = Nexter::next(given);
        EXPECT_EQ(successor->description(), step.expected);
        EXPECT_EQ(given->description(), before);
    }

    // The largest finite real turns into its negation, which stays put.
    const auto negFloat = Nexter::next(ValueFloat::make(fmax));
    EXPECT_EQ(ValueFloat::cast(negFloat)->value(), -fmax);
    // The second step shows the fixed point: floats near this size lie 2^104 apart, so -fmax + 1
    // rounds back to -fmax.
    EXPECT_EQ(ValueFloat::cast(Nexter::next(negFloat))->value(), -fmax);
    const auto negDouble = Nexter::next(ValueDouble::make(dmax));
    EXPECT_EQ(ValueDouble::cast(negDouble)->value(), -dmax);
    // The same holds for doubles, where the gap at this size is 2^971.
    EXPECT_EQ(ValueDouble::cast(Nexter::next(negDouble))->value(), -dmax);
    // The shared constants come back from the factories.
    EXPECT_EQ(Nexter::next(ValueFloat::NaN()).get(), ValueFloat::NaN().get());
    // -1.0 + 1 is 0.0, and the pointer comparison asks for the shared zero object, not just for an
    // equal value.
    EXPECT_EQ(Nexter::next(ValueDouble::make(-1.0)).get(), ValueDouble::Zero().get());
    // Void has nothing to step to, so its successor is the same shared object.
    EXPECT_EQ(Nexter::next(ValueVoid::make()).get(), ValueVoid::make().get());

    // The bytes already there keep their place and the zero goes to the end: {1, 2} becomes {1, 2,
    // 0}.
    const auto blob = Nexter::next(ValueBlob::make(Blob{1, 2}));
    EXPECT_EQ(ValueBlob::cast(blob)->blob(), (Blob{1, 2, 0}));
}

// Ids have no natural order to step along. Blob and commit ids give an id equal to the invalid
// one, whatever the input, while a UUID gives a newly generated one.
TEST(Nexter, IdentifiersGiveFreshIds) {
    const auto blobId = ValueBlobId::make(sampleBlobId());
    const auto nextBlobId = Nexter::next(blobId);
    EXPECT_TRUE(nextBlobId->equal(ValueBlobId::Invalid()));
    // Equal in value yet a separate object: the successor must not be the shared Invalid constant
    // itself.
    EXPECT_NE(nextBlobId.get(), ValueBlobId::Invalid().get());
    EXPECT_EQ(ValueBlobId::cast(blobId)->blobId(), sampleBlobId());

    const auto commitId = ValueCommitId::make(CommitId(sequence20(7)));
    const auto nextCommitId = Nexter::next(commitId);
    EXPECT_TRUE(nextCommitId->equal(ValueCommitId::Invalid()));
    EXPECT_NE(nextCommitId.get(), ValueCommitId::Invalid().get());

    const auto uuid = ValueUUId::make(idOf(3));
    const auto first = ValueUUId::cast(Nexter::next(uuid));
    // A second call on the same input must give another id, so the successor of a UUID isn't a
    // function of its input and no expected text could be written for it.
    const auto second = ValueUUId::cast(Nexter::next(uuid));
    EXPECT_NE(first->uuid(), second->uuid());
    EXPECT_NE(first->uuid(), idOf(3));
    EXPECT_TRUE(first->uuid().isValid());
    EXPECT_EQ(ValueUUId::cast(uuid)->uuid(), idOf(3));
}

// Fixed-size containers step their first member: component 0, element (0, 0), or the first field.
// Vectors and xarrays append the element type's default. Sets and maps add the successor of their
// greatest element or key, in maps with a default value. An empty optional becomes one that holds
// the default, and a filled optional or any steps what it holds.
TEST(Nexter, ContainersChangeOneMemberOfACopy) {
    const std::vector<Step> steps = {
        {"vec",
         [] {
             // Component 1 is left unset and shows as 0.0 in the result, so the text also proves
             // that only component 0 moved, from 1.5 to 2.5.
             auto vec = ValueVec::make(TypeVec::make(TypeFloat::instance(), 3));
             vec->set(0, ValueFloat::make(1.5f));
             vec->set(2, ValueFloat::make(4.0f));
             return vec;
         },
         "(2.5, 0.0, 4.0):vec<float, 3>"},
        {"mat",
         [] {
             // A new matrix starts as the identity. With 9 set at (1, 0) it reads [(1, 0), (9,
             // 1)], and only element (0, 0) steps, from 1 to 2.
             auto mat = ValueMat::make(TypeMat::make(TypeInt32::instance(), 2, 2));
             mat->set(1, 0, i32(9));
             return mat;
         },
         "[(2, 0), (9, 1)]:mat<int32, 2, 2>"},
        {"tuple",
         [] { return ValueTuple::make({i32(4), str("b")}); },
         "(5, 'b'):tuple<int32, string>"},
        {"empty tuple", [] { return ValueTuple::make({}); }, "():tuple<>"},
        {"nil optional",
         [] { return ValueOptional::make(TypeOptional::make(TypeString::instance())); },
         "Optional(''):optional<string>"},
        {"held optional",
         [] { return ValueOptional::make(TypeOptional::make(TypeInt32::instance()), i32(4)); },
         "Optional(5):optional<int32>"},
        {"empty vector",
         [] { return ValueVector::make(TypeVector::make(TypeInt32::instance()), false, nullptr); },
         "[0]:vector<int32>"},
        {"vector",
         [] {
             // The appended element is the default '' and not 'z+', the successor of the last
             // element.
             auto vector = ValueVector::make(TypeVector::make(TypeString::instance()), false, nullptr);
             vector->append(str("z"));
             return vector;
         },
         "['z', '']:vector<string>"},
        {"empty set", [] { return int32Set({}); }, "{0}:set<int32>"},
        {"set", [] { return int32Set({1, 5}); }, "{1, 5, 6}:set<int32>"},
        // 255 wraps to 0, which the set already holds.
        {"wrapping set",
         [] {
             // Adding 0 again leaves the content as it was, so this successor equals its input,
             // but the loop below still requires it to be another object.
             auto set = ValueSet::make(TypeSet::make(TypeUInt8::instance()));
             set->add(ValueUInt8::make(0));
             set->add(ValueUInt8::make(255));
             return set;
         },
         "{0, 255}:set<uint8>"},
        {"empty map",
         [] { return ValueMap::make(TypeMap::make(TypeString::instance(), TypeInt32::instance())); },
         "{'': 0}:map<string, int32>"},
        {"map",
         [] {
             // The new key is the successor of 'a', but its value starts from the default 0, not
             // from the 7 stored under 'a'.
             auto map = ValueMap::make(TypeMap::make(TypeString::instance(), TypeInt32::instance()));
             map->set(str("a"), i32(7));
             return map;
         },
         "{'a': 7, 'a+': 0}:map<string, int32>"},
        // The greatest key wraps onto a held one, whose value turns into the default.
        {"wrapping map",
         [] {
             // Key 255 wraps to 0, so the entry 0: 9 is overwritten with 0: 0 and the map keeps
             // its two entries.
             auto map = ValueMap::make(TypeMap::make(TypeUInt8::instance(), TypeInt32::instance()));
             map->set(ValueUInt8::make(0), i32(9));
             map->set(ValueUInt8::make(255), i32(3));
             return map;
         },
         "{0: 0, 255: 3}:map<uint8, int32>"},
        {"xarray",
         [] {
             // As with a vector, 3 stays and a default 0 follows it.
             auto xarray = ValueXArray::make(TypeXArray::make(TypeInt32::instance()));
             xarray->append(i32(3));
             return xarray;
         },
         "[3, 0]:xarray<int32>"},
        {"nil any", [] { return ValueAny::make(nullptr); }, "0:uint64:any"},
        {"held any", [] { return ValueAny::make(str("q")); }, "'q+':string:any"},
        {"struct",
         [] {
             auto point = ValueStructure::make(pointType());
             point->set("x", i32(1));
             point->set("y", str("p"));
             return point;
         },
         "{x=2:int32, y='p':string}:App::Point"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const auto given = step.given();
        const std::string before = given->description();
        const auto successor = Nexter::next(given);
        EXPECT_EQ(successor->description(), step.expected);
        // Required even where nothing changes, as for the empty tuple and the wrapping set: a
        // caller may alter the successor without touching the given container.
        EXPECT_NE(successor.get(), given.get());
        // Containers keep their type. A variant would fail this check, since its successor has the
        // type of the held value, and so it has its own test.
        EXPECT_TRUE(successor->type()->runtimeId() == given->type()->runtimeId());
        EXPECT_EQ(given->description(), before);
    }

    // The successor inside a nested container is a copy too.
    auto inner = int32Set({2});
    // Member 0 is itself a container, so stepping the tuple steps the set: {2} becomes {2, 3}. If
    // the copy of the tuple shared its members, this step would also reach inner.
    auto outer = ValueTuple::make({inner});
    const auto successor = ValueTuple::cast(Nexter::next(outer));
    EXPECT_EQ(successor->representation(), "({2, 3})");
    EXPECT_EQ(inner->representation(), "{2}");
    EXPECT_NE(successor->at(0).get(), inner.get());

    // A structure without fields gives a copy.
    auto empty = ValueStructure::make(
        TypeStructure::make(TypeName(kApp, "Empty"), idOf(41), TypeStructureDescriptor::make("Empty", "")));
    // With no first field to step, the result is an equal but separate object. A vec with no
    // components is treated differently and raises an error.
    const auto emptySuccessor = Nexter::next(empty);
    EXPECT_NE(emptySuccessor.get(), empty.get());
    EXPECT_TRUE(emptySuccessor->equal(empty));
}

// The result is a plain int32, so callers can't assume that the successor has the runtime type of
// the value they passed in.
TEST(Nexter, VariantGivesTheHeldValuesSuccessorUnwrapped) {
    auto variant = ValueVariant::make(TypeVariant::make({TypeString::instance(), TypeInt32::instance()}), i32(4));
    const auto successor = Nexter::next(variant);
    EXPECT_EQ(successor->description(), "5:int32");
    EXPECT_EQ(variant->representation(), "4");
}

// The case index goes up by one and starts again after the last case: Red (0) gives Green (1), and
// Blue (2) gives Red (0).
TEST(Nexter, EnumerationCyclesThroughItsCases) {
    const auto color = enumerationOf("Color", {"Red", "Green", "Blue"});
    EXPECT_EQ(Nexter::next(ValueEnumeration::make(color, "Red"))->representation(), ".Green");
    EXPECT_EQ(Nexter::next(ValueEnumeration::make(color, "Blue"))->representation(), ".Red");

    const auto single = enumerationOf("Single", {"Only"});
    // With a single case the cycle has length one, so the case is its own successor.
    EXPECT_EQ(Nexter::next(ValueEnumeration::make(single))->representation(), ".Only");

    // With 256 cases the last index wraps to 0, not past the byte.
    std::vector<std::string> names;
    for (int i = 0; i < 256; ++i)
        names.push_back("C" + std::to_string(i));
    const auto wide = enumerationOf("Wide", names);
    // The uint8_t argument picks the case by index, where the calls above pick it by name. Index
    // 255 is the largest a byte can hold, so its successor has to come out as 0 for the lookup to
    // stay within the names.
    EXPECT_EQ(Nexter::next(ValueEnumeration::make(wide, uint8_t{255}))->representation(), ".C0");
    EXPECT_EQ(Nexter::next(ValueEnumeration::make(wide, uint8_t{7}))->representation(), ".C8");
}

// The successor keeps the key type but gets a fresh instance id, so only the validity of that id
// and its difference from the old one can be checked.
TEST(Nexter, KeyGetsANewInstanceIdOfItsConcept) {
    const auto animal = conceptOf("Animal", 1);
    const auto dog = conceptOf("Dog", 2, animal);
    const auto keyType = TypeKey::make(animal);
    // The instance concept is the key type's concept again, not the given key's.
    const auto given = ValueKey::make(keyType, dog, idOf(9));
    const auto successor = ValueKey::cast(Nexter::next(given));
    EXPECT_EQ(successor->typeKey().get(), keyType.get());
    // The given key was made for dog, yet its successor belongs to animal, the concept that the
    // key type names. Code that steps a key must not expect the narrower concept to survive.
    EXPECT_EQ(successor->typeConcept()->runtimeId(), animal->runtimeId());
    EXPECT_NE(successor->instanceId(), idOf(9));
    EXPECT_TRUE(successor->instanceId().isValid());
    EXPECT_EQ(given->instanceId(), idOf(9));

    // Keys over a club or any_concept name no concept to make a key of.
    const auto pets = TypeClub::make(TypeName(kApp, "Pets"), idOf(20), "");
    pets->addMember(dog);
    // The key is made outside caught, so the expected error can only come from next. It names
    // Korvid.ValueKey and make, which shows that next passes the error on without rewording it.
    const auto clubKey = ValueKey::make(TypeKey::make(pets), dog, idOf(9));
    expectError(caught([&] { Nexter::next(clubKey); }), "Korvid.ValueKey", "KeyErrors", 2,
                "the type App::Pets is not a concept [make].");
    const auto anyKey = ValueKey::make(TypeAnyConcept::keyType(), dog, idOf(9));
    EXPECT_EQ(caught([&] { Nexter::next(anyKey); }).code(), 2);
}

// An unsupported type raises a panic from Nexter itself, while an error raised by a container
// comes through with its own domain and code.
TEST(Nexter, FailuresPassOnAndChangeNothing) {
    const auto shape = namedValue(TypeCode::Concept, "Shape");
    expectError(caught([&] { Nexter::next(shape); }), "Korvid.Nexter", "PanicErrors", 0,
                "Panic: unhandled type geo::Shape [next].");

    // A vec without components has no component 0.
    const auto empty = ValueVec::make(TypeVec::make(TypeInt32::instance(), 0));
    const auto error = caught([&] { Nexter::next(empty); });
    EXPECT_EQ(error.domain(), "ContainerErrors");
    // The same code that an index out of range gives elsewhere: component 0 is asked for in a vec
    // of size 0.
    EXPECT_EQ(error.code(), -2);
    EXPECT_EQ(empty->size(), 0u);
}

} // namespace KORVID_UNITY_ID
