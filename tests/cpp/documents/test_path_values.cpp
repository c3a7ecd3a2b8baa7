/*
 * Exercises what a Path does against live values and types: reading, assigning, patching, type
 * lookup, applicability and conversion to regular form. The tests build a new Fixture document
 * wherever they need one, so an edit in one test cannot reach another, and tables of paths are run
 * through a single Path method. Paths split into regular ones, which set accepts, and those with
 * an Element or Entry component, which patch uses to replace set members and map keys. Error tests
 * compare codes and often the full message, and the failed edits are followed by a check that the
 * document's text has not changed.
 */
#include "Korvid_Path.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueMat.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueVariant.h"
#include "Korvid_ValueVec.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueXArray.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::expectError;
using KorvidTest::idOf;
using KorvidTest::kApp;

namespace {

// Component name on errors that Path raises itself. Errors raised by a container or a type carry
// that class's name instead, so the expected component shows which layer refused.
const std::string kPath = "Korvid.Path";

std::shared_ptr<Value> i64(int64_t x) { return ValueInt64::make(x); }
std::shared_ptr<Value> str(const std::string& text) { return ValueString::make(std::string(text)); }

// Four states of an xarray position: kLive holds 100, kEmpty is listed without a value, kDisabled
// holds 300 but is switched off, and kUnknown is not inserted at all.
const UUId kLive = UUId::parse("00000000-0000-0000-0000-0000000000a1");
const UUId kEmpty = UUId::parse("00000000-0000-0000-0000-0000000000a2");
const UUId kDisabled = UUId::parse("00000000-0000-0000-0000-0000000000a3");
const UUId kUnknown = UUId::parse("00000000-0000-0000-0000-0000000000a4");

// A document with a field of every container kind.
struct Fixture {
    // The types are kept beside the value because tests need them on their own: point builds
    // further structures, variant is compared by pointer, and doc is what checkType walks.
    std::shared_ptr<TypeStructure> point;
    std::shared_ptr<TypeVariant> variant;
    std::shared_ptr<TypeStructure> doc;
    std::shared_ptr<ValueStructure> value;

    Fixture() {
        auto p = TypeStructureDescriptor::make("Point", "");
        p->addField("x", TypeInt64::instance(), "");
        p->addField("y", TypeInt64::instance(), "");
        point = TypeStructure::make(TypeName(kApp, "Point"), idOf(1), p);
        // This one object serves both the field declaration and the value made below, which lets a
        // test expect exactly this pointer back from a path's type.
        variant = TypeVariant::make({TypeInt64::instance(), TypeString::instance()});

        auto d = TypeStructureDescriptor::make("Doc", "");
        d->addField("m", TypeMap::make(TypeString::instance(), TypeInt64::instance()), "");
        d->addField("s", TypeSet::make(TypeInt64::instance()), "");
        d->addField("a", TypeAny::instance(), "");
        d->addField("v", variant, "");
        d->addField("o", TypeOptional::make(TypeInt64::instance()), "");
        d->addField("no", TypeOptional::make(TypeInt64::instance()), "");
        d->addField("x", TypeXArray::make(TypeInt64::instance()), "");
        d->addField("t", TypeTuple::make({TypeInt64::instance(), TypeString::instance()}), "");
        d->addField("f3", TypeVec::make(TypeFloat::instance(), 3), "");
        d->addField("mat", TypeMat::make(TypeDouble::instance(), 2, 2), "");
        d->addField("fs", TypeVector::make(TypeFloat::instance()), "");
        d->addField("points", TypeVector::make(point), "");
        d->addField("ps", TypeSet::make(point), "");
        d->addField("mk", TypeMap::make(point, TypeString::instance()), "");
        d->addField("e", KorvidTest::enumerationOf("Color", {"red", "green"}), "");
        d->addField("i", TypeInt64::instance(), "");
        doc = TypeStructure::make(TypeName(kApp, "Doc"), idOf(2), d);

        // Fields not assigned below keep their defaults, and the tests rely on them: f3 is all
        // zeros, mat is the identity, and no and fs are empty.
        value = ValueStructure::make(doc);
        auto m = ValueMap::cast(value->at("m"));
        m->set(str("a"), i64(1));
        m->set(str("b"), i64(2));
        auto s = ValueSet::cast(value->at("s"));
        for (int64_t x : {10, 20, 30})
            s->add(i64(x));
        value->set("a", ValueAny::make(pointOf(1, 2)));
        value->set("v", ValueVariant::make(variant, i64(5)));
        ValueOptional::cast(value->at("o"))->wrap(i64(7));
        auto x = ValueXArray::cast(value->at("x"));
        // With a default UUId as first argument the positions end up in the order of these calls.
        // Once a test fills kEmpty with 200, the array therefore reads [100, 200], the disabled
        // 300 being left out.
        x->insert(UUId(), i64(100), kLive);
        x->insertPosition(UUId(), kEmpty);
        x->insert(UUId(), i64(300), kDisabled);
        x->disablePosition(kDisabled);
        ValueTuple::cast(value->at("t"))->set(1, str("one"));
        auto points = ValueVector::cast(value->at("points"));
        points->append(pointOf(1, 2));
        points->append(pointOf(3, 4));
        auto ps = ValueSet::cast(value->at("ps"));
        ps->add(pointOf(1, 2));
        ps->add(pointOf(3, 4));
        ValueMap::cast(value->at("mk"))->set(pointOf(1, 2), str("first"));
    }

    // Makes a new structure on each call. A map lookup with pointOf(1, 2) therefore succeeds by
    // equal content, not by being the same object as the stored key.
    std::shared_ptr<Value> pointOf(int64_t x, int64_t y) const {
        auto p = ValueStructure::make(point);
        p->set("x", i64(x));
        p->set("y", i64(y));
        return p;
    }

    // Rendered text stands in for a deep comparison. Sets and maps print in sorted order, so the
    // expected strings do not depend on the order of insertion.
    std::string text(const std::string& field) const { return value->at(field)->representation(); }
};

std::shared_ptr<Path> field(const std::string& name) { return Path::fromField(name); }

} // namespace

TEST(PathValues, AtReachesEveryContainerKind) {
    Fixture f;
    // An entry reads as a (key, value) tuple, so index 0 after it is the key. Index and element
    // both pick a set member by its place in sorted order. A mat takes one flat index: 3 is the
    // last cell of the 2 by 2 identity, hence 1.0.
    const struct {
        std::shared_ptr<Path> path;
        std::string text;
    } cases[] = {
        {field("m")->key("b"), "2"},
        {field("m")->entry(str("a")), "('a', 1)"},
        {field("m")->entry(str("a"))->index(0), "'a'"},
        {field("s")->index(2), "30"},
        {field("s")->element(0), "10"},
        {field("a")->unwrap()->field("y"), "2"},
        {field("v")->unwrap(), "5"},
        {field("o")->unwrap(), "7"},
        {field("x")->position(kLive), "100"},
        {field("t")->index(1), "'one'"},
        {field("f3")->index(2), "0.0"},
        {field("mat")->index(3), "1.0"},
        {field("points")->index(1)->field("x"), "3"},
        {field("mk")->entry(f.pointOf(1, 2))->index(0)->field("y"), "2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.path->at(f.value)->representation(), c.text) << c.path->representation();
}

TEST(PathValues, AtSharesExceptVecMatSetAndEntry) {
    Fixture f;
    // EXPECT_EQ on shared pointers compares addresses, so these lines check that the very object
    // held by the document is returned, not an equal one.
    EXPECT_EQ(Path::make()->at(f.value), f.value);
    EXPECT_EQ(field("points")->index(0)->at(f.value), ValueVector::cast(f.value->at("points"))->at(0));
    EXPECT_EQ(field("m")->entry(str("a"))->index(1)->at(f.value), ValueMap::cast(f.value->at("m"))->at(str("a")));

    // A set member comes back as a copy: changing it leaves the set alone.
    auto member = ValueStructure::cast(field("ps")->index(0)->at(f.value));
    member->set("x", i64(99));
    EXPECT_EQ(f.text("ps"), "{{x=1, y=2}, {x=3, y=4}}");

    // The key inside the entry's tuple is a copy as well. If it were the stored key, changing x to
    // 99 here would alter a key while the map still holds it.
    auto entry = ValueTuple::cast(field("mk")->entry(f.pointOf(1, 2))->at(f.value));
    ValueStructure::cast(entry->at(0))->set("x", i64(99));
    EXPECT_EQ(f.text("mk"), "{{x=1, y=2}: 'first'}");
}

TEST(PathValues, AtErrors) {
    Fixture f;
    // The subpath in a message is the part walked before the failing component. When the first
    // component fails that part is the root, whose text is empty, which leaves two spaces before
    // the bracket. Code 2 means the container expects another kind of component, and code 1 that
    // the value is not a container a path can enter.
    const struct {
        std::shared_ptr<Path> path;
        std::string component;
        std::string domain;
        int64_t code;
        std::string message;
    } cases[] = {
        {Path::fromIndex(0), kPath, "PathErrors", 2, "expected Field, got Index at subpath  [at]."},
        {field("m")->index(0), kPath, "PathErrors", 2, "expected Key, got Index at subpath .m [at]."},
        {field("s")->key("k"), kPath, "PathErrors", 2, "expected Index, got Key at subpath .s [at]."},
        {field("o")->field("z"), kPath, "PathErrors", 2, "expected Unwrap, got Field at subpath .o [at]."},
        {field("x")->index(0), kPath, "PathErrors", 2, "expected Position, got Index at subpath .x [at]."},
        {field("i")->index(0), kPath, "PathErrors", 1, "unsupported type int64 [at]."},
        {field("e")->unwrap(), kPath, "PathErrors", 1, "unsupported type App::Color [at]."},
        // A position not listed, one holding nothing and a disabled one are all missing elements.
        {field("x")->position(kUnknown), kPath, "ContainerErrors", 32,
         "no element at position {00000000-0000-0000-0000-0000000000a4} [at]."},
        {field("x")->position(kEmpty), kPath, "ContainerErrors", 32,
         "no element at position {00000000-0000-0000-0000-0000000000a2} [at]."},
        {field("x")->position(kDisabled), kPath, "ContainerErrors", 32,
         "no element at position {00000000-0000-0000-0000-0000000000a3} [at]."},
        {field("no")->unwrap(), "Korvid.ValueOptional", "ContainerErrors", 10,
         "Try to unwrap empty optional<int64> [unwrap]."},
    };
    for (const auto& c : cases)
        expectError(caught([&] { c.path->at(f.value); }), c.component, c.domain, c.code, c.message);
}

// The answer is the type declared for the place, not the type of the value now in it. The any that
// holds a Point still gives any, and the variant that holds 5 gives the whole variant. The last
// component is looked at loosely: a missing key, index 99 of a three-float vec and a field on an
// optional all get an answer.
TEST(PathValues, TypeOfThePlace) {
    Fixture f;
    const struct {
        std::shared_ptr<Path> path;
        std::shared_ptr<Type> type;
    } cases[] = {
        {field("m")->key("zz"), TypeInt64::instance()},
        {field("m")->entry(str("a")), TypeInt64::instance()},
        {field("s")->element(0), TypeInt64::instance()},
        {field("a")->unwrap(), TypeAny::instance()},
        {field("v")->unwrap(), f.variant},
        {field("o")->field("anything"), TypeInt64::instance()},
        {field("t")->index(1), TypeString::instance()},
        {field("f3")->index(99), TypeFloat::instance()},
        {field("mat")->index(99), TypeDouble::instance()},
        {field("fs")->index(99), TypeFloat::instance()},
        {field("x")->position(kUnknown), TypeInt64::instance()},
        {field("points")->index(0)->field("y"), TypeInt64::instance()},
    };
    // Equal runtime ids are enough here, since the types in the table may be other objects than
    // those inside the document.
    for (const auto& c : cases)
        EXPECT_EQ(c.path->type(f.value)->runtimeId(), c.type->runtimeId()) << c.path->representation();
    EXPECT_EQ(field("v")->unwrap()->type(f.value), f.variant);
}

TEST(PathValues, TypeErrors) {
    Fixture f;
    // Two limits on that looseness: a tuple's last index is checked, because each place has its
    // own type, and components before the last are really walked through the value. That is why
    // unwrapping the empty optional on the way to index 0 raises the optional's own error.
    const struct {
        std::shared_ptr<Path> path;
        std::string component;
        std::string domain;
        int64_t code;
        std::string message;
    } cases[] = {
        {Path::make(), kPath, "PathErrors", 0, "unexpected root Path [type]."},
        {field("t")->index(2), kPath, "PathErrors", 10, "Tuple2 is out of range at subpath .t [type]."},
        {field("a")->index(0), kPath, "PathErrors", 2, "expected Unwrap, got Index at subpath .a [type]."},
        {field("m")->index(0), kPath, "PathErrors", 2, "expected Key, got Index at subpath .m [type]."},
        {field("i")->index(0), kPath, "PathErrors", 1, "unsupported type int64 [type]."},
        {field("no")->unwrap()->index(0), "Korvid.ValueOptional", "ContainerErrors", 10,
         "Try to unwrap empty optional<int64> [unwrap]."},
    };
    for (const auto& c : cases)
        expectError(caught([&] { c.path->type(f.value); }), c.component, c.domain, c.code, c.message);
    // Code 41 is the structure type's error for a field it does not declare.
    EXPECT_EQ(caught([&] { field("nope")->type(f.value); }).code(), 41);
}

// With only a type to go by, checkType bounds an index just where the type fixes the size. Index
// 1000 into a vector passes, while a vec, mat or tuple has a last valid index. The root path gives
// back the type it was handed, where type raises an error instead.
TEST(PathValues, CheckTypeWalksTheTypeAlone) {
    Fixture f;
    const struct {
        std::shared_ptr<Path> path;
        std::shared_ptr<Type> type;
    } cases[] = {
        {Path::make(), f.doc},
        {field("fs")->index(1000), TypeFloat::instance()},
        {field("f3")->index(2), TypeFloat::instance()},
        {field("mat")->index(3), TypeDouble::instance()},
        {field("m")->entry(str("k")), TypeInt64::instance()},
        // An entry that more components follow is its (key, value) tuple.
        {field("m")->entry(str("k"))->index(0), TypeString::instance()},
        {field("m")->entry(str("k"))->index(1), TypeInt64::instance()},
        {field("s")->element(9), TypeInt64::instance()},
        {field("x")->position(kUnknown), TypeInt64::instance()},
        {field("t")->index(0), TypeInt64::instance()},
        {field("a"), TypeAny::instance()},
        {field("v"), f.variant},
        {field("points")->index(0)->field("x"), TypeInt64::instance()},
    };
    for (const auto& c : cases) {
        const auto found = c.path->checkType("update", f.doc);
        // A null result means that the type cannot be known, so it has to be ruled out before the
        // pointer is used on the next line.
        ASSERT_TRUE(found) << c.path->representation();
        EXPECT_EQ(found->runtimeId(), c.type->runtimeId()) << c.path->representation();
    }
    // Below an any or a variant nothing is known, whatever follows.
    EXPECT_EQ(field("a")->unwrap()->field("b")->checkType("update", f.doc), nullptr);
    // Index does not fit a variant, which at and set open only with Unwrap, yet the result is null
    // and not an error. A caller must not take null as proof that the path is valid.
    EXPECT_EQ(field("v")->index(7)->checkType("update", f.doc), nullptr);
}

TEST(PathValues, CheckTypeErrorsNameTheCallersFunction) {
    Fixture f;
    // Each range case uses the first index past the end: 3 for the three-float vec, 4 for the four
    // cells of the mat and 2 for the pair. The name given as first argument comes back in the
    // brackets of the message.
    const struct {
        std::shared_ptr<Path> path;
        int64_t code;
        std::string message;
    } cases[] = {
        {field("f3")->index(3), 10, "Vec3 is out of range at subpath .f3 [check_type]."},
        {field("mat")->index(4), 10, "Mat4 is out of range at subpath .mat [check_type]."},
        {field("t")->index(2), 10, "Tuple2 is out of range at subpath .t [check_type]."},
        {field("m")->index(0), 2, "expected Key, got Index at subpath .m [check_type]."},
        {field("o")->index(0), 2, "expected Unwrap, got Index at subpath .o [check_type]."},
        {field("x")->key("k"), 2, "expected Position, got Key at subpath .x [check_type]."},
        {Path::fromIndex(0), 2, "expected Field, got Index at subpath  [check_type]."},
        {field("i")->index(0), 1, "unsupported type int64 [check_type]."},
    };
    for (const auto& c : cases)
        expectError(caught([&] { c.path->checkType("check_type", f.doc); }), kPath, "PathErrors", c.code,
                    c.message);
    expectError(caught([] { Path::fromIndex(3)->checkType("update", TypeVec::make(TypeFloat::instance(), 3)); }),
                kPath, "PathErrors", 10, "Vec3 is out of range at subpath  [update].");
    // A key the map's key type does not take, as a key or an entry.
    for (const auto& path : {field("m")->key(ValueInt64::make(1)), field("m")->entry(ValueInt64::make(1))->index(0)})
        expectError(caught([&] { path->checkType("update", f.doc); }), kPath, "TypeErrors", 110,
                    "expected string, got int64 [update].");
    // An entry followed by more is a tuple of two, so only index 0 and 1 exist below it.
    EXPECT_EQ(caught([&] { field("m")->entry(str("k"))->index(2)->checkType("update", f.doc); }).code(), 10);
    EXPECT_EQ(caught([&] { field("nope")->checkType("update", f.doc); }).code(), 41);
}

TEST(PathValues, SetAssignsInPlace) {
    Fixture f;
    // The pointer is kept in order to show that set stores the given object itself. A later change
    // to moved would therefore show in the document.
    auto moved = f.pointOf(8, 9);
    field("points")->index(0)->set(f.value, moved);
    EXPECT_EQ(field("points")->index(0)->at(f.value), moved);

    field("m")->key("c")->set(f.value, i64(3));
    field("no")->index(5)->set(f.value, i64(4)); // the optional's last component is not examined
    field("f3")->index(1)->set(f.value, ValueFloat::make(2.5f));
    field("mat")->index(1)->set(f.value, ValueDouble::make(4.0));
    field("t")->index(0)->set(f.value, i64(-1));
    // Filling a listed but empty position is allowed, whereas at and isApplicable treat the same
    // position as missing.
    field("x")->position(kEmpty)->set(f.value, i64(200));
    // The any held a Point until now. Its place takes a value of another type, while the variant
    // on the next line is limited to its own alternatives, int64 and string.
    field("a")->unwrap()->set(f.value, str("held"));
    field("v")->unwrap()->set(f.value, str("s"));
    field("points")->index(1)->field("y")->set(f.value, i64(40));

    EXPECT_EQ(f.text("m"), "{'a': 1, 'b': 2, 'c': 3}");
    EXPECT_EQ(f.text("no"), "Optional(4)");
    EXPECT_EQ(f.text("f3"), "(0.0, 2.5, 0.0)");
    // Flat index 1 is the second number of the first group, which puts 4.0 beside the leading 1.0.
    EXPECT_EQ(f.text("mat"), "[(1.0, 4.0), (0.0, 1.0)]");
    EXPECT_EQ(f.text("t"), "(-1, 'one')");
    EXPECT_EQ(f.text("x"), "[100, 200]");
    EXPECT_EQ(f.text("a"), "Any('held')");
    EXPECT_EQ(f.text("v"), "'s'");
    EXPECT_EQ(f.text("points"), "[{x=8, y=9}, {x=3, y=40}]");
}

TEST(PathValues, SetErrorsLeaveTheTargetUnchanged) {
    Fixture f;
    // Snapshot taken before any failing call. It is compared once after all of them, so one
    // partial write by any row would show.
    const std::string before = f.value->representation();
    // An Entry or Element makes a path not regular, and set refuses it with code 20 before it
    // looks at the document. The last row shows that an error met while walking to the parent is
    // tagged with set as well.
    const struct {
        std::shared_ptr<Path> path;
        std::shared_ptr<Value> value;
        std::string component;
        std::string domain;
        int64_t code;
        std::string message;
    } cases[] = {
        {Path::make(), i64(1), kPath, "PathErrors", 0, "unexpected root Path [set]."},
        // Refused before anything is walked: the field does not exist.
        {field("nope")->entry(str("k")), i64(1), kPath, "PathErrors", 20,
         "the path .nope['k'].entry is not regular [set]."},
        {field("s")->index(0), i64(1), kPath, "PathErrors", 1, "unsupported type set<int64> [set]."},
        {field("a")->index(0), i64(1), kPath, "PathErrors", 2, "expected Unwrap, got Index at subpath .a [set]."},
        {field("v")->field("q"), i64(1), kPath, "PathErrors", 2, "expected Unwrap, got Field at subpath .v [set]."},
        {field("m")->index(0), i64(1), kPath, "PathErrors", 2, "expected Key, got Index at subpath .m [set]."},
        {field("e")->index(0), i64(1), kPath, "PathErrors", 1, "unsupported type App::Color [set]."},
        {field("x")->position(kUnknown)->index(0), i64(1), kPath, "ContainerErrors", 32,
         "no element at position {00000000-0000-0000-0000-0000000000a4} [set]."},
    };
    for (const auto& c : cases)
        expectError(caught([&] { c.path->set(f.value, c.value); }), c.component, c.domain, c.code, c.message);
    // The place's own checks refuse a value of another type.
    EXPECT_EQ(caught([&] { field("t")->index(1)->set(f.value, i64(1)); }).code(), 110);
    // The string is offered to a key that already holds 1, so the final comparison also proves
    // that a refused value does not displace the old one.
    EXPECT_EQ(caught([&] { field("m")->key("a")->set(f.value, str("no")); }).code(), 110);
    EXPECT_EQ(f.value->representation(), before);
}

// Answers whether the whole path leads to something present now, and turns a mismatch into false.
// False does not mean that set would fail: set can add a missing key, fill kEmpty or wrap a value
// into an empty optional. It is also stricter than at, which does read set members.
TEST(PathValues, IsApplicableNeverRaises) {
    Fixture f;
    auto& value = f.value;
    const struct {
        std::shared_ptr<Path> path;
        bool applicable;
    } cases[] = {
        {Path::make(), true},
        {field("m")->key("a"), true},
        {field("m")->entry(str("a"))->index(0), true},
        {field("m")->key("zz"), false},
        {field("m")->key(i64(1)), false}, // a key of another type
        {field("m")->index(0), false},
        {field("s")->index(0), false}, // never through a set
        {field("ps")->element(0)->field("x"), false},
        {field("o")->unwrap(), true},
        {field("no")->unwrap(), false},
        {field("a")->unwrap()->field("x"), true},
        {field("a")->unwrap()->field("nope"), false},
        {field("v")->unwrap(), true},
        {field("x")->position(kLive), true},
        {field("x")->position(kEmpty), false},
        {field("x")->position(kDisabled), false},
        {field("x")->position(kUnknown), false},
        {field("f3")->index(2), true},
        {field("f3")->index(3), false},
        {field("mat")->index(4), false},
        {field("t")->index(2), false},
        {field("fs")->index(0), false},
        {field("points")->index(1)->field("y"), true},
        {field("i")->index(0), false},
        {field("nope"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.path->isApplicable(value), c.applicable) << c.path->representation();
}

TEST(PathValues, PatchReplacesSetMembersAndMapKeys) {
    {
        Fixture f;
        // Element 0 is the smallest member, 10. Sets stay sorted, so after a patch the same number
        // may name another member.
        field("s")->element(0)->patch(f.value, i64(15));
        EXPECT_EQ(f.text("s"), "{15, 20, 30}");
        // A replacement equal to another member leaves the set one smaller.
        field("s")->element(2)->patch(f.value, i64(15));
        EXPECT_EQ(f.text("s"), "{15, 20}");
    }
    {
        Fixture f;
        // Element 1 is {x=3, y=4}. With x changed to 0 it sorts ahead of {x=1, y=2}, so the member
        // is put back at a new place and not edited where it stood.
        field("ps")->element(1)->field("x")->patch(f.value, i64(0));
        EXPECT_EQ(f.text("ps"), "{{x=0, y=4}, {x=1, y=2}}");
    }
    {
        Fixture f;
        // Index 0 after the entry names the key. The value 1 moves along to the new key 'z', which
        // now sorts after 'b'.
        field("m")->entry(str("a"))->index(0)->patch(f.value, str("z"));
        EXPECT_EQ(f.text("m"), "{'b': 2, 'z': 1}");
        // Renaming onto a key in use overwrites it: 'b' held 2, and the renamed entry's 1 replaces
        // that, leaving one entry.
        field("m")->entry(str("z"))->index(0)->patch(f.value, str("b"));
        EXPECT_EQ(f.text("m"), "{'b': 1}");
    }
    {
        Fixture f;
        // The component after the Entry is not examined.
        field("mk")->entry(f.pointOf(1, 2))->index(7)->field("y")->patch(f.value, i64(5));
        EXPECT_EQ(f.text("mk"), "{{x=1, y=5}: 'first'}");
    }
}

TEST(PathValues, FailedPatchLeavesTheDocumentAsItWas) {
    Fixture f;
    const std::string before = f.value->representation();
    // The failures come from different depths: a replacement of the wrong type or null, an edit
    // inside a member or key that fails halfway, a key that is not in the map, and an Element used
    // on a map. In the nested rows the original must survive although its replacement could not be
    // built.
    const struct {
        std::shared_ptr<Path> path;
        std::shared_ptr<Value> value;
        std::string component;
        std::string domain;
        int64_t code;
    } cases[] = {
        {field("s")->element(0), str("not a number"), "Korvid.ValueSet", "TypeErrors", 110},
        {field("s")->element(0), nullptr, "Korvid.ValueSet", "ContainerErrors", 0},
        {field("ps")->element(0)->field("nope"), i64(1), "Korvid.TypeStructure", "TypeErrors", 41},
        {field("ps")->element(0)->field("x"), str("no"), "Korvid.ValueStructure", "TypeErrors", 110},
        {field("m")->entry(str("a"))->index(0), i64(1), "Korvid.ValueMap", "TypeErrors", 110},
        {field("mk")->entry(f.pointOf(1, 2))->index(0)->field("nope"), i64(1), "Korvid.TypeStructure",
         "TypeErrors", 41},
        {field("mk")->entry(f.pointOf(1, 2))->index(0)->field("x"), str("no"), "Korvid.ValueStructure",
         "TypeErrors", 110},
        {field("m")->entry(str("zz"))->index(0), str("q"), "Korvid.ValueMap", "ContainerErrors", -1},
        {field("m")->element(0), i64(1), "Korvid.ValueSet", "TypeErrors", 110},
    };
    for (const auto& c : cases) {
        // Adds the path to the output of a failing check, as the loop body itself does not say
        // which row was running.
        SCOPED_TRACE(c.path->representation());
        const Error e = caught([&] { c.path->patch(f.value, c.value); });
        EXPECT_EQ(e.component(), c.component);
        EXPECT_EQ(e.domain(), c.domain);
        EXPECT_EQ(e.code(), c.code);
        // Compared inside the loop, so that damage is reported for the row that caused it and does
        // not carry over unnoticed into the next.
        EXPECT_EQ(f.value->representation(), before);
    }
    // An Entry as last component: nothing follows to say what to replace.
    expectError(caught([&] { field("m")->entry(str("a"))->patch(f.value, str("z")); }), kPath, "PathErrors", 20,
                "invalid index 3 [fromComponent].");
    // Patch takes only paths with an Element or Entry. The same set member is reachable with
    // element(0), but a plain index makes the path regular and is refused.
    expectError(caught([&] { field("s")->index(0)->patch(f.value, i64(1)); }), kPath, "PathErrors", 21,
                "the path .s[0] is regular [patch].");
    EXPECT_EQ(f.value->representation(), before);
}

// Regular form turns Element into Index and Entry into Key. The Index right after an Entry is
// dropped, whether it is 0 or 1, so the path to a key and the path to its value both become the
// path to the map's value.
TEST(PathValues, Regularized) {
    // The key is a vector because its contents can be changed after it is made, which makes it
    // matter below whether the key is shared or copied.
    auto key = ValueVector::make(TypeVector::make(TypeInt64::instance()), false, nullptr);
    key->append(i64(1));
    const struct {
        std::shared_ptr<Path> path;
        std::string text;
    } cases[] = {
        {field("m")->entry(str("k"))->index(0)->field("x"), ".m['k'].x"},
        {field("s")->element(2)->field("y"), ".s[2].y"},
        {field("m")->entry(str("k")), ".m['k']"},
        {field("m")->entry(str("k"))->index(1), ".m['k']"},
        {field("a")->unwrap(), ".a!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.path->regularized()->representation(), c.text);

    // Four components become three: the field is kept, entry and index 0 merge into one key, and
    // element 3 becomes index 3.
    auto path = field("a")->entry(key)->index(0)->element(3);
    auto regular = path->regularized();
    // Stops the test on a wrong length, since the lines below index into the list.
    ASSERT_EQ(regular->components().size(), 3u);
    EXPECT_EQ(regular->components()[0], path->components()[0]);
    EXPECT_EQ(regular->components()[1]->type(), PathComponentType::Key);
    // The field component is shared between both paths, but the key is an equal copy. Changing the
    // key through one path therefore leaves the other as it was.
    EXPECT_NE(regular->components()[1]->value(), path->components()[1]->value());
    EXPECT_TRUE(regular->components()[1]->value()->equal(key));
    EXPECT_EQ(regular->components()[2]->type(), PathComponentType::Index);

    expectError(caught([] { field("m")->entry(str("k"))->field("x")->regularized(); }), kPath, "PathErrors", 2,
                "expected Index, got Field at subpath .m['k'].entry [regularized].");
}

TEST(PathValues, ElementAndEntryKeyInfo) {
    // With two elements in the path the split falls at the last one: what precedes it leads to the
    // set, 4 is the member, and .c is the way on from there.
    auto path = field("a")->element(1)->field("b")->element(4)->field("c");
    const auto element = path->elementInfo();
    EXPECT_EQ(element.setPath->representation(), ".a.element[1].b");
    EXPECT_EQ(element.elementPath->representation(), ".c");
    EXPECT_EQ(element.index, 4u);
    // When nothing follows the element, the remainder is the root path and not null.
    EXPECT_TRUE(field("s")->element(0)->elementInfo().elementPath->isRoot());

    auto entryPath = field("m")->entry(str("k"))->index(0)->field("x")->entry(str("j"));
    // Here the split falls at the first entry, although a second one follows. The index 0 after it
    // is consumed, so the key's path starts at .x and keeps the later entry whole.
    const auto entry = entryPath->entryKeyInfo();
    EXPECT_EQ(entry.mapPath->representation(), ".m");
    EXPECT_EQ(entry.keyPath->representation(), ".x['j'].entry");
    // The key is the same object as in the path, not a copy as in regularized, so a caller that
    // changes it changes the path too.
    EXPECT_EQ(entry.key, entryPath->components()[1]->value());

    // Code 21 is for a path with no Element or Entry, and code 20 for one that has such a
    // component of the wrong sort. Index 1 after an entry names the map's value, so entryKeyInfo
    // refuses it.
    const struct {
        // Holding the call as a function lets one table cover both methods. The lambdas need no
        // capture because they build their own paths.
        std::function<void()> call;
        int64_t code;
        std::string message;
    } cases[] = {
        {[] { field("a")->elementInfo(); }, 21, "the path .a is regular [elementInfo]."},
        {[] { field("a")->entryKeyInfo(); }, 21, "the path .a is regular [entryKeyInfo]."},
        {[] { field("m")->entry(str("k"))->index(0)->elementInfo(); }, 20,
         "the subpath .m['k'].entry[0] is not a path for an element of a set [elementInfo]."},
        {[] { field("m")->entry(str("k"))->index(1)->entryKeyInfo(); }, 20,
         "the subpath .m['k'].entry[1] is not an path for a key of an entry [entryKeyInfo]."},
        {[] { field("s")->element(0)->entryKeyInfo(); }, 20,
         "the subpath .s.element[0] is not an path for a key of an entry [entryKeyInfo]."},
    };
    for (const auto& c : cases)
        expectError(caught(c.call), kPath, "PathErrors", c.code, c.message);
}

} // namespace KORVID_UNITY_ID
